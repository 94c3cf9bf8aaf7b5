#pragma once

#include "driver/build_command.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo6 {

// What stage 6 needs from the earlier stages.
struct NativeBuildInputs {
    std::filesystem::path absoluteSource;
    // Where the executable goes (see chooseExecutablePath).
    std::filesystem::path exePath;
    std::filesystem::path mainPath;
    std::filesystem::path headerPath;
    bool debugMode = false;
    bool keepCpp = false;
    // A console program (-mconsole) rather than a window program (-mwindows).
    bool consoleProgram = false;
    // The program's own resource script (icon, version information); empty for none.
    std::string resourceScript;
    // The include lines that the generated header starts with (for the precompiled prelude).
    std::vector<std::string> headerIncludes;
};

using ExistsTest = std::function<bool(const std::filesystem::path&)>;

// The source path with its extension replaced by ".exe" (added when there is none).
std::filesystem::path executablePathFor(const std::filesystem::path& absoluteSource);

// The directories searched for "g++.exe", in order of preference.
std::vector<std::filesystem::path> compilerCandidateDirs(const std::filesystem::path& exeDir,
                                                         const std::filesystem::path& cwd);

// The first candidate directory joined with "g++.exe" that exists.
std::optional<std::filesystem::path>
findCompilerIn(const std::vector<std::filesystem::path>& candidateDirs, const ExistsTest& exists);

// The directory that anchors the include directories and the resource object: the compiler's
// own directory, unless g++ was found in a directory whose path mentions "tools".
std::filesystem::path chooseBaseDir(const std::filesystem::path& exeDir,
                                    const std::filesystem::path& gppPath);

// The base for a g++ found on PATH, which lends no folders of its own: the compiler's tools/bin
// when it has one (the Windows package keeps resource.o and the prelude beside it), else the
// compiler's own directory.
std::filesystem::path baseDirForPathCompiler(const std::filesystem::path& exeDir,
                                             const ExistsTest& exists);

// The first existing "resource.o": in baseDir, in its parent, then beside the source.
std::optional<std::filesystem::path> findResourceObject(const std::filesystem::path& baseDir,
                                                        const std::filesystem::path& sourceDir,
                                                        const ExistsTest& exists);

struct BuildCommandInputs {
    std::filesystem::path gppPath;
    std::filesystem::path mainPath;
    std::optional<std::filesystem::path> resourcePath;
    // The program's own resources, compiled from its resource script.
    std::optional<std::filesystem::path> programResourcePath;
    std::filesystem::path exePath;
    std::filesystem::path baseDir;
    bool debugMode = false;
    bool consoleProgram = false;
    // The precompiled prelude, named with -include before the main file (see
    // precompiled_prelude.hpp); none when the include folder holds no usable one.
    std::optional<std::filesystem::path> preludePath;
    // Link with LLVM's lld (-fuse-ld=lld) instead of GNU ld; see lldLinkerBeside.
    bool useLld = false;
};

// Whether LLVM's linker stands beside the cross compiler `gppPath` under the name that g++
// asks for with -fuse-ld=lld: the compiler's name with "g++" replaced by "ld.lld", as in
// "x86_64-w64-mingw32-ld.lld" beside "x86_64-w64-mingw32-g++". lld links the static C++ runtime
// several times faster than GNU ld. Only a target-prefixed compiler counts: a plain g++ looks
// for the linker on its own search path, where the file beside it may not be.
bool lldLinkerBeside(const std::filesystem::path& gppPath, const ExistsTest& exists);

// The g++ command line, word by word.
BuildCommand buildCompilerCommand(const BuildCommandInputs& inputs);

// Stage 6: finds g++, runs it on the generated program, reports the outcome and cleans up.
// Returns the run's exit code.
int runNativeBuild(const NativeBuildInputs& inputs);

} // namespace Kelvo6
