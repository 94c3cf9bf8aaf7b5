// Tokens that begin no item, a second window and a left-out ';' end the parse with a located
// error that names what is wrong in words.

#include <gtest/gtest.h>

#include <string>

#include "lexer/source_diagnostic.hpp"
#include "parser/parse_helpers.hpp"

namespace Kelvo6 {
namespace test {
namespace {

struct StrictCase {
    const char* source;
    const char* message;
    const char* detail;
    int line;
    // Columns count from 1 and point at the first character of the offending token. In "kelvo M {
    // on click ..." ten characters stand before "on", so its column is 11.
    // SourceError::END_OF_LINE takes the place of a number when the error belongs to the end of a
    // line.
    int column;
};

class StrictItems : public testing::TestWithParam<StrictCase> {};

TEST_P(StrictItems, FailWithALocatedError) {
    const StrictCase& c = GetParam();
    const ParseFailure failure = parseFailure(c.source);
    // ASSERT stops this case when nothing was thrown, since the fields below describe a failure
    // only if there was one. The EXPECT checks after it all run, so one run shows every field that
    // differs.
    ASSERT_TRUE(failure.threw) << c.source;
    EXPECT_EQ(failure.message, c.message) << c.source;
    EXPECT_EQ(failure.detail, c.detail) << c.source;
    EXPECT_EQ(failure.line, c.line) << c.source;
    EXPECT_EQ(failure.column, c.column) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictItems,
    ::testing::Values(
        StrictCase{"42; kelvo Main { }", "Unexpected '42' at the top level at line 1",
                   "'42' begins nothing that can stand at the top level", 1, 1},
        StrictCase{"\nkelov Main { }", "Unexpected 'kelov' at the top level at line 2",
                   "'kelov' begins nothing that can stand at the top level; did you mean 'kelvo'?",
                   2, 1},
        StrictCase{"improt \"string.kslib\";", "Unexpected 'improt' at the top level at line 1",
                   "'improt' begins nothing that can stand at the top level; did you mean "
                   "'import'?",
                   1, 1},
        StrictCase{"clas Point { }", "Unexpected 'clas' at the top level at line 1",
                   "'clas' begins nothing that can stand at the top level; did you mean 'class'?",
                   1, 1},
        StrictCase{"main.run;", "Unexpected 'main' at the top level at line 1",
                   "'main' begins nothing that can stand at the top level", 1, 1},
        StrictCase{"kelvo M {\n  return 5;\n}", "Unexpected 'return' in the window body at line 2",
                   "'return' begins nothing that can stand in the window body", 2, 3},
        StrictCase{"kelvo M { on click { x = 1; } }",
                   "Unexpected 'on' in the window body at line 1",
                   "'on' begins nothing that can stand in the window body", 1, 11},
        StrictCase{"kelvo M { panel p { button b { } } }",
                   "Unexpected 'button' in a component body at line 1",
                   "'button' begins nothing that can stand in a component body", 1, 21},
        StrictCase{"kelvo M { slider s { max 100; } }",
                   "Unexpected 'max' in a component body at line 1",
                   "'max' begins nothing that can stand in a component body", 1, 22},
        StrictCase{"kelvo M { width = 300 height = 200; }",
                   "Expected ';' after the setting at line 1",
                   "expected ';' after the setting but found 'height'", 1, 23},
        StrictCase{"kelvo A { }\nA.script { }\n  kelvo B { }", "A second window at line 3",
                   "a second window 'B': a program has one window, and 'A' is at line 1", 3, 3},
        // A ';' left out is reported at the end of the line that lacks it.
        StrictCase{"app.script {\n  f() {\n    x = 1\n    y = 2;\n  }\n}",
                   "Expected ';' at line 3", "expected ';' but found 'y' on the next line", 3,
                   SourceError::END_OF_LINE}));

} // namespace
} // namespace test
} // namespace Kelvo6
