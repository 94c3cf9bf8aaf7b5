#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Kelvo6 {

// The option names that are not library names.
extern const std::vector<std::string> KNOWN_OPTIONS;
// The library names accepted as "--<libname>", in the order the usage text implies.
extern const std::vector<std::string> KNOWN_LIBS;
// The compiler's version (the project's version), shown in the banner and the usage text.
extern const char* const KELVO_VERSION;

// What the command line asked for; kept for the whole run.
struct CommandLineState {
    std::string sourcePath;        // the one positional argument, exactly as typed
    bool normal = false;           // "--normal"
    bool debugMode = false;        // "--debug"
    bool keepCpp = false;          // "--keep-cpp"
    std::vector<std::string> libs; // "--<libname>" names in command-line order, repeats kept
    std::optional<std::string> outputPath;     // "-o <file>", as typed
    bool run = false;                          // "--run"
    bool quiet = false;                        // "--quiet"
    std::vector<std::string> programArguments; // the words after "--", handed to the program
};

// Whether the run starts with the banner: not with "--quiet" nor for "--version" (among the
// compiler's own arguments, those before "--").
bool showsBanner(const std::vector<std::string>& arguments);
void printBanner();
void printUsage();

// Reads the arguments after the program name into `state`. Returns the exit code when the run
// ends here ("--help", "--version", a bad argument, no source file), nothing when it goes on.
// With "--quiet" an argument error prints its error line without the usage text.
std::optional<int> parseCommandLine(const std::vector<std::string>& arguments,
                                    CommandLineState& state);

} // namespace Kelvo6
