// String and character literals: escapes, values, and the messages for malformed ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lex_helpers.hpp"

using namespace Kelvo6;
using lexer_test::kindsOf;
using lexer_test::lex;

namespace {

// Feeds string and character literals to the lexer through lex() and checks the tokens together
// with what was printed while scanning. One table each covers well-formed strings, malformed
// literals and character codes; a parameterised test runs once per row, and the row's name becomes
// the test's name. Malformed literals print a message, or in some rows nothing, and still give a
// token, so these tests compare printed text instead of expecting exceptions. The single tests
// after the tables pin down where a literal ends and which line and column its neighbours get.
struct StringCase {
    const char* name;
    std::string source; // one string literal, possibly followed by more tokens
    std::string text;   // the processed text of the first token
};

// Carries no state of its own; the class exists so that rows of StringCase can be bound to the
// test below.
class LexerString : public ::testing::TestWithParam<StringCase> {};

// Both the token's text and its value must hold the processed characters, without the quotes and
// with the escapes already replaced. Empty output shows that the lexer had nothing to complain
// about.
TEST_P(LexerString, ProcessesEscapes) {
    const auto result = lex(GetParam().source);
    // END_OF_FILE is a token too, so even a lone literal gives two. The check is "at least"
    // because a row may have more tokens after the string, and it stops the test before tokens[0]
    // is read from a short list.
    ASSERT_GE(result.tokens.size(), 2u);
    const Token& token = result.tokens[0];
    EXPECT_EQ(token.type, STRING_LITERAL);
    EXPECT_EQ(token.text(), GetParam().text);
    EXPECT_TRUE(token.value().isString());
    EXPECT_EQ(token.value().stringVal, GetParam().text);
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, LexerString,
    ::testing::Values(StringCase{"plain", "\"hello world\"", "hello world"},
                      StringCase{"empty", "\"\"", ""},
                      StringCase{"newlineTabReturn", R"("a\nb\tc\rd")", "a\nb\tc\rd"},
                      StringCase{"escapedQuoteDoesNotEnd", R"("say \"hi\" now")", "say \"hi\" now"},
                      StringCase{"escapedSingleQuote", R"("it\'s")", "it's"},
                      StringCase{"doubleBackslash", R"("a\\b")", "a\\b"},
                      StringCase{"otherEscapeDropsBackslash", R"("\q\0\$")", "q0$"},
                      StringCase{"escapedLineFeed", "\"a\\\nb\"", "a\nb"},
                      StringCase{"spansLines", "\"line1\nline2\"", "line1\nline2"},
                      StringCase{"singleQuoteInside", "\"'\"", "'"},
                      StringCase{"utf8PassesThrough", "\"\xC3\xA9\xE2\x82\xAC\"",
                                 "\xC3\xA9\xE2\x82\xAC"},
                      StringCase{"uOneByte", R"("\u0041")", "A"},
                      StringCase{"uTwoBytes", R"("\u00e9")", "\xC3\xA9"},
                      StringCase{"uTwoBytesTop", R"("\u07FF")", "\xDF\xBF"},
                      StringCase{"uThreeBytes", R"("\u0800")", "\xE0\xA0\x80"},
                      StringCase{"uThreeBytesTop", R"("\uffff")", "\xEF\xBF\xBF"},
                      StringCase{"uSurrogateUnchecked", R"("\uD800")", "\xED\xA0\x80"},
                      StringCase{"uNul", R"("\u0000x")", std::string("\0x", 2)},
                      StringCase{"uOnlyFourDigitsTaken", R"("\u00e9ab")",
                                 "\xC3\xA9"
                                 "ab"},
                      StringCase{"uTwoDigitsKeptAsWritten", R"("\u12")", "\\u12"},
                      StringCase{"uNoDigits", R"("\uzz")", "\\uzz"},
                      StringCase{"uThreeDigitsThenNonHex", R"("\u0e9g")", "\\u0e9g"}),
    [](const ::testing::TestParamInfo<StringCase>& info) { return info.param.name; });

// The quote after the two digits must close the string and not be swallowed while looking for four
// digits. If it were swallowed, x would become part of the literal and the IDENTIFIER would be
// missing.
TEST(LexerString, ShortUEscapeEndsAtTheQuote) {
    const auto tokens = lex(R"("\u12" x)").tokens;
    EXPECT_EQ(kindsOf(tokens), (std::vector<int>{STRING_LITERAL, IDENTIFIER, END_OF_FILE}));
    EXPECT_EQ(tokens[0].text(), "\\u12");
}

TEST(LexerString, PositionIsTheOpeningQuote) {
    const auto tokens = lex("x  \"a\nb\" y").tokens;
    EXPECT_EQ(tokens[1].line, 1);
    EXPECT_EQ(tokens[1].column(), 4);
    EXPECT_EQ(tokens[2].line, 2);
    EXPECT_EQ(tokens[2].column(), 4);
}

// The kinds and lexemes run in parallel and both include END_OF_FILE, whose lexeme is empty. The
// output is compared exactly, so a row with two messages lists both in the order they are printed.
struct MalformedCase {
    const char* name;
    std::string source;
    std::vector<int> kinds;
    std::vector<std::string> lexemes;
    std::string output;
};

// Shared by the string rows and the character rows below, since both need the same three
// comparisons.
class LexerMalformed : public ::testing::TestWithParam<MalformedCase> {};

// A malformed literal does not stop the scan: lex() returns normally and the tokens after the
// literal are compared as well.
TEST_P(LexerMalformed, ReportsAndGoesOn) {
    const auto result = lex(GetParam().source);
    EXPECT_EQ(kindsOf(result.tokens), GetParam().kinds);
    EXPECT_EQ(lexer_test::lexemesOf(result.tokens), GetParam().lexemes);
    EXPECT_EQ(result.output, GetParam().output);
}

// The message names the opening quote, and the text read up to the end is kept, line feeds
// included. A bare NUL ends a string early: in the seven bytes of nulStopsTheString it becomes
// UNKNOWN, cd is an ordinary word, and the last quote at column 7 opens a second unterminated
// string. A NUL after a backslash is taken into the text instead, and no message follows. Sources
// and lexemes with a NUL are built with an explicit length so that they are not cut short.
INSTANTIATE_TEST_SUITE_P(
    Strings, LexerMalformed,
    ::testing::Values(MalformedCase{"unterminated",
                                    "x = \"abc\ndef",
                                    {IDENTIFIER, ASSIGN, STRING_LITERAL, END_OF_FILE},
                                    {"x", "=", "abc\ndef", ""},
                                    "Error: Unterminated string literal at line 1, col 5\n"},
                      MalformedCase{"loneQuoteAtEnd",
                                    "a\n  \"",
                                    {IDENTIFIER, STRING_LITERAL, END_OF_FILE},
                                    {"a", "", ""},
                                    "Error: Unterminated string literal at line 2, col 3\n"},
                      MalformedCase{"backslashAtEnd",
                                    "\"ab\\",
                                    {STRING_LITERAL, END_OF_FILE},
                                    {std::string("ab\0", 3), ""},
                                    "Error: Unterminated string literal at line 1, col 1\n"},
                      MalformedCase{"uEscapeAtEnd",
                                    "\"\\u4",
                                    {STRING_LITERAL, END_OF_FILE},
                                    {"\\u4", ""},
                                    "Error: Unterminated string literal at line 1, col 1\n"},
                      MalformedCase{
                          "nulStopsTheString",
                          std::string("\"ab\0cd\"", 7),
                          {STRING_LITERAL, UNKNOWN, IDENTIFIER, STRING_LITERAL, END_OF_FILE},
                          {"ab", std::string(1, '\0'), "cd", "", ""},
                          "Error: Unterminated string literal at line 1, col 1\n"
                          "Error: Unterminated string literal at line 1, col 7\n"},
                      MalformedCase{"escapedNulIsKept",
                                    std::string("\"a\\\0b\"", 6),
                                    {STRING_LITERAL, END_OF_FILE},
                                    {std::string("a\0b", 3), ""},
                                    ""}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// After one character the literal ends even if no quote follows, and scanning resumes at the next
// byte. In 'ab' the a is the literal, b becomes a word, and the final quote at column 4 starts
// another literal with nothing in it. The missing-quote message gives only a line, while the
// unterminated one gives a column too. When the source ends, or a NUL comes, right after the
// character, nothing is printed.
INSTANTIATE_TEST_SUITE_P(
    Chars, LexerMalformed,
    ::testing::Values(MalformedCase{"loneQuoteAtEnd",
                                    "x '",
                                    {IDENTIFIER, CHAR_LITERAL, END_OF_FILE},
                                    {"x", "", ""},
                                    "Error: Unterminated character literal at line 1, col 3\n"},
                      MalformedCase{"quoteThenNul",
                                    std::string("'\0'", 3),
                                    {CHAR_LITERAL, UNKNOWN, CHAR_LITERAL, END_OF_FILE},
                                    {"", std::string(1, '\0'), "", ""},
                                    "Error: Unterminated character literal at line 1, col 1\n"
                                    "Error: Unterminated character literal at line 1, col 3\n"},
                      MalformedCase{"missingClosingQuote",
                                    "\n'ab'",
                                    {CHAR_LITERAL, IDENTIFIER, CHAR_LITERAL, END_OF_FILE},
                                    {"a", "b", "", ""},
                                    "Error: Missing closing quote in char literal at line 2\n"
                                    "Error: Unterminated character literal at line 2, col 4\n"},
                      MalformedCase{"escapeWithoutClosingQuote",
                                    "'\\n x",
                                    {CHAR_LITERAL, IDENTIFIER, END_OF_FILE},
                                    {"\n", "x", ""},
                                    "Error: Missing closing quote in char literal at line 1\n"},
                      MalformedCase{
                          "characterAtTheEnd", "'a", {CHAR_LITERAL, END_OF_FILE}, {"a", ""}, ""},
                      MalformedCase{"characterThenNul",
                                    std::string("'a\0", 3),
                                    {CHAR_LITERAL, UNKNOWN, END_OF_FILE},
                                    {"a", std::string(1, '\0'), ""},
                                    ""},
                      MalformedCase{"backslashAtTheEnd",
                                    "'\\",
                                    {CHAR_LITERAL, END_OF_FILE},
                                    {std::string(1, '\0'), ""},
                                    ""}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The source must be exactly one literal, because the test requires two tokens including
// END_OF_FILE. The code is a signed value, so bytes from 0x80 up are negative.
struct CharCase {
    const char* name;
    std::string source;
    int code;
};

// Binds the rows of CharCase to the test below and holds no state.
class LexerChar : public ::testing::TestWithParam<CharCase> {};

// A character literal has two forms at once: its text is the single byte, its value is an integer.
TEST_P(LexerChar, GivesTheCharacterCode) {
    const auto result = lex(GetParam().source);
    ASSERT_EQ(result.tokens.size(), 2u);
    const Token& token = result.tokens[0];
    EXPECT_EQ(token.type, CHAR_LITERAL);
    // Narrowing the code gives back the original byte: -23 becomes 0xE9, since 233 - 256 = -23.
    EXPECT_EQ(token.text(), std::string(1, static_cast<char>(GetParam().code)));
    EXPECT_TRUE(token.value().isInt());
    EXPECT_EQ(token.value().intVal, GetParam().code);
    EXPECT_EQ(result.output, "");
}

// As in strings, an unlisted escape stands for the character itself, so '\0' is 48, the digit, and
// not 0. Two quotes in a row are no empty literal: the second one is taken as the character, code
// 39.
INSTANTIATE_TEST_SUITE_P(
    Codes, LexerChar,
    ::testing::Values(
        CharCase{"letter", "'a'", 97}, CharCase{"space", "' '", 32},
        CharCase{"doubleQuote", "'\"'", 34}, CharCase{"escapedN", R"('\n')", 10},
        CharCase{"escapedR", R"('\r')", 13}, CharCase{"escapedT", R"('\t')", 9},
        CharCase{"escapedQuote", R"('\'')", 39}, CharCase{"escapedBackslash", R"('\\')", 92},
        CharCase{"escapedDoubleQuote", R"('\"')", 34}, CharCase{"otherEscape", R"('\q')", 'q'},
        CharCase{"escapedZeroDigit", R"('\0')", '0'}, CharCase{"escapedLineFeed", "'\\\n'", 10},
        CharCase{"twoQuotesInARow", "''", 39}, CharCase{"highByteIsSigned", "'\xE9'", -23},
        CharCase{"byte80", "'\x80'", -128}),
    [](const ::testing::TestParamInfo<CharCase>& info) { return info.param.name; });

// With the second quote taken as the character, the literal is already complete. The x must
// therefore come out as a word of its own.
TEST(LexerChar, TwoQuotesEndTheLiteralWithoutAThirdQuote) {
    const auto result = lex("'' x").tokens;
    EXPECT_EQ(kindsOf(result), (std::vector<int>{CHAR_LITERAL, IDENTIFIER, END_OF_FILE}));
}

TEST(LexerChar, EscapedLineFeedCountsAsANewLine) {
    const auto tokens = lex("'\\\n' y").tokens;
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].line, 2);
    EXPECT_EQ(tokens[1].column(), 3);
}

TEST(LexerChar, MissingQuoteNamesTheLineOfTheOpeningQuote) {
    const auto result = lex("a\n\n  'xy");
    EXPECT_EQ(result.output, "Error: Missing closing quote in char literal at line 3\n");
    EXPECT_EQ(result.tokens[1].line, 3);
    EXPECT_EQ(result.tokens[1].column(), 3);
}

} // namespace
