// Built-in type words (text, size, font, menu, timer, color, position, ...) used as the names of
// variables, loop variables, parameters and functions.

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"

namespace Kelvo6 {
namespace test {
namespace {

// The tree is compared character by character with the printed form of the parsed source, so
// spacing and the final semicolon of expression statements matter.
struct ShapeCase {
    const char* source;
    const char* tree;
};

class TypeWordName : public testing::TestWithParam<ShapeCase> {};

TEST_P(TypeWordName, ParsesToTree) {
    EXPECT_EQ(parseStmt(GetParam().source), GetParam().tree) << GetParam().source;
}

// The first rows use type words as plain names, including as an assignment target, a member owner
// and an indexed array. The last two check the opposite reading: in "text label;" the word is
// still a type because a name follows it.
INSTANTIATE_TEST_SUITE_P(
    Statements, TypeWordName,
    testing::Values(ShapeCase{"value text = 1;", "(var value text 1)"},
                    ShapeCase{"text = text + 1;", "(= text (+ text 1));"},
                    ShapeCase{"print(text);", "(call print text);"},
                    ShapeCase{"size.width = font;", "(= (. size width) font);"},
                    ShapeCase{"return color == position;", "(return (== color position))"},
                    ShapeCase{"text[0] = menu;", "(= (index text 0) menu);"},
                    // A type word followed by a name or type arguments still declares.
                    ShapeCase{"text label;", "(var text label)"},
                    ShapeCase{"string timer;", "(var string timer)"}));

// Covers functions with and without a return type, then both loop forms, in one script block. The
// ASSERT lines guard the indexing and dereferencing that follow them, so they must stay ahead of
// it.
TEST(TypeWordNames, LoopVariablesParametersAndFunctions) {
    auto ast = parseProgram("app.script {\n"
                            "    int size(value text, font) { return 1; }\n"
                            "    menu(x) { for (timer : x) { } for (string icon : x) { } }\n"
                            "}\n");
    ASSERT_TRUE(ast && ast->script);
    ASSERT_EQ(ast->script->functions.size(), 2u);
    const FuncDef& size = *ast->script->functions[0];
    EXPECT_EQ(size.name, "size");
    EXPECT_EQ(size.returnType, "int");
    ASSERT_EQ(size.params.size(), 2u);
    // Script functions store a parameter as name, then type. "value text" therefore becomes
    // {"text", "value"}, and the lone word font is a name with an empty type.
    EXPECT_EQ(size.params[0], (std::pair<std::string, std::string>{"text", "value"}));
    EXPECT_EQ(size.params[1], (std::pair<std::string, std::string>{"font", ""}));
    const FuncDef& menu = *ast->script->functions[1];
    EXPECT_EQ(menu.name, "menu");
    ASSERT_EQ(menu.body.size(), 2u);
    const auto* first = dynamic_cast<const ForStmt*>(menu.body[0].get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->varName, "timer");
    // With a single word before the colon, that word is the variable and the type stays empty.
    EXPECT_EQ(first->varType, "");
    const auto* second = dynamic_cast<const ForStmt*>(menu.body[1].get());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->varName, "icon");
    EXPECT_EQ(second->varType, "string");
}

// Here the function stands outside a script block, yet it is still found in ast->script.
TEST(TypeWordNames, CatchVariable) {
    auto ast = parseProgram("f() { try { } catch (text) { print(text); } }");
    ASSERT_TRUE(ast && ast->script);
    const auto* tryStmt = dynamic_cast<const TryStmt*>(ast->script->functions[0]->body[0].get());
    ASSERT_TRUE(tryStmt);
    EXPECT_EQ(tryStmt->catchVar, "text");
}

// One declaration with two names yields two fields. The constructor is kept in the same list as
// the other methods, in source order, so it is methods[0].
TEST(TypeWordNames, ClassFieldsAndParameters) {
    auto ast = parseProgram("class Label {\n"
                            "    string text, color;\n"
                            "    Label(text, size) { }\n"
                            "    value font(menu, int timer) { return 1; }\n"
                            "}\n");
    ASSERT_TRUE(ast);
    ASSERT_EQ(ast->classes.size(), 1u);
    const ClassDef& label = *ast->classes[0];
    ASSERT_EQ(label.fields.size(), 2u);
    EXPECT_EQ(label.fields[0].name, "text");
    EXPECT_EQ(label.fields[1].name, "color");
    ASSERT_EQ(label.methods.size(), 2u);
    // Class methods store the type first and the name second, the reverse of the script functions
    // above. An untyped parameter has an empty first half.
    EXPECT_EQ(label.methods[0]->params,
              (std::vector<std::pair<std::string, std::string>>{{"", "text"}, {"", "size"}}));
    EXPECT_EQ(label.methods[1]->name, "font");
    EXPECT_EQ(label.methods[1]->params,
              (std::vector<std::pair<std::string, std::string>>{{"", "menu"}, {"int", "timer"}}));
}

} // namespace
} // namespace test
} // namespace Kelvo6
