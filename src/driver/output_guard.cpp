#include "driver/output_guard.hpp"

#include "driver/native_build.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> executableFor(const std::string& sourcePath) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(sourcePath), ec);
    if (ec || absolute.empty()) return std::nullopt; // reported when the output paths are formed
    return executablePathFor(absolute.lexically_normal());
}

// The same path, or two names of one file (a link, a hard link, another spelling of the
// name on a file system that ignores case).
bool sameFile(const fs::path& exe, const fs::path& input) {
    std::error_code ec;
    const fs::path normalInput = fs::absolute(input, ec).lexically_normal();
    if (!ec && normalInput == exe) return true;
    return fs::exists(exe, ec) && fs::equivalent(exe, input, ec) && !ec;
}

} // namespace

bool executableSparesSource(const std::string& sourcePath) {
    const std::optional<fs::path> exe = executableFor(sourcePath);
    if (!exe || !sameFile(*exe, sourcePath)) return true;
    std::printf("Error: The executable '%s' would replace the source file\n",
                exe->string().c_str());
    return false;
}

bool executableSparesLibraries(const std::string& sourcePath,
                               const std::set<std::string>& libraryFiles) {
    const std::optional<fs::path> exe = executableFor(sourcePath);
    if (!exe) return true;
    for (const std::string& library : libraryFiles) {
        if (!sameFile(*exe, library)) continue;
        std::printf("Error: The executable '%s' would replace the library file '%s'\n",
                    exe->string().c_str(), library.c_str());
        return false;
    }
    return true;
}

} // namespace Kelvo6
