// Script declarations: handlers, functions, statements, and where the script is stored.

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"
#include "parser/tree_printer.hpp"

namespace Kelvo6 {
namespace test {
namespace {

// Joins handlers in stored order as target.event plus the printed body, with a space only between
// entries: two empty ones give "a.b{} c.d{}".
std::string printHandlers(const Script& script) {
    std::string out;
    for (const auto& handler : script.handlers) {
        out += (out.empty() ? "" : " ") + handler->target + "." + handler->event +
               print(handler->body);
    }
    return out;
}

std::string printFunctionNames(const Script& script) {
    std::string out;
    for (const auto& function : script.functions) {
        out += (out.empty() ? "" : " ") + function->name;
    }
    return out;
}

// The script hangs on the window, so the global one stays unset. Both ok.click handlers survive,
// in source order and without merging, and the loose "x = 1;" leaves no trace.
TEST(Script, AfterTheWindowBelongsToIt) {
    auto ast = parseProgram("kelvo Main { } Other.script { on ok.click { n = 1; } "
                            "ok.close { } ok.click { } int helper(x) { return x; } x = 1; }");
    ASSERT_TRUE(ast->kelvo->script);
    const Script& script = *ast->kelvo->script;
    EXPECT_EQ(script.name, "Main"); // the name before ".script" is not used
    EXPECT_EQ(printHandlers(script), "ok.click{(= n 1);} ok.close{} ok.click{}");
    ASSERT_EQ(script.functions.size(), 1u);
    EXPECT_EQ(print(*script.functions[0]), "(func helper int (x:) {(return x)})");
    EXPECT_FALSE(ast->script);
}

TEST(Script, OnMainAddressesTheWindow) {
    auto ast = parseProgram("kelvo Main { } Main.script { on Main.close { } }");
    EXPECT_EQ(printHandlers(*ast->kelvo->script), "Main.close{}");
}

// The second script does not add to the first: a.b is gone and only c.d is left. Global scripts
// can behave differently, as the merge test below shows.
TEST(Script, LaterScriptAfterTheWindowReplacesTheEarlier) {
    auto ast = parseProgram("kelvo M { } M.script { a.b { } } M.script { c.d { } }");
    EXPECT_EQ(printHandlers(*ast->kelvo->script), "c.d{}");
}

// Position decides the owner. The window comes later, yet the script stays global, and the name S
// is not kept.
TEST(Script, BeforeAnyWindowBecomesTheGlobalScript) {
    auto ast = parseProgram("S.script { on a.b { } } kelvo M { }");
    ASSERT_TRUE(ast->script);
    EXPECT_EQ(ast->script->name, "");
    EXPECT_EQ(printHandlers(*ast->script), "a.b{}");
    EXPECT_FALSE(ast->kelvo->script);
}

// first() has already created the global script with a function in it, so S and T both append to
// it. Functions and handlers each keep their source order.
TEST(Script, MergesIntoAGlobalScriptThatHasFunctions) {
    auto ast = parseProgram("first() { } S.script { a.b { } second() { } } "
                            "T.script { third() { } c.d { } }");
    EXPECT_EQ(printFunctionNames(*ast->script), "first second third");
    EXPECT_EQ(printHandlers(*ast->script), "a.b{} c.d{}");
}

// Handlers alone do not make a global script worth merging into: S holds only a.b, so T takes its
// place and a.b is lost.
TEST(Script, ReplacesAGlobalScriptWithoutFunctions) {
    auto ast = parseProgram("S.script { a.b { } } T.script { c.d { } }");
    EXPECT_EQ(printHandlers(*ast->script), "c.d{}");
}

// "Point p;" starts with a plain name and vanishes here. A declaration that starts with a type
// word, such as "string label", does reach the globals, as the top-level tests show.
TEST(Script, StatementsInTheBodyAreDropped) {
    auto ast = parseProgram("kelvo M { } M.script { x = 1; Point p; if (a) { b(); } }");
    const Script& script = *ast->kelvo->script;
    EXPECT_TRUE(script.functions.empty());
    EXPECT_TRUE(script.handlers.empty());
    EXPECT_TRUE(ast->globals.empty());
}

struct ErrorCase {
    const char* source;
    const char* console;
    const char* message;
};

class ScriptError : public testing::TestWithParam<ErrorCase> {};

// The check on threw comes first and stops the test, because a source that parses leaves the
// message empty and the text comparisons would only add noise.
TEST_P(ScriptError, ReportsAndRaises) {
    const ParseFailure failure = parseFailure(GetParam().source);
    ASSERT_TRUE(failure.threw) << GetParam().source;
    EXPECT_EQ(failure.console, GetParam().console);
    EXPECT_EQ(failure.message, GetParam().message);
}

// The words "window" and "text" are refused as target and event names because they do not lex as
// plain names; both report 35 as the token got. "void f() { }" is a valid function at the top
// level but not inside a script body. The last two rows raise directly, so their console text is
// empty.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptError,
    testing::Values(
        ErrorCase{"M.script on", "[PARSER ERROR] Expected 69, got 17 at line 1: Expected '{'\n",
                  "Expected '{' at line 1"},
        ErrorCase{"M.script { on window.close { } }",
                  "[PARSER ERROR] Expected 44, got 35 at line 1: Expected target name\n",
                  "Expected target name at line 1"},
        ErrorCase{"M.script { on ok click { } }",
                  "[PARSER ERROR] Expected 65, got 44 at line 1: Expected '.'\n",
                  "Expected '.' at line 1"},
        ErrorCase{"M.script { ok.text { } }",
                  "[PARSER ERROR] Expected 44, got 35 at line 1: Expected event name\n",
                  "Expected event name at line 1"},
        ErrorCase{"M.script { on ok.click run(); }",
                  "[PARSER ERROR] Expected 69, got 44 at line 1: Expected '{'\n",
                  "Expected '{' at line 1"},
        // A call at the script level is taken for the head of a function definition.
        ErrorCase{"M.script { print(x); }",
                  "[PARSER ERROR] Expected 69, got 75 at line 1: Expected '{'\n",
                  "Expected '{' at line 1"},
        ErrorCase{"M.script {\n a.b { }\n",
                  "[PARSER ERROR] Expected 70, got 78 at line 3: Expected '}'\n",
                  "Expected '}' at line 3"},
        ErrorCase{"M.script { void f() { } }", "", "Expected expression at line 1"},
        ErrorCase{"M.script { function; }", "", "Unexpected 'function' at line 1"}));

} // namespace
} // namespace test
} // namespace Kelvo6
