/*
 * Prints the banner and usage text and turns the program's arguments into a CommandLineState.
 * Parsing is one pass from left to right that stops at the first argument that ends the run; the
 * source path is checked for only after the pass. Messages go to standard output, and fields set
 * before an early return keep their values.
 */
#include "driver/command_line.hpp"

#include <algorithm>
#include <cstdio>

namespace Kelvo6 {

const std::vector<std::string> KNOWN_OPTIONS = {"normal", "debug", "keep-cpp", "help"};

// "normal" is listed here too, but parseCommandLine matches it as an option first, so it never
// reaches state.libs.
const std::vector<std::string> KNOWN_LIBS = {
    "normal", "math",  "math2",  "string", "text",   "array",   "container", "list",  "tree",
    "dict",   "set",   "queue",  "stack",  "io",     "file",    "win32",     "color", "time",
    "json",   "regex", "crypto", "http",   "system", "numeric", "log"};

const char* const KELVO_VERSION = "6.0.0";

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

int failWithUnknownArgument(const std::string& argument) {
    std::printf("Error: Unknown argument '%s'\n", argument.c_str());
    printUsage();
    return 1;
}

} // namespace

void printBanner() {
    std::printf("=== Kelvo6 Compiler v%s ===\n", KELVO_VERSION);
    // Pushes the banner out at once, so that it precedes whatever another process writes to the
    // same output later.
    std::fflush(stdout);
}

void printUsage() {
    std::printf("Kelvo6 Compiler v%s\n", KELVO_VERSION);
    std::printf("Usage: kelvo6c <source.kelvo> [options...]\n");
    std::printf("Options:\n");
    std::printf("  --normal       Load all standard libraries at once (equivalent to --string "
                "--array --io --math --win32)\n");
    std::printf("  --<libname>    Load kslib/<libname>.kslib individually (repeatable, e.g. "
                "--math --debug)\n");
    std::printf("  --debug        Generate debug info in the output C++ code (breakpoints, "
                "logging)\n");
    std::printf("  --keep-cpp     Keep generated C++ intermediate files after compilation\n");
    std::printf("  --help         Show this help message\n");
}

std::optional<int> parseCommandLine(const std::vector<std::string>& arguments,
                                    CommandLineState& state) {
    for (const std::string& argument : arguments) {
        // compare clips to the argument's length, so a shorter one such as "-" does not throw and
        // counts as a source path.
        const bool isOption = argument.compare(0, 2, "--") == 0;
        if (!isOption) {
            // A second positional argument is rejected, not taken in place of the first.
            if (!state.sourcePath.empty()) return failWithUnknownArgument(argument);
            state.sourcePath = argument;
            continue;
        }
        // A bare "--" leaves an empty name, which matches nothing below and is reported as
        // unknown.
        const std::string name = argument.substr(2);
        // Order matters: "--help --bogus" returns 0 before the bad option is read, while "--bogus
        // --help" returns 1.
        if (name == "help") {
            printUsage();
            return 0;
        }
        if (name == "normal")
            state.normal = true;
        else if (name == "debug")
            state.debugMode = true;
        else if (name == "keep-cpp")
            state.keepCpp = true;
        else if (contains(KNOWN_LIBS, name))
            state.libs.push_back(name);
        else
            return failWithUnknownArgument(argument);
    }
    // Also reached when the only positional argument was an empty string, since an empty path
    // means none was given.
    if (state.sourcePath.empty()) {
        std::printf("Error: No source file specified.\n");
        printUsage();
        return 1;
    }
    return std::nullopt;
}

} // namespace Kelvo6
