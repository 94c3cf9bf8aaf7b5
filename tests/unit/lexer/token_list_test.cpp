// Token texts are views: into the source, into the token list's store of unescaped string texts,
// or into a fixed table of single bytes. These cases check that every text stays in place when
// the lexer is gone and the list has been moved, that unescaped texts spread over many store
// blocks keep their bytes, and that values are decoded from texts that end at the end of the
// source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lex_helpers.hpp"

namespace {

using namespace Kelvo6;
using lexer_test::lex;

TEST(TokenList, TextsOutliveTheLexerAndSurviveMoves) {
    TokenList moved;
    {
        // Short enough for the string's own inline buffer: the list must keep it elsewhere.
        Lexer lexer{std::string("a \"b\" \"c\\td\" 'e'")};
        TokenList first = lexer.tokenize();
        TokenList second(std::move(first));
        moved = std::move(second);
    }
    ASSERT_EQ(moved.size(), 5u);
    EXPECT_EQ(moved[0].text(), "a");
    EXPECT_EQ(moved[1].text(), "b");
    EXPECT_EQ(moved[2].text(), "c\td");
    EXPECT_EQ(moved[3].text(), "e");
    EXPECT_EQ(moved[3].value().intVal, 'e');
}

TEST(TokenList, UnescapedTextsAcrossManyBlocksKeepTheirBytes) {
    std::string source;
    const int count = 4000;
    for (int i = 0; i < count; ++i)
        source += "\"\\t" + std::to_string(i) + std::string(40, 'x') + "\" ";
    const std::string longText(200000, 'y');
    source += "\"\\n" + longText + "\"";
    const auto lexed = lex(source);
    ASSERT_EQ(lexed.tokens.size(), static_cast<std::size_t>(count) + 2);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(lexed.tokens[i].text(), "\t" + std::to_string(i) + std::string(40, 'x')) << i;
    EXPECT_EQ(lexed.tokens[count].text(), "\n" + longText);
}

struct EndCase {
    const char* name;
    std::string source;
    TokenType type;
    std::string text;
};

class TokenAtTheEnd : public ::testing::TestWithParam<EndCase> {};

// The last token of the source, with nothing after it: its text stops at the end.
TEST_P(TokenAtTheEnd, KeepsItsTextAndValue) {
    const auto lexed = lex(GetParam().source);
    ASSERT_EQ(lexed.tokens.size(), 2u);
    const Token& token = lexed.tokens[0];
    EXPECT_EQ(token.type, GetParam().type);
    EXPECT_EQ(token.text(), GetParam().text);
    EXPECT_EQ(lexed.tokens[1].type, END_OF_FILE);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TokenAtTheEnd,
    ::testing::Values(EndCase{"identifier", "name", IDENTIFIER, "name"},
                      EndCase{"keyword", "while", KW_WHILE, "while"},
                      EndCase{"integer", "2147483647", INT_LITERAL, "2147483647"},
                      EndCase{"floating", "0.25", FLOAT_LITERAL, "0.25"},
                      EndCase{"colour", "#a0B1", COLOR_LITERAL, "#a0B1"},
                      EndCase{"operator", ">=", GE, ">="},
                      EndCase{"lastByteHigh", "\xFF", UNKNOWN, "\xFF"},
                      EndCase{"unterminatedString", "\"abc", STRING_LITERAL, "abc"},
                      EndCase{"unterminatedEscapedString", "\"a\\tb", STRING_LITERAL, "a\tb"},
                      EndCase{"backslashLast", "\"a\\", STRING_LITERAL, std::string("a\0", 2)},
                      EndCase{"charBackslashLast", "'\\", CHAR_LITERAL, std::string(1, '\0')},
                      EndCase{"charWithoutClosingQuote", "'q", CHAR_LITERAL, "q"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(TokenValues, AreDecodedFromTheTextAlone) {
    // The lexer stops a number before a letter; decoding must not read on into "e3".
    const auto lexed = lex("2.5e3 0007 '\\n' 1.0");
    ASSERT_EQ(lexed.tokens.size(), 6u);
    EXPECT_DOUBLE_EQ(lexed.tokens[0].value().floatVal, 2.5);
    EXPECT_EQ(lexed.tokens[1].text(), "e3");
    EXPECT_EQ(lexed.tokens[2].value().intVal, 7);
    EXPECT_EQ(lexed.tokens[3].value().intVal, '\n');
    EXPECT_DOUBLE_EQ(lexed.tokens[4].value().floatVal, 1.0);
    EXPECT_TRUE(lexed.tokens[4].value().isFloat());
}

TEST(TokenValues, HighCharacterIsNegativeAsASignedByte) {
    const auto lexed = lex("'\xE9'");
    EXPECT_EQ(lexed.tokens[0].value().intVal, static_cast<int>(static_cast<signed char>('\xE9')));
}

} // namespace
