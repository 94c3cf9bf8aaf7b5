/*
 * Fixes the parts of a token that other code and printed messages depend on. Tokens built by hand
 * show what the constructors store, without a lexer. The kind numbers and the list of built-in
 * names are then compared with literal tables, and the keyword tests send single words through the
 * lexer to see which kind each one gets. Those tests share the numbering and the order of
 * standardTypes, so a change to either table shows up in several of them.
 */
#include "lexer/token.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lex_helpers.hpp"

using namespace Kelvo6;
using lexer_test::lex;

namespace {

TEST(Token, DefaultIsAnUnknownTokenWithNoPosition) {
    const Token token;
    EXPECT_EQ(token.type, UNKNOWN);
    EXPECT_EQ(token.text(), "");
    EXPECT_EQ(token.line, 0);
    EXPECT_EQ(token.column(), 0);
    EXPECT_TRUE(token.value().isNull());
}

// A token made by hand carries kind, text and place only; value() stays null even for a kind that
// names something.
TEST(Token, ConstructorLeavesTheValueNull) {
    const Token token(IDENTIFIER, "name", 3, 7);
    EXPECT_EQ(token.type, IDENTIFIER);
    EXPECT_EQ(token.text(), "name");
    EXPECT_EQ(token.line, 3);
    EXPECT_EQ(token.column(), 7);
    EXPECT_TRUE(token.value().isNull());
}

// 5000 characters and column 70000 are both beyond what the short fields of a token hold, so this
// covers the long form without a scan. The text is a named variable so that it outlives the token
// that is read below.
TEST(Token, FarColumnAndLongTextOutsideTheLexer) {
    const std::string text(5000, 'x');
    const Token token(STRING_LITERAL, text, 2, 70000);
    EXPECT_EQ(token.type, STRING_LITERAL);
    EXPECT_EQ(token.text(), text);
    EXPECT_EQ(token.line, 2);
    EXPECT_EQ(token.column(), 70000);
}

// The numbers appear in the parser's error lines, so each one is pinned down here.
TEST(TokenType, NumberingIsFixed) {
    // The keyword numbers are sampled, for example 4 and then 11, and the keyword table test below
    // fills the gaps. From KW_VOID, 43, to KW_CONTINUE, 88, each number is listed. Kinds placed
    // after UNKNOWN leave the numbers before them unchanged; a kind inserted earlier would shift
    // the ones behind it and fail here.
    const std::vector<std::pair<TokenType, int>> numbers = {
        {KW_KELVO, 0},
        {KW_TYPENAME, 3},
        {KW_VALUE, 4},
        {KW_MAP, 11},
        {KW_FUNCTION, 12},
        {KW_POINTER, 14},
        {KW_ON, 17},
        {KW_IF, 20},
        {KW_WHERE, 25},
        {KW_PUBLIC, 30},
        {KW_NULL, 33},
        {KW_CPP, 34},
        {BUILTIN_TYPE, 35},
        {KW_DEFER, 36},
        {KW_ABLE, 41},
        {KW_VOID, 43},
        {IDENTIFIER, 44},
        {INT_LITERAL, 45},
        {FLOAT_LITERAL, 46},
        {STRING_LITERAL, 47},
        {CHAR_LITERAL, 48},
        {COLOR_LITERAL, 49},
        {ASSIGN, 50},
        {PLUS, 51},
        {MINUS, 52},
        {STAR, 53},
        {SLASH, 54},
        {PERCENT, 55},
        {EQ, 56},
        {NE, 57},
        {LT, 58},
        {GT, 59},
        {LE, 60},
        {GE, 61},
        {AND, 62},
        {OR, 63},
        {NOT, 64},
        {DOT, 65},
        {DOTDOT, 66},
        {QUESTION, 67},
        {ARROW, 68},
        {LBRACE, 69},
        {RBRACE, 70},
        {LPAREN, 71},
        {RPAREN, 72},
        {LBRACKET, 73},
        {RBRACKET, 74},
        {SEMICOLON, 75},
        {COMMA, 76},
        {COLON, 77},
        {END_OF_FILE, 78},
        {UNKNOWN, 79},
        {PLUS_ASSIGN, 80},
        {MINUS_ASSIGN, 81},
        {STAR_ASSIGN, 82},
        {SLASH_ASSIGN, 83},
        {PERCENT_ASSIGN, 84},
        {INCREMENT, 85},
        {DECREMENT, 86},
        {KW_BREAK, 87},
        {KW_CONTINUE, 88},
    };
    for (const auto& entry : numbers)
        EXPECT_EQ(static_cast<int>(entry.first), entry.second);
}

// The whole vector is compared, so a missing, added or moved name fails. The order matters to the
// test below that starts at index 8.
TEST(StandardTypes, HoldTheBuiltInNamesInOrder) {
    const std::vector<std::string> expected = {
        "value",    "int",     "double", "string",   "bool",     "array",    "container",
        "map",      "button",  "text",   "entry",    "textarea", "checkbox", "radio",
        "combobox", "listbox", "slider", "progress", "panel",    "group",    "tab",
        "canvas",   "picture", "menu",   "timer",    "window",   "color",    "font",
        "position", "size",    "rect",   "cursor",   "icon"};
    EXPECT_EQ(standardTypes, expected);
}

// Every keyword word with the number of its kind.
TEST(KeywordTable, EachKeywordLexesToItsKind) {
    // The numbers run from 0 to 43 without a gap. The word "type" gets 35, which is also the
    // number of BUILTIN_TYPE, so the kind alone does not tell it from a name such as "button".
    const std::vector<std::pair<std::string, int>> keywords = {
        {"kelvo", 0},      {"script", 1}, {"class", 2},     {"typename", 3}, {"value", 4},
        {"int", 5},        {"double", 6}, {"string", 7},    {"bool", 8},     {"array", 9},
        {"container", 10}, {"map", 11},   {"function", 12}, {"macro", 13},   {"pointer", 14},
        {"import", 15},    {"using", 16}, {"on", 17},       {"is", 18},      {"return", 19},
        {"if", 20},        {"else", 21},  {"for", 22},      {"while", 23},   {"in", 24},
        {"where", 25},     {"try", 26},   {"catch", 27},    {"throw", 28},   {"private", 29},
        {"public", 30},    {"true", 31},  {"false", 32},    {"null", 33},    {"cpp", 34},
        {"type", 35},      {"defer", 36}, {"expect", 37},   {"therebe", 38}, {"have", 39},
        {"when", 40},      {"able", 41},  {"file", 42},     {"void", 43}};
    for (const auto& keyword : keywords) {
        // The list is taken from a temporary result, so the texts read below have to stay readable
        // after the rest of that result is gone.
        const auto tokens = lex(keyword.first).tokens;
        // One token for the word and one for the end of file; a word split in two would stop the
        // test here.
        ASSERT_EQ(tokens.size(), 2u) << keyword.first;
        EXPECT_EQ(tokens[0].type, keyword.second) << keyword.first;
        EXPECT_EQ(tokens[0].text(), keyword.first);
        // This holds for "true", "false" and "null" too: their meaning lies in the kind, not in a
        // stored value.
        EXPECT_TRUE(tokens[0].value().isNull());
    }
}

TEST(KeywordTable, BuiltInNamesWithoutAKeywordAreBuiltinTypes) {
    // Indexes 0 to 7, "value" to "map", are keywords with kinds 4 to 11. The first name without a
    // keyword is "button" at index 8, so the start must move if the leading group changes size.
    for (std::size_t i = 8; i < standardTypes.size(); ++i) {
        const auto tokens = lex(standardTypes[i]).tokens;
        EXPECT_EQ(tokens[0].type, BUILTIN_TYPE) << standardTypes[i];
        EXPECT_EQ(tokens[0].text(), standardTypes[i]);
    }
}

// Each word is a near miss: another case, a character added in front or behind, or, with "tex",
// one character short of "text". A lookup by prefix or without regard to case would turn some of
// them into keywords or built-in types.
TEST(KeywordTable, LookupIsCaseSensitiveAndWholeWord) {
    for (const char* word :
         {"Kelvo", "IF", "Button", "Type", "ifx", "_if", "if2", "buttons", "typenames", "tex"}) {
        const auto tokens = lex(word).tokens;
        EXPECT_EQ(tokens[0].type, IDENTIFIER) << word;
        EXPECT_EQ(tokens[0].text(), word);
    }
}

} // namespace
