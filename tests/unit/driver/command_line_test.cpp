/*
 * Runs the argument parser on lists of arguments and checks the three things it yields: an
 * optional exit code, the filled-in state and the text printed on standard output. The parse
 * helper gathers these into one ParseResult, with a fresh state for each call. No exit code means
 * that compilation may go on; 0 follows a request for help and 1 an argument error.
 */
#include "capture_stdout.hpp"
#include "driver/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Kelvo6 {
namespace {

using testing_support::captureStdout;

struct ParseResult {
    std::optional<int> exitCode;
    CommandLineState state;
    std::string output;
};

ParseResult parse(const std::vector<std::string>& arguments) {
    ParseResult result;
    // The exit code and the state are set inside the lambda while output is being captured, and
    // the captured text is returned only after it has run.
    result.output =
        captureStdout([&] { result.exitCode = parseCommandLine(arguments, result.state); });
    return result;
}

// Serves to recognise the usage text without repeating all of it. It contains the version, so a
// new version number has to be entered here too.
const std::string USAGE_FIRST_LINE = "Kelvo6 Compiler v6.0.0\n";

TEST(CommandLine, KnownTablesHaveTheirFixedContents) {
    EXPECT_EQ(KNOWN_OPTIONS, (std::vector<std::string>{"normal", "debug", "keep-cpp", "help"}));
    // Stops the test on a wrong size, so that the index 2 below cannot reach outside the table.
    ASSERT_EQ(KNOWN_LIBS.size(), 25u);
    EXPECT_EQ(KNOWN_LIBS.front(), "normal");
    EXPECT_EQ(KNOWN_LIBS[2], "math2");
    EXPECT_EQ(KNOWN_LIBS.back(), "log");
}

TEST(CommandLine, FlagsLibrariesAndSourceInAnyOrder) {
    ParseResult r =
        parse({"--math", "--keep-cpp", "app.kelvo", "--debug", "--math", "--normal", "--log"});
    EXPECT_FALSE(r.exitCode.has_value());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.state.sourcePath, "app.kelvo");
    EXPECT_TRUE(r.state.normal);
    EXPECT_TRUE(r.state.debugMode);
    EXPECT_TRUE(r.state.keepCpp);
    // "--normal" is an option, not a library request; a repeated library stands twice.
    EXPECT_EQ(r.state.libs, (std::vector<std::string>{"math", "math", "log"}));
}

TEST(CommandLine, SingleDashArgumentIsTheSourcePath) {
    ParseResult r = parse({"-x"});
    EXPECT_FALSE(r.exitCode.has_value());
    EXPECT_EQ(r.state.sourcePath, "-x");
}

TEST(CommandLine, HelpEndsAtOnceWithoutLookingFurther) {
    // Arguments are taken from left to right. The unknown option and the second source path would
    // each be an error, but both come after --help and are not reached.
    ParseResult r = parse({"a.kelvo", "--help", "--no-such-option", "b.kelvo"});
    ASSERT_TRUE(r.exitCode.has_value());
    EXPECT_EQ(*r.exitCode, 0);
    EXPECT_EQ(r.output.rfind(USAGE_FIRST_LINE, 0), 0u);
    EXPECT_EQ(r.output.find("Error"), std::string::npos);
}

TEST(CommandLine, ArgumentErrorsEndWithExitCodeOne) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    // The first faulty argument decides, so --foo is reported although --help follows. Option
    // names are case-sensitive, a bare "--" is unknown, and a second source path is reported as an
    // unknown argument. Options alone do not make up for a missing source.
    const std::vector<Case> cases = {
        {{"--"}, "Error: Unknown argument '--'\n"},
        {{"a.kelvo", "--Math"}, "Error: Unknown argument '--Math'\n"},
        {{"--foo", "--help"}, "Error: Unknown argument '--foo'\n"},
        {{"a.kelvo", "b.kelvo"}, "Error: Unknown argument 'b.kelvo'\n"},
        {{}, "Error: No source file specified.\n"},
        {{"--debug", "--math"}, "Error: No source file specified.\n"},
    };
    for (const Case& c : cases) {
        ParseResult r = parse(c.arguments);
        ASSERT_TRUE(r.exitCode.has_value()) << c.firstLine;
        EXPECT_EQ(*r.exitCode, 1) << c.firstLine;
        EXPECT_EQ(r.output.substr(0, c.firstLine.size()), c.firstLine);
        EXPECT_EQ(r.output.substr(c.firstLine.size(), USAGE_FIRST_LINE.size()), USAGE_FIRST_LINE)
            << "usage text follows the error";
    }
}

} // namespace
} // namespace Kelvo6
