#include "driver/compiler_search_report.hpp"

#include "driver/platform.hpp"

#include <cstdio>

namespace Kelvo6 {

namespace fs = std::filesystem;

void printCompilerSearchReport(const std::vector<fs::path>& candidateDirs, const fs::path& exeDir) {
    std::printf("  Looked for g++.exe in:\n");
    for (const fs::path& dir : candidateDirs)
        std::printf("    %s\n", dir.string().c_str());
    std::printf("  and for %s in the folders of PATH.\n", fallbackCompilerName());
#ifdef _WIN32
    std::printf("  Install a 64-bit MinGW-w64 g++ (a WinLibs build from winlibs.com, or MSYS2's "
                "mingw-w64-x86_64-gcc) and unpack it into\n");
    std::printf("    %s\n", (exeDir / "tools").string().c_str());
    std::printf("  so that g++ is %s, or put the folder that holds its g++.exe on PATH.\n",
                (exeDir / "tools" / "bin" / "g++.exe").string().c_str());
#else
    (void)exeDir;
    std::printf("  Install the MinGW-w64 cross compiler (Debian and Ubuntu: apt install "
                "g++-mingw-w64-x86-64), which puts %s on PATH.\n",
                fallbackCompilerName());
#endif
}

} // namespace Kelvo6
