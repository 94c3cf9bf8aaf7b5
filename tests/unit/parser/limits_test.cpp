// Nesting limits: hostile input ends in a parse error, never in a stack overflow, and the
// deepest accepted trees are released completely (checked by the sanitizer build).

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"
#include "parser/parser.hpp"
#include "parser/tree_printer.hpp"

namespace Kelvo6 {
namespace test {
namespace {

std::string repeat(const std::string& text, int count) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

std::string inFunction(const std::string& body) {
    return "f() {\n" + body + "\n}";
}

struct LimitCase {
    const char* name;
    std::string source;
    const char* message;
};

class NestingLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(NestingLimit, FailsCleanly) {
    const ParseFailure failure = parseFailure(GetParam().source);
    ASSERT_TRUE(failure.threw);
    EXPECT_EQ(failure.console, "");
    EXPECT_EQ(failure.message, GetParam().message);
}

const int HUGE_COUNT = 100000;

INSTANTIATE_TEST_SUITE_P(
    HostileInput, NestingLimit,
    testing::Values(
        LimitCase{"Parentheses", inFunction("x = " + repeat("(", HUGE_COUNT) + "1;"),
                  "Expression nesting too deep at line 2"},
        LimitCase{"Blocks", inFunction(repeat("{", HUGE_COUNT)),
                  "Statement nesting too deep at line 2"},
        // The condition of the innermost "if" is the first to cross the shared limit.
        LimitCase{"ElseIfChain", inFunction(repeat("if (a) x(); else ", HUGE_COUNT) + "y();"),
                  "Expression nesting too deep at line 2"},
        LimitCase{"Prefixes", inFunction("x = " + repeat("-", HUGE_COUNT) + "1;"),
                  "Expression nesting too deep at line 2"},
        LimitCase{"Assignments", inFunction(repeat("x = ", HUGE_COUNT) + "1;"),
                  "Expression nesting too deep at line 2"},
        LimitCase{"Arrays", inFunction("x = " + repeat("{", HUGE_COUNT)),
                  "Expression nesting too deep at line 2"},
        LimitCase{"Calls", inFunction(repeat("f(", HUGE_COUNT)),
                  "Expression nesting too deep at line 2"},
        LimitCase{"MemberChain", inFunction("x = a" + repeat(".b", HUGE_COUNT) + ";"),
                  "Expression nesting too deep at line 2"},
        LimitCase{"WindowProperty", "kelvo M { title = " + repeat("(", HUGE_COUNT) + " }",
                  "Expression nesting too deep at line 1"},
        LimitCase{"Handler", "kelvo M { button b { on click { " + repeat("{", HUGE_COUNT) + " }",
                  "Statement nesting too deep at line 1"}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(NestingLimit, DeepButAllowedNestingParses) {
    // The statement, the assignment and its right side take three levels.
    const int depth = Parser::MAX_NESTING - 3;
    auto ast =
        parseProgram(inFunction("x = " + repeat("(", depth) + "1" + repeat(")", depth) + ";"));
    EXPECT_EQ(print(ast->script->functions[0]->body), "{(= x 1);}");

    auto blocks = parseProgram(inFunction(repeat("{", depth) + repeat("}", depth)));
    EXPECT_EQ(blocks->script->functions[0]->body.size(), 1u);
}

TEST(NestingLimit, FlatChainsOfAnyLengthParseAndAreReleased) {
    // A chain is as high as its highest right operand, whatever its length; the sanitizer
    // build shows that releasing it does not recurse per link.
    for (const char* link : {" + a", " - a * b", " < a.b", " && (a || b)", " == a[1]"}) {
        auto ast = parseProgram(inFunction("x = a" + repeat(link, HUGE_COUNT) + ";"));
        ASSERT_EQ(ast->script->functions[0]->body.size(), 1u) << link;
    }
    auto small = parseProgram(inFunction("x = a - b - c * d + e;"));
    EXPECT_EQ(print(small->script->functions[0]->body), "{(= x (+ (- (- a b) (* c d)) e));}");
}

TEST(NestingLimit, RightOperandsStillNest) {
    // Each right operand of a chain nests one level deeper: the limit holds for them.
    const ParseFailure failure =
        parseFailure(inFunction("x = a" + repeat(" + (a", HUGE_COUNT) + ";"));
    EXPECT_EQ(failure.message, "Expression nesting too deep at line 2");
}

TEST(NestingLimit, UnbalancedTopLevelBracesFailAtTheFirst) {
    // Outside any declaration a brace begins no item: the first one ends the parse, without
    // reading the rest.
    const ParseFailure failure = parseFailure(repeat("{", HUGE_COUNT) + repeat("(", HUGE_COUNT));
    EXPECT_EQ(failure.message, "Unexpected '{' at the top level at line 1");
}

} // namespace
} // namespace test
} // namespace Kelvo6
