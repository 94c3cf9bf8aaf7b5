// Class and able declarations.

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"
#include "parser/tree_printer.hpp"

namespace Kelvo6 {
namespace test {
namespace {

// Parses small class and able sources and compares the resulting records with expected text, then
// checks the exact report for sources that must fail. Good sources go through parseProgram, whose
// tree holds classes, ables and a script; printFields renders the fields and the shared print
// renders the methods. Failing sources are ErrorCase rows, run through DeclarationError by one
// test body that calls parseFailure. printFields joins type:name pairs with single spaces in
// stored order, so one string comparison checks types, names and order together.
std::string printFields(const ClassDef& classDef) {
    std::string out;
    for (const auto& field : classDef.fields) {
        out += (out.empty() ? "" : " ") + field.type + ":" + field.name;
    }
    return out;
}

// A group such as "int x, y" gives each name its own field with the shared type, so the seven
// declarations here make eight fields.
TEST(Class, FieldGroupsInSourceOrder) {
    auto ast = parseProgram("class Point { int x, y; double z; Point next; array<int> items;\n"
                            "map<string, int> table; private int w; public string s; }");
    ASSERT_EQ(ast->classes.size(), 1u);
    EXPECT_EQ(ast->classes[0]->name, "Point");
    // Only the outer word of a type is kept in field.type: array<int> gives "array" and
    // map<string, int> gives "map". The words private and public leave no mark in this text, so
    // the test shows that they are accepted, not that they are recorded.
    EXPECT_EQ(printFields(*ast->classes[0]),
              "int:x int:y double:z Point:next array:items map:table int:w string:s");
    EXPECT_TRUE(ast->classes[0]->methods.empty());
}

// Two forms are easy to break here. In "int scale, v" the second parameter does not inherit int
// and stays untyped, unlike the names of a field group. "void tick { }" has no parentheses at all
// and still gives a method with no parameters.
TEST(Class, ConstructorsAndMethodsInterleaved) {
    auto ast = parseProgram("class Point { Point(a, b) { x = a; } int len(int scale, v) "
                            "{ return 0; }\n Point() { } void reset() { } void tick { }\n"
                            "array<int> all(map<string, int> m) { } }");
    const auto& methods = ast->classes[0]->methods;
    // The lines below index up to 5, so a shorter list has to end the test here.
    ASSERT_EQ(methods.size(), 6u);
    // A constructor prints "_" where a method prints its return type, and an untyped parameter
    // prints with nothing before the colon.
    EXPECT_EQ(print(*methods[0]), "(ctor Point _ (:a :b) {(= x a);})");
    EXPECT_EQ(print(*methods[1]), "(method len int (int:scale :v) {(return 0)})");
    EXPECT_EQ(print(*methods[2]), "(ctor Point _ () {})");
    EXPECT_EQ(print(*methods[3]), "(method reset void () {})");
    EXPECT_EQ(print(*methods[4]), "(method tick void () {})");
    EXPECT_EQ(print(*methods[5]), "(method all array (map:m) {})");
}

// Constructors take typed parameters as methods do; either may type a parameter with a class
// name.
TEST(Class, ParametersTypedByTypeWordsAndClassNames) {
    auto ast = parseProgram("class Point { Point(int a, b, string c) { }\n"
                            "bool same(Point other, double d) { } Point(Point p) { } }");
    const auto& methods = ast->classes[0]->methods;
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_EQ(print(*methods[0]), "(ctor Point _ (int:a :b string:c) {})");
    // "Point other" is read as a type and a name because two names stand side by side; a single
    // name, as in Point(a, b), is the parameter itself.
    EXPECT_EQ(print(*methods[1]), "(method same bool (Point:other double:d) {})");
    EXPECT_EQ(print(*methods[2]), "(ctor Point _ (Point:p) {})");
}

// A field's first value is any expression after "="; each name of a list may have one.
TEST(Class, FieldsWithFirstValues) {
    auto ast = parseProgram("class P { int plays = 0; value tags = {}, seen, n = plays + 1; "
                            "void m() { } }");
    const auto& fields = ast->classes[0]->fields;
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(printFields(*ast->classes[0]), "int:plays value:tags value:seen value:n");
    // The pointer is null for a field without "=", so it is asserted before the tree behind it is
    // printed.
    ASSERT_TRUE(fields[0].firstValue);
    EXPECT_EQ(print(fields[0].firstValue.get()), "0");
    ASSERT_TRUE(fields[1].firstValue);
    // "seen" stands between two names that have values and must take neither of them.
    EXPECT_FALSE(fields[2].firstValue);
    ASSERT_TRUE(fields[3].firstValue);
    EXPECT_EQ(print(fields[3].firstValue.get()), "(+ plays 1)");
    // The comma after "{}" and the one after "seen" continue the field list; the method is found
    // only if the list ends at its semicolon.
    EXPECT_EQ(ast->classes[0]->methods.size(), 1u);
}

// A class inside the S.script block lands in ast->classes at its place in the source, giving A, B,
// C. The script record still exists but holds no function.
TEST(Class, ClassesFromScriptsJoinTheSameList) {
    auto ast = parseProgram("class A { } S.script { class B { } } class C { }");
    ASSERT_EQ(ast->classes.size(), 3u);
    EXPECT_EQ(ast->classes[1]->name, "B");
    ASSERT_TRUE(ast->script);
    EXPECT_TRUE(ast->script->functions.empty());
}

// An able's parameter list may end in a comma: "f(a,)" has one parameter. Signatures have no body,
// yet print shows "{}" for them as it does for an empty one.
TEST(Able, SignaturesWithParamsNameFirst) {
    auto ast = parseProgram("able Shape { double area(); void scale(double f, g); "
                            "Point origin(); void f(a,); }\nable Empty { }");
    ASSERT_EQ(ast->ables.size(), 2u);
    const AbleDef& shape = ast->ables[0];
    EXPECT_EQ(shape.name, "Shape");
    ASSERT_EQ(shape.methods.size(), 4u);
    EXPECT_EQ(print(*shape.methods[0]), "(method area double () {})");
    // The pair prints as stored, which for an able is name before type: "double f" gives f:double,
    // and the untyped g gives "g:". A class method would print double:f.
    EXPECT_EQ(print(*shape.methods[1]), "(method scale void (f:double g:) {})");
    EXPECT_EQ(print(*shape.methods[2]), "(method origin Point () {})");
    EXPECT_EQ(print(*shape.methods[3]), "(method f void (a:) {})");
    EXPECT_TRUE(ast->ables[1].methods.empty());
}

// One parameter written "int count" in each of the three places that store pairs.
TEST(ParameterOrder, DependsOnTheRecord) {
    auto ast = parseProgram("f(int count) { } class C { void m(int count) { } } "
                            "able A { void m(int count); }");
    EXPECT_EQ(ast->script->functions[0]->params[0],
              std::make_pair(std::string("count"), std::string("int")));
    // Only class methods put the type first. Code that reads params has to know which record it
    // came from, since both halves are strings and a swap would still compile.
    EXPECT_EQ(ast->classes[0]->methods[0]->params[0],
              std::make_pair(std::string("int"), std::string("count")));
    EXPECT_EQ(ast->ables[0].methods[0]->params[0],
              std::make_pair(std::string("count"), std::string("int")));
}

// The unnamed namespace keeps this struct apart from the one of the same name in the expression
// tests; without it the two differing definitions could clash in one program.
struct ErrorCase {
    const char* source;
    const char* console;
    const char* message;
};

class DeclarationError : public testing::TestWithParam<ErrorCase> {};

TEST_P(DeclarationError, ReportsAndRaises) {
    const ParseFailure failure = parseFailure(GetParam().source);
    // If the source parsed after all, there is no report to compare, so the test stops and names
    // the source.
    ASSERT_TRUE(failure.threw) << GetParam().source;
    // Both texts are compared whole. The console line carries the two numbers and a final newline;
    // the raised message has only the wording and the line.
    EXPECT_EQ(failure.console, GetParam().console);
    EXPECT_EQ(failure.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Class, DeclarationError,
    testing::Values(ErrorCase{"class { }",
                              "[PARSER ERROR] Expected 44, got 69 at line 1: Expected class name\n",
                              "Expected class name at line 1"},
                    ErrorCase{"class A : B { }",
                              "[PARSER ERROR] Expected 69, got 77 at line 1: Expected '{' "
                              "after class name\n",
                              "Expected '{' after class name at line 1"},
                    ErrorCase{"class P { void move(Point p q) { } }",
                              "[PARSER ERROR] Expected 72, got 44 at line 1: Expected ')'\n",
                              "Expected ')' at line 1"},
                    ErrorCase{"class P { int x = 5 }",
                              "[PARSER ERROR] Expected 75, got 70 at line 1: Expected ';'\n",
                              "Expected ';' at line 1"},
                    // A field named with a type word (int size;) is a field like any other.
                    ErrorCase{"class P { int x, 3; }",
                              "[PARSER ERROR] Expected 44, got 45 at line 1: Expected field name\n",
                              "Expected field name at line 1"},
                    ErrorCase{"class P { P(int) { } }",
                              "[PARSER ERROR] Expected 44, got 72 at line 1: Expected param name\n",
                              "Expected param name at line 1"},
                    ErrorCase{"class P { P(a b c) { } }",
                              "[PARSER ERROR] Expected 72, got 44 at line 1: Expected ')'\n",
                              "Expected ')' at line 1"},
                    ErrorCase{"class P { P(a) x }",
                              "[PARSER ERROR] Expected 69, got 44 at line 1: Expected '{'\n",
                              "Expected '{' at line 1"},
                    ErrorCase{"class P {\n int x;\n",
                              "[PARSER ERROR] Expected 70, got 78 at line 3: Expected '}'\n",
                              "Expected '}' at line 3"}));

// Ables are stricter than classes in two ways that these rows fix. "array<int> items()" stops at
// the "<", and "Point p" stops at p because Point was already taken as the parameter's name; class
// methods accept both. In "area();" the lone word is taken as the return type, so the parenthesis
// stands where a name is due. When the text ends after "f(a," the report asks for ")", not for
// another name.
INSTANTIATE_TEST_SUITE_P(
    Able, DeclarationError,
    testing::Values(
        ErrorCase{"able { }", "[PARSER ERROR] Expected 44, got 69 at line 1: Expected able name\n",
                  "Expected able name at line 1"},
        ErrorCase{"able A ;", "[PARSER ERROR] Expected 69, got 75 at line 1: Expected '{'\n",
                  "Expected '{' at line 1"},
        ErrorCase{"able A { area(); }",
                  "[PARSER ERROR] Expected 44, got 71 at line 1: Expected "
                  "method name in able\n",
                  "Expected method name in able at line 1"},
        ErrorCase{"able A { array<int> items(); }",
                  "[PARSER ERROR] Expected 44, got 58 at line 1: "
                  "Expected method name in able\n",
                  "Expected method name in able at line 1"},
        ErrorCase{"able A { void f; }",
                  "[PARSER ERROR] Expected 71, got 75 at line 1: Expected "
                  "'('\n",
                  "Expected '(' at line 1"},
        ErrorCase{"able A { void f(1); }",
                  "[PARSER ERROR] Expected 44, got 45 at line 1: "
                  "Expected param name\n",
                  "Expected param name at line 1"},
        ErrorCase{"able A { void add(Point p); }",
                  "[PARSER ERROR] Expected 72, got 44 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"able A { void f(a,",
                  "[PARSER ERROR] Expected 72, got 78 at line 1: Expected "
                  "')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"able A { double area() { } }",
                  "[PARSER ERROR] Expected 75, got 69 at line 1: Expected ';' after able method "
                  "declaration\n",
                  "Expected ';' after able method declaration at line 1"},
        ErrorCase{"able A { void f();",
                  "[PARSER ERROR] Expected 70, got 78 at line 1: Expected '}'\n",
                  "Expected '}' at line 1"}));

} // namespace
} // namespace test
} // namespace Kelvo6
