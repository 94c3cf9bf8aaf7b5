#include "driver/program_run.hpp"

#include "driver/platform.hpp"
#include "driver/search_path.hpp"
#include "driver/stage_log.hpp"

#include <cstdio>
#include <optional>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

// The Windows loader of a non-Windows host: "wine64" runs a 64-bit program directly where a
// distribution has it; "wine" chooses the loader itself.
std::optional<fs::path> findWine() {
    for (const char* name : {"wine64", "wine"})
        if (std::optional<fs::path> wine = findOnSearchPath(name)) return wine;
    return std::nullopt;
}

} // namespace

int runBuiltProgram(const fs::path& exePath, const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
#ifndef _WIN32
    const std::optional<fs::path> wine = findWine();
    if (!wine) {
        std::printf("Error: Cannot run '%s': neither wine64 nor wine is on PATH (Debian and "
                    "Ubuntu: apt install wine)\n",
                    exePath.string().c_str());
        return 1;
    }
    words.push_back(wine->string());
#endif
    words.push_back(exePath.string());
    words.insert(words.end(), arguments.begin(), arguments.end());

    logStage("\nRunning: %s\n", windowsCommandLine(words).c_str());
    std::fflush(stdout); // the log comes before whatever the program prints
    const ChildOutcome outcome = runProgram(words);
    if (!outcome.started) {
        std::printf("Error: Cannot run '%s'\n", exePath.string().c_str());
        return 1;
    }
    return static_cast<int>(outcome.exitCode);
}

} // namespace Kelvo6
