/*
 * Reads the compiler's arguments into a CommandLineState and prints the banner, the usage text and
 * argument errors. parseCommandLine walks the words from left to right: it returns an exit code
 * when the run should end there and nullopt when the build can go on. Words after "--" belong to
 * the built program and are not read as options. The banner decision works on the raw arguments,
 * so it needs no parsed state.
 */
#include "driver/command_line.hpp"

#include <algorithm>
#include <cstdio>

namespace Kelvo6 {

const std::vector<std::string> KNOWN_OPTIONS = {"normal",  "debug", "keep-cpp", "help",
                                                "version", "run",   "quiet"};

// "normal" stands here too, but parseCommandLine tests for the option of that name first, so it
// sets the flag and is not added to libs.
const std::vector<std::string> KNOWN_LIBS = {
    "normal", "math",  "math2",  "string", "text",   "array",   "container", "list",  "tree",
    "dict",   "set",   "queue",  "stack",  "io",     "file",    "win32",     "color", "time",
    "json",   "regex", "crypto", "http",   "system", "numeric", "log"};

const char* const KELVO_VERSION = KELVO_PROJECT_VERSION;

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether `word` stands among the compiler's own arguments (those before "--").
bool givenBeforeSeparator(const std::vector<std::string>& arguments, const char* word) {
    for (const std::string& argument : arguments) {
        // Stops here so that a "--quiet" meant for the built program does not silence the
        // compiler.
        if (argument == "--") return false;
        if (argument == word) return true;
    }
    return false;
}

// The error line, then (unless quiet) the usage text; the run ends with 1.
int failWith(const CommandLineState& state, const std::string& message) {
    std::printf("Error: %s\n", message.c_str());
    if (!state.quiet) printUsage();
    return 1;
}

int failWithUnknownArgument(const CommandLineState& state, const std::string& argument) {
    return failWith(state, "Unknown argument '" + argument + "'");
}

} // namespace

bool showsBanner(const std::vector<std::string>& arguments) {
    return !givenBeforeSeparator(arguments, "--quiet") &&
           !givenBeforeSeparator(arguments, "--version");
}

void printBanner() {
    std::printf("=== Kelvo6 Compiler v%s ===\n", KELVO_VERSION);
    // Output to a file or pipe is buffered; flushing puts the banner ahead of anything another
    // process writes to the same place.
    std::fflush(stdout);
}

void printUsage() {
    std::printf("Kelvo6 Compiler v%s\n", KELVO_VERSION);
    std::printf("Usage: kelvo6c <source.kelvo> [options...]\n");
    std::printf("       kelvo6c <source.kelvo> [options...] --run [-- <program arguments>...]\n");
    std::printf("Options:\n");
    std::printf("  --normal       Load all standard libraries at once (equivalent to --string "
                "--array --io --math --win32)\n");
    std::printf("  --<libname>    Load kslib/<libname>.kslib individually (repeatable, e.g. "
                "--math --debug)\n");
    std::printf("  --debug        Generate debug info in the output C++ code (breakpoints, "
                "logging)\n");
    std::printf("  --keep-cpp     Keep generated C++ intermediate files after compilation\n");
    std::printf("  -o <file>      Write the executable to <file> (default: the source's name "
                "with .exe)\n");
    std::printf("  --run          Run the program after building it (with Wine on Linux); its "
                "exit code is kelvo6c's\n");
    std::printf("  --quiet        Print only errors and warnings, not the progress of the "
                "build\n");
    std::printf("  --version      Show the compiler's version\n");
    std::printf("  --help         Show this help message\n");
    std::printf("  -h             The same as --help\n");
}

std::optional<int> parseCommandLine(const std::vector<std::string>& arguments,
                                    CommandLineState& state) {
    // Quiet from the start, so that an argument error before it shows no usage text either.
    state.quiet = givenBeforeSeparator(arguments, "--quiet");
    bool separatorSeen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // Whatever follows is the program's, for --run to pass on.
            separatorSeen = true;
            // i is the position of "--" itself, so the copy starts one further: "a.kelvo --run --
            // x y" gives x and y. With nothing after it the list is empty.
            state.programArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                          arguments.end());
            break;
        }
        // Help and version end the run as soon as they are met: an error further left is reported
        // instead, and words further right are not looked at.
        if (argument == "--help" || argument == "-h") {
            printUsage();
            return 0;
        }
        if (argument == "--version") {
            std::printf("kelvo6c %s\n", KELVO_VERSION);
            return 0;
        }
        if (argument == "-o") {
            if (state.outputPath) return failWith(state, "-o is given twice");
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return failWith(state, "-o needs the name of the executable after it");
            // Advancing i consumes the next word as the file name whatever it looks like, so the
            // loop does not read it as an option or a source.
            state.outputPath = arguments[++i];
            continue;
        }
        // compare copes with words shorter than two characters, which simply do not match. A word
        // without the two dashes is taken as the source file, and a second one is an error.
        const bool isOption = argument.compare(0, 2, "--") == 0;
        if (!isOption) {
            if (!state.sourcePath.empty()) return failWithUnknownArgument(state, argument);
            state.sourcePath = argument;
            continue;
        }
        const std::string name = argument.substr(2);
        // Options come before library names, so a name in both lists acts as an option. Libraries
        // are kept in the order given, and a repeated one is added again.
        if (name == "normal")
            state.normal = true;
        else if (name == "debug")
            state.debugMode = true;
        else if (name == "keep-cpp")
            state.keepCpp = true;
        else if (name == "run")
            state.run = true;
        else if (name == "quiet")
            state.quiet = true;
        else if (contains(KNOWN_LIBS, name))
            state.libs.push_back(name);
        else
            return failWithUnknownArgument(state, argument);
    }
    // Without --run there is no program to take the words after "--".
    if (separatorSeen && !state.run) return failWithUnknownArgument(state, "--");
    // Checked after the loop because the source may stand anywhere among the options.
    if (state.sourcePath.empty()) return failWith(state, "No source file specified.");
    return std::nullopt;
}

} // namespace Kelvo6
