// The top-level loop, directives, free functions, globals and function definitions.

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"
#include "parser/tree_printer.hpp"

namespace Kelvo6 {
namespace test {
namespace {

// An empty program still yields a tree, with the window and the global script left null and not
// created empty. Code that walks a tree therefore has to test both pointers before using them.
TEST(TopLevel, EmptySourceGivesEmptyAst) {
    auto ast = parseProgram("");
    ASSERT_TRUE(ast);
    EXPECT_FALSE(ast->kelvo);
    EXPECT_FALSE(ast->script);
    EXPECT_TRUE(ast->imports.empty());
    EXPECT_TRUE(ast->usings.empty());
    EXPECT_TRUE(ast->classes.empty());
    EXPECT_TRUE(ast->typeNames.empty());
    EXPECT_TRUE(ast->ables.empty());
    EXPECT_TRUE(ast->globals.empty());
}

// All using directives share one map, whether they name a type or a plain key. Five directives
// leave four entries here, because "using type title = int" writes over the "Demo" that "using
// title" stored under the same key.
TEST(TopLevel, DirectivesFillTheirLists) {
    auto ast = parseProgram("import \"gui\"; import \"math\"; typename Shape; typename Color;\n"
                            "using type Num = int; using type P = Point; using title \"Demo\";\n"
                            "using type title = int; using type C = color;");
    EXPECT_EQ(ast->imports, (std::vector<std::string>{"gui", "math"}));
    EXPECT_EQ(ast->typeNames, (std::vector<std::string>{"Shape", "Color"}));
    const std::map<std::string, std::string> usings{
        {"Num", "int"}, {"P", "Point"}, {"title", "int"}, {"C", "color"}};
    // Comparing whole maps also fails on an entry that should not be there, which looking up
    // single keys would miss.
    EXPECT_EQ(ast->usings, usings);
}

// The same clash in the opposite order: the plain key comes last, so "Demo" wins over "int".
// Together with the test above, this shows that position in the source decides and not the kind of
// directive.
TEST(TopLevel, LaterUsingOverwritesEarlier) {
    auto ast = parseProgram("using type title = int; using title \"Demo\";");
    EXPECT_EQ(ast->usings.at("title"), "Demo");
}

// Each function shows one way to write a head. In "int add2(int a, b)" the type carries over to
// the next parameter, giving "a:int b:int", while "add(a, b)" leaves both types empty. A trailing
// comma as in "g(a,)" adds no parameter, and "function" can stand as a return type.
TEST(TopLevel, FreeFunctionsGoToTheGlobalScript) {
    auto ast = parseProgram("add(a, b) { return a + b; }\nvoid f() { }\n"
                            "int add2(int a, b) { }\nPoint make(x) { }\ntick() { }\ng(a,) { }\n"
                            "function h(button b) { }");
    ASSERT_TRUE(ast->script);
    // The script that collects free functions has an empty name, as no "Name.script" block
    // introduced it.
    EXPECT_EQ(ast->script->name, "");
    const auto& functions = ast->script->functions;
    // The size has to be asserted before the lines below index into the list, since reading past
    // its end would be undefined behaviour.
    ASSERT_EQ(functions.size(), 7u);
    EXPECT_EQ(print(*functions[0]), "(func add _ (a: b:) {(return (+ a b))})");
    EXPECT_EQ(print(*functions[1]), "(func f _ () {})"); // "void" is dropped
    EXPECT_EQ(print(*functions[2]), "(func add2 int (a:int b:) {})");
    EXPECT_EQ(print(*functions[3]), "(func make Point (x:) {})");
    EXPECT_EQ(print(*functions[4]), "(func tick _ () {})");
    EXPECT_EQ(print(*functions[5]), "(func g _ (a:) {})");
    EXPECT_EQ(print(*functions[6]), "(func h function (b:button) {})");
}

TEST(TopLevel, VoidBeforeAFunctionAndStraySemicolonsAreRead) {
    // "void" before a function's name reads as no return type, as it always did.
    auto ast = parseProgram("; void shout(s) { } ; kelvo Main { }");
    ASSERT_TRUE(ast->kelvo);
    ASSERT_TRUE(ast->script);
    ASSERT_EQ(ast->script->functions.size(), 1u);
    EXPECT_EQ(print(*ast->script->functions[0]), "(func shout _ (s:) {})");
}

// Declarations land in one list in source order, wherever they stand. Three come from the top
// level and the fourth, "label", from inside the Main.script block, which is why the count is 4.
// The handler in that same block stays with the window's script.
TEST(TopLevel, StrayTypeWordsBecomeGlobals) {
    auto ast = parseProgram("int count = 0;\nkelvo Main { }\narray<int> xs;\nbutton spare;\n"
                            "Main.script { string label = \"x\"; on ok.click { } }");
    ASSERT_EQ(ast->globals.size(), 4u);
    EXPECT_EQ(print(ast->globals[0].get()), "(var int count 0)");
    // The printed type of "array<int> xs" is just "array"; the element type does not show up in
    // the declaration's type name.
    EXPECT_EQ(print(ast->globals[1].get()), "(var array xs)");
    EXPECT_EQ(print(ast->globals[2].get()), "(var button spare)");
    EXPECT_EQ(print(ast->globals[3].get()), "(var string label \"x\")");
    // Reading went on after each global.
    ASSERT_TRUE(ast->kelvo);
    ASSERT_TRUE(ast->kelvo->script);
    EXPECT_EQ(ast->kelvo->script->handlers.size(), 1u);
}

// One failing program with its two outputs: the text written to the console and the message
// carried by the error. An empty console string means that the error must be raised with nothing
// printed. The unnamed namespace keeps this type apart from the ErrorCase in the window tests.
struct ErrorCase {
    const char* source;
    const char* console;
    const char* message;
};

class ProgramError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ProgramError, ReportsAndRaises) {
    const ParseFailure failure = parseFailure(GetParam().source);
    ASSERT_TRUE(failure.threw) << GetParam().source;
    EXPECT_EQ(failure.console, GetParam().console);
    EXPECT_EQ(failure.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Directives, ProgramError,
    testing::Values(
        ErrorCase{"typename button;",
                  "[PARSER ERROR] Expected 44, got 35 at line 1: Expected typename name\n",
                  "Expected typename name at line 1"},
        ErrorCase{"typename Shape",
                  "[PARSER ERROR] Expected 75, got 78 at line 1: Expected ';' "
                  "after typename declaration\n",
                  "Expected ';' after typename declaration at line 1"},
        ErrorCase{"import gui;",
                  "[PARSER ERROR] Expected 47, got 44 at line 1: Expected import path\n",
                  "Expected import path at line 1"},
        ErrorCase{"import \"gui\"", "[PARSER ERROR] Expected 75, got 78 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        ErrorCase{"using type 3 = int;",
                  "[PARSER ERROR] Expected 44, got 45 at line 1: Expected type alias name\n",
                  "Expected type alias name at line 1"},
        ErrorCase{"using type N int;",
                  "[PARSER ERROR] Expected 50, got 5 at line 1: Expected '=' in using type\n",
                  "Expected '=' in using type at line 1"},
        ErrorCase{"using type L = array;",
                  "[PARSER ERROR] Expected 44, got 9 at line 1: Expected type name\n",
                  "Expected type name at line 1"},
        ErrorCase{"using title 3;",
                  "[PARSER ERROR] Expected 47, got 45 at line 1: Expected using value\n",
                  "Expected using value at line 1"},
        ErrorCase{"using title \"x\"",
                  "[PARSER ERROR] Expected 75, got 78 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        ErrorCase{"\nusing", "", "Expected using key at line 2"}));

INSTANTIATE_TEST_SUITE_P(
    FunctionsAndGlobals, ProgramError,
    testing::Values(
        ErrorCase{"f(1) { }", "[PARSER ERROR] Expected 44, got 45 at line 1: Expected param name\n",
                  "Expected param name at line 1"},
        ErrorCase{"f(a b c) { }", "[PARSER ERROR] Expected 72, got 44 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"f(a);", "[PARSER ERROR] Expected 69, got 75 at line 1: Expected '{'\n",
                  "Expected '{' at line 1"},
        ErrorCase{"f() {\n x();\n", "[PARSER ERROR] Expected 70, got 78 at line 3: Expected '}'\n",
                  "Expected '}' at line 3"},
        // A component written outside the window is read as a declaration of a global.
        ErrorCase{"button ok { }", "[PARSER ERROR] Expected 75, got 69 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        ErrorCase{"int = 3;", "", "Expected variable name at line 1"},
        ErrorCase{"\n\nfunction x = 1;", "", "Unexpected 'function' at line 3"}));

// The function head test looks at most two tokens ahead, even at the very end of the input.
TEST(TopLevel, HeadTestAtTheEndOfTheTokens) {
    // Both inputs stop in the middle of a head. "Point make" has no '(' to make it a function, so
    // it is rejected as an unexpected item, while "int" alone is already taken as the start of a
    // declaration and fails for lack of a name.
    EXPECT_EQ(parseFailure("Point make").message, "Unexpected 'Point' at the top level at line 1");
    EXPECT_EQ(parseFailure("int").message, "Expected variable name at line 1");
}

} // namespace
} // namespace test
} // namespace Kelvo6
