/*
 * Turns the generated C++ program into an executable by finding g++, assembling its command line,
 * running it and reporting the outcome. runNativeBuild drives the order: compiler search, then the
 * base folder that anchors include folders and resource objects, then optional program resources,
 * then the compiler run. The path helpers take the existence test as a parameter, so their results
 * follow from their arguments alone. Failures go through buildFailed, which first moves an older
 * executable aside; the exception is a target that is the compiler itself. Generated files stay
 * after a failure and are removed after a success unless keepCpp is set.
 */
#include "driver/native_build.hpp"

#include "driver/compiler_search_report.hpp"
#include "driver/output_guard.hpp"
#include "driver/platform.hpp"
#include "driver/precompiled_prelude.hpp"
#include "driver/stage_log.hpp"
#include "driver/file_replacement.hpp"
#include "driver/program_resource.hpp"

#include <cstdio>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a folder that cannot be examined from throwing; it counts as "does
// not exist" and the search moves on.
bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// An empty path stands for a working folder that cannot be determined; joined with "tools/bin" it
// gives a relative path.
fs::path currentDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path() : cwd;
}

// Falls back to the working folder when the platform cannot name the running executable, so the
// candidate list still has a starting point.
fs::path findCompilerDir() {
    if (std::optional<fs::path> self = compilerExecutablePath()) return self->parent_path();
    return currentDirectory();
}

CommandPiece word(const char* text) {
    return CommandPiece{text, "", false};
}

// Keeps prefix and path apart, so that an option such as -I and its folder form one word of the
// command; an empty prefix gives the bare path.
CommandPiece quoted(const char* prefix, const fs::path& path) {
    return CommandPiece{prefix, path.string(), true};
}

// Script and object have fixed names beside the generated main file, so compileProgramResources
// and removeGeneratedFiles compute the same paths without passing them around.
fs::path resourceScriptPath(const NativeBuildInputs& inputs) {
    return inputs.mainPath.parent_path() / "program.rc";
}

fs::path resourceObjectPath(const NativeBuildInputs& inputs) {
    return inputs.mainPath.parent_path() / "program_resource.o";
}

// Deletes the generated files; stops at the first failure, which is not reported.
bool removeGeneratedFiles(const NativeBuildInputs& inputs) {
    std::error_code ec;
    // Removing a file that is already gone sets no error, so a missing file does not stop the
    // cleanup.
    fs::remove(inputs.mainPath, ec);
    if (ec) return false;
    fs::remove(inputs.headerPath, ec);
    // Two exits in one: a failed removal returns false, and a build without a resource script
    // returns true here because it made no script or object to delete.
    if (ec || inputs.resourceScript.empty()) return !ec;
    fs::remove(resourceScriptPath(inputs), ec);
    if (ec) return false;
    fs::remove(resourceObjectPath(inputs), ec);
    return !ec;
}

// After a failed build the executable beside the source is an older program's: it is renamed
// to the first free "<name>.exe.old", "<name>.exe.old2", ..., so that running "<name>.exe"
// cannot silently run the stale program, and it is kept rather than deleted. Says which.
void setAsideStaleExecutable(const fs::path& exePath) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a link or a folder with the executable's name is
    // left alone, as is a missing file.
    if (!fs::is_regular_file(fs::symlink_status(exePath, ec))) return;
    constexpr int MAX_OLD_NAMES = 100;
    for (int attempt = 1; attempt <= MAX_OLD_NAMES; ++attempt) {
        fs::path old = exePath;
        // With "app.exe" the names tried are "app.exe.old", "app.exe.old2", "app.exe.old3" and so
        // on up to "app.exe.old100".
        old += attempt == 1 ? std::string(".old") : ".old" + std::to_string(attempt);
        if (renameToFreeName(exePath, old)) {
            std::printf("  The previous '%s' was renamed to '%s': it is not this program.\n",
                        exePath.string().c_str(), old.string().c_str());
            return;
        }
        // The rename failed although the name is free, so the cause lies elsewhere and further
        // numbers would not help. A taken name continues with the next number.
        if (!fs::exists(fs::symlink_status(old, ec))) break;
    }
    std::printf("  Warning: the previous '%s' could not be set aside: it is not this program.\n",
                exePath.string().c_str());
}

// Reports a failure of the build step after setting the stale executable aside.
int buildFailed(const fs::path& exePath) {
    setAsideStaleExecutable(exePath);
    return 1;
}

// Writes the program's resource script and compiles it with the windres of the toolchain.
// Returns the object, or none after printing the error.
std::optional<fs::path> compileProgramResources(const NativeBuildInputs& inputs,
                                                const fs::path& gppPath) {
    const std::optional<fs::path> windres = windresBeside(gppPath);
    if (!windres) {
        std::printf("Error: windres not found beside %s: the icon and version information "
                    "need it.\n",
                    gppPath.string().c_str());
        return std::nullopt;
    }
    const fs::path script = resourceScriptPath(inputs);
    // The script must be on disk before windres starts, since the command names it as input.
    if (!replaceFileWith(script, {inputs.resourceScript})) {
        std::printf("Error: Cannot write %s\n", script.string().c_str());
        return std::nullopt;
    }
    const fs::path object = resourceObjectPath(inputs);
    const BuildCommand command = windresCommand(*windres, script, object);
    logStage("  Resources: %s\n", commandLineText(command).c_str());
    // Empties the stdout buffer so that the log lines come before whatever windres prints.
    std::fflush(stdout);
    const ChildOutcome outcome = runChildProcess(command);
    // exitCode means something only when the child started; its default of 0 would otherwise look
    // like success.
    if (!outcome.started || outcome.exitCode != 0) {
        std::printf("Error: windres failed on the icon or version information.\n");
        return std::nullopt;
    }
    return object;
}

} // namespace

// Changes the last extension only: "/w/prog.v2.txt" becomes "/w/prog.v2.exe".
fs::path executablePathFor(const fs::path& absoluteSource) {
    fs::path exePath = absoluteSource;
    exePath.replace_extension(".exe");
    return exePath;
}

// For exeDir "/k/bin" and cwd "/w" the order is "/k/bin", "/k", "/k/bin/tools/bin",
// "/k/tools/bin", "/w/tools/bin". The order matters, because findCompilerIn stops at the first hit
// and a compiler near the executable must win over one in the working folder.
std::vector<fs::path> compilerCandidateDirs(const fs::path& exeDir, const fs::path& cwd) {
    const fs::path exeParent = exeDir.parent_path();
    return {exeDir, exeParent, exeDir / "tools" / "bin", exeParent / "tools" / "bin",
            cwd / "tools" / "bin"};
}

std::optional<fs::path> findCompilerIn(const std::vector<fs::path>& candidateDirs,
                                       const ExistsTest& exists) {
    for (const fs::path& dir : candidateDirs) {
        fs::path candidate = dir / "g++.exe";
        if (exists(candidate)) return candidate;
    }
    return std::nullopt;
}

// The text search covers the whole directory path, not just its last part. "/k/tools/bin/g++.exe"
// gives "/k/tools/bin"; "/k/g++.exe" gives exeDir, even when g++ was found in the parent of
// exeDir.
fs::path chooseBaseDir(const fs::path& exeDir, const fs::path& gppPath) {
    const fs::path gppDir = gppPath.parent_path();
    if (gppDir.string().find("tools") != std::string::npos) return gppDir;
    return exeDir;
}

// The result's parent is what counts later: with "/k/tools/bin" present the include folder is
// "/k/tools/include", otherwise exeDir "/k/bin" leads to "/k/include".
fs::path baseDirForPathCompiler(const fs::path& exeDir, const ExistsTest& exists) {
    const fs::path toolsBin = exeDir / "tools" / "bin";
    return exists(toolsBin) ? toolsBin : exeDir;
}

std::optional<fs::path> findResourceObject(const fs::path& baseDir, const fs::path& sourceDir,
                                           const ExistsTest& exists) {
    // baseDir comes first, so a resource.o shipped with the toolchain wins over one beside the
    // source.
    for (const fs::path& dir : {baseDir, baseDir.parent_path(), sourceDir}) {
        fs::path candidate = dir / "resource.o";
        if (exists(candidate)) return candidate;
    }
    return std::nullopt;
}

bool lldLinkerBeside(const fs::path& gppPath, const ExistsTest& exists) {
    std::string name = gppPath.filename().string();
    std::string suffix;
    // The ending is taken off for the name test and put back on the linker's name, so "-g++.exe"
    // pairs with "ld.lld.exe".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) {
        suffix = ".exe";
        name.resize(name.size() - 4);
    }
    const std::string compiler = "-g++";
    // A name no longer than "-g++" has no target prefix, so plain "g++" returns false; the length
    // test also keeps the subtraction below from wrapping around.
    if (name.size() <= compiler.size() ||
        name.compare(name.size() - compiler.size(), compiler.size(), compiler) != 0)
        return false;
    // The + 1 keeps the dash: "x86_64-w64-mingw32-g++" has 22 characters, 22 - 4 + 1 = 19 remain
    // as "x86_64-w64-mingw32-", and "ld.lld" is appended to that.
    const std::string prefix = name.substr(0, name.size() - compiler.size() + 1);
    return exists(gppPath.parent_path() / (prefix + "ld.lld" + suffix));
}

// Word order carries meaning here: -include precedes the main file, and the -l libraries follow
// the main file and the objects because a linker resolves symbols from left to right.
BuildCommand buildCompilerCommand(const BuildCommandInputs& inputs) {
    BuildCommand command;
    command.push_back(quoted("", inputs.gppPath));
    command.push_back(word("-std=c++17"));
    command.push_back(word("-Og"));
    if (inputs.debugMode) command.push_back(word("-g"));
    command.push_back(word("-finput-charset=UTF-8"));
    if (inputs.preludePath) {
        command.push_back(word("-include"));
        command.push_back(quoted("", *inputs.preludePath));
    }
    command.push_back(quoted("", inputs.mainPath));
    if (inputs.resourcePath) command.push_back(quoted("", *inputs.resourcePath));
    if (inputs.programResourcePath) command.push_back(quoted("", *inputs.programResourcePath));
    command.push_back(word("-o"));
    command.push_back(quoted("", inputs.exePath));
    // The include folders are siblings of baseDir, not children: "/k/tools/bin" gives
    // "/k/tools/include", "/k/tools/kslib" and "/k/tools/parameter".
    const fs::path baseParent = inputs.baseDir.parent_path();
    command.push_back(quoted("-I", baseParent / "include"));
    command.push_back(quoted("-I", baseParent / "kslib"));
    command.push_back(quoted("-I", baseParent / "parameter"));
    for (const char* library : {"-luser32", "-lgdi32", "-lkernel32", "-lcomctl32", "-lcomdlg32",
                                "-lshell32", "-ladvapi32"})
        command.push_back(word(library));
    command.push_back(word(inputs.consoleProgram ? "-mconsole" : "-mwindows"));
    // Deep recursion fits: calls may nest 100,000 levels before they raise "stack overflow".
    command.push_back(word("-Wl,--stack,268435456"));
    // The C++ and GCC runtimes (and winpthread) go into the executable, so that it imports
    // only system DLLs and starts on any Windows machine.
    command.push_back(word("-static"));
    if (inputs.useLld) command.push_back(word("-fuse-ld=lld"));
    return command;
}

int runNativeBuild(const NativeBuildInputs& inputs) {
    logStage("[6/6] Compiling with g++...\n");
    const fs::path& exePath = inputs.exePath;
    const fs::path exeDir = findCompilerDir();

    // The list is kept in a variable because the failure report below prints the same folders that
    // were searched.
    const std::vector<fs::path> candidateDirs = compilerCandidateDirs(exeDir, currentDirectory());
    std::optional<fs::path> gppPath = findCompilerIn(candidateDirs, pathExists);
    fs::path baseDir;
    if (gppPath) {
        baseDir = chooseBaseDir(exeDir, *gppPath);
    } else if ((gppPath = findFallbackCompiler())) {
        // A compiler from the search path may lie anywhere, so the base is derived from exeDir and
        // not from the folder of g++.
        baseDir = baseDirForPathCompiler(exeDir, pathExists);
    } else {
        std::printf("Error: g++ not found in any known location.\n");
        printCompilerSearchReport(candidateDirs, exeDir);
        return buildFailed(exePath);
    }
    // Checked before any step that can end in buildFailed, and returns 1 directly: setting the
    // "stale executable" aside here would rename the compiler itself.
    if (sameFile(exePath, *gppPath)) {
        std::printf("Error: The executable '%s' would replace the compiler '%s'\n",
                    exePath.string().c_str(), gppPath->string().c_str());
        return 1;
    }

    BuildCommandInputs commandInputs;
    commandInputs.gppPath = *gppPath;
    commandInputs.mainPath = inputs.mainPath;
    commandInputs.exePath = exePath;
    commandInputs.baseDir = baseDir;
    // Independent of the program's own resources below; when both objects exist, both are linked.
    commandInputs.resourcePath =
        findResourceObject(commandInputs.baseDir, inputs.absoluteSource.parent_path(), pathExists);
    commandInputs.debugMode = inputs.debugMode;
    commandInputs.consoleProgram = inputs.consoleProgram;
    commandInputs.useLld = lldLinkerBeside(*gppPath, pathExists);
    // The prelude is chosen from the same include folder that buildCompilerCommand passes with -I,
    // and it depends on debugMode, which also decides whether -g is given.
    commandInputs.preludePath = choosePrecompiledPrelude(
        commandInputs.baseDir.parent_path() / "include", inputs.headerIncludes, inputs.debugMode);
    // A program without a script skips windres entirely, so a toolchain lacking it still builds
    // such programs.
    if (!inputs.resourceScript.empty()) {
        commandInputs.programResourcePath = compileProgramResources(inputs, *gppPath);
        if (!commandInputs.programResourcePath) return buildFailed(exePath);
    }
    const BuildCommand command = buildCompilerCommand(commandInputs);

    logStage("  Command: %s\n", commandLineText(command).c_str());
    std::fflush(stdout); // the log so far shows before g++ runs (and before its own output)
    const ChildOutcome outcome = runChildProcess(command);
    // Not starting and exiting with an error are told apart, since an exit code exists only for a
    // child that ran.
    if (!outcome.started) {
        std::printf("Error: Failed to start compiler.\n");
        return buildFailed(exePath);
    }
    if (outcome.exitCode != 0) {
        std::printf("Error: Compilation failed (exit code %lu).\n", outcome.exitCode);
        if (!inputs.debugMode)
            std::printf("Hint: build again with --debug to have g++ name the Kelvo file and line "
                        "of each error.\n");
        return buildFailed(exePath);
    }
    logStage("  Compiled OK\n");
    logStage("  Output: %s\n", exePath.string().c_str());

    // A failed cleanup only leaves out the log line; the executable is already built, so the
    // result stays 0.
    if (!inputs.keepCpp && removeGeneratedFiles(inputs))
        logStage("  Intermediate files cleaned.\n");
    logStage("\n=== Build complete! ===\n");
    return 0;
}

} // namespace Kelvo6
