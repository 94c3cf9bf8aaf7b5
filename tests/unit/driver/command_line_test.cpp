/*
 * Checks the compiler's argument parsing through parse(), which hands a word list to
 * parseCommandLine and gathers the exit code, the filled state and the printed text. An empty exit
 * code means that the arguments were accepted; 0 follows help or version, and 1 an argument error.
 * Words are judged from left to right, so help, version or an error hides what comes after it,
 * except that a later --quiet still shortens an error. Whether the banner is shown is asked
 * separately of showsBanner, from the same kind of word list.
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
    // The lambda fills exitCode and state by reference while standard output is captured; the text
    // is returned only after the call has ended.
    result.output =
        captureStdout([&] { result.exitCode = parseCommandLine(arguments, result.state); });
    return result;
}

const std::string USAGE_FIRST_LINE = "Kelvo6 Compiler v6.0.0\n";

TEST(CommandLine, KnownTablesHaveTheirFixedContents) {
    EXPECT_EQ(KNOWN_OPTIONS, (std::vector<std::string>{"normal", "debug", "keep-cpp", "help",
                                                       "version", "run", "quiet"}));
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
    // This word is neither -o nor -h, the short options tested below, so it is taken as a file
    // name and not reported as unknown.
    ParseResult r = parse({"-x"});
    EXPECT_FALSE(r.exitCode.has_value());
    EXPECT_EQ(r.state.sourcePath, "-x");
}

TEST(CommandLine, HelpEndsAtOnceWithoutLookingFurther) {
    // Both later words would be errors by themselves, an unknown option and a second source file;
    // exit code 0 shows that neither was judged.
    ParseResult r = parse({"a.kelvo", "--help", "--no-such-option", "b.kelvo"});
    ASSERT_TRUE(r.exitCode.has_value());
    EXPECT_EQ(*r.exitCode, 0);
    EXPECT_EQ(r.output.rfind(USAGE_FIRST_LINE, 0), 0u);
    EXPECT_EQ(r.output.find("Error"), std::string::npos);
}

TEST(CommandLine, OutputRunAndProgramArguments) {
    // The first "--" splits the list: app2.kelvo behind it is no second source file, the -o there
    // does not count as given twice, and the second "--" is passed on as an ordinary word.
    ParseResult r = parse({"-o", "out/app", "--run", "app.kelvo", "--quiet", "--", "x", "--debug",
                           "-o", "--", "app2.kelvo"});
    EXPECT_FALSE(r.exitCode.has_value());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.state.sourcePath, "app.kelvo");
    EXPECT_EQ(r.state.outputPath, std::optional<std::string>("out/app"));
    EXPECT_TRUE(r.state.run);
    EXPECT_TRUE(r.state.quiet);
    // Everything after the first "--" is the program's, options and all.
    EXPECT_FALSE(r.state.debugMode);
    EXPECT_EQ(r.state.programArguments,
              (std::vector<std::string>{"x", "--debug", "-o", "--", "app2.kelvo"}));
    // A word after -o is the file name, whatever it looks like.
    EXPECT_EQ(parse({"a.kelvo", "-o", "--run"}).state.outputPath,
              std::optional<std::string>("--run"));
}

TEST(CommandLine, ShortHelpAndVersionEndAtOnce) {
    ParseResult help = parse({"a.kelvo", "-h", "--no-such-option"});
    EXPECT_EQ(help.exitCode, std::optional<int>(0));
    EXPECT_EQ(help.output.rfind(USAGE_FIRST_LINE, 0), 0u);
    ParseResult version = parse({"--version", "--no-such-option"});
    EXPECT_EQ(version.exitCode, std::optional<int>(0));
    EXPECT_EQ(version.output, "kelvo6c 6.0.0\n");
}

TEST(CommandLine, BannerUnlessQuietOrVersion) {
    EXPECT_TRUE(showsBanner({"a.kelvo", "--run"}));
    EXPECT_FALSE(showsBanner({"a.kelvo", "--quiet"}));
    EXPECT_FALSE(showsBanner({"--version"}));
    // The program's arguments are not the compiler's.
    EXPECT_TRUE(showsBanner({"a.kelvo", "--run", "--", "--quiet", "--version"}));
}

TEST(CommandLine, QuietArgumentErrorHasNoUsageText) {
    // The option stands after the faulty word and still holds back the usage text. The whole
    // output is compared below, not just its beginning.
    ParseResult r = parse({"a.kelvo", "--Math", "--quiet"});
    EXPECT_EQ(r.exitCode, std::optional<int>(1));
    EXPECT_EQ(r.output, "Error: Unknown argument '--Math'\n");
}

TEST(CommandLine, ArgumentErrorsEndWithExitCodeOne) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    // In the third case --foo comes before --help, so the error wins over the help text. In the
    // last one --run stands behind "--" and so does not count as the option that would permit
    // words for the program.
    const std::vector<Case> cases = {
        {{"--"}, "Error: Unknown argument '--'\n"},
        {{"a.kelvo", "--Math"}, "Error: Unknown argument '--Math'\n"},
        {{"--foo", "--help"}, "Error: Unknown argument '--foo'\n"},
        {{"a.kelvo", "b.kelvo"}, "Error: Unknown argument 'b.kelvo'\n"},
        {{}, "Error: No source file specified.\n"},
        {{"--debug", "--math"}, "Error: No source file specified.\n"},
        {{"a.kelvo", "-o"}, "Error: -o needs the name of the executable after it\n"},
        {{"a.kelvo", "-o", ""}, "Error: -o needs the name of the executable after it\n"},
        {{"a.kelvo", "-o", "x", "-o", "y"}, "Error: -o is given twice\n"},
        // Without --run nothing takes the words after "--".
        {{"a.kelvo", "--", "x", "--run"}, "Error: Unknown argument '--'\n"},
    };
    for (const Case& c : cases) {
        ParseResult r = parse(c.arguments);
        // Ends the test before an empty optional could be dereferenced.
        ASSERT_TRUE(r.exitCode.has_value()) << c.firstLine;
        EXPECT_EQ(*r.exitCode, 1) << c.firstLine;
        EXPECT_EQ(r.output.substr(0, c.firstLine.size()), c.firstLine);
        EXPECT_EQ(r.output.substr(c.firstLine.size(), USAGE_FIRST_LINE.size()), USAGE_FIRST_LINE)
            << "usage text follows the error";
    }
}

} // namespace
} // namespace Kelvo6
