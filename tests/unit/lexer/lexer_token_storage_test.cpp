// The lexer reserves its token vector from the source size and scans each token in place at the
// end of the vector. These cases produce more tokens than the reservation holds (one token per
// byte, one token per byte over many lines) and mix every token kind, so that growing the
// vector mid-scan or filling a token in place cannot lose a kind, a lexeme or a position.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lex_helpers.hpp"

namespace {

using namespace Kelvo6;
using lexer_test::lex;

TEST(LexerTokenStorage, OneTokenPerByteOutgrowsTheReservation) {
    const int count = 30000;
    const auto lexed = lex(std::string(count, '('));
    ASSERT_EQ(lexed.tokens.size(), static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const Token& token = lexed.tokens[i];
        ASSERT_EQ(token.type, LPAREN) << i;
        ASSERT_EQ(token.text(), "(") << i;
        ASSERT_EQ(token.line, 1) << i;
        ASSERT_EQ(token.column(), i + 1) << i;
    }
    EXPECT_EQ(lexed.tokens.back().type, END_OF_FILE);
    EXPECT_EQ(lexed.tokens.back().column(), count + 1);
}

TEST(LexerTokenStorage, TokensOnManyLinesKeepTheirLines) {
    std::string source;
    const int lines = 20000;
    for (int i = 0; i < lines; ++i)
        source += "x\n";
    const auto lexed = lex(source);
    ASSERT_EQ(lexed.tokens.size(), static_cast<std::size_t>(lines) + 1);
    for (int i = 0; i < lines; ++i) {
        ASSERT_EQ(lexed.tokens[i].type, IDENTIFIER) << i;
        ASSERT_EQ(lexed.tokens[i].line, i + 1) << i;
        ASSERT_EQ(lexed.tokens[i].column(), 1) << i;
    }
    EXPECT_EQ(lexed.tokens.back().line, lines + 1);
}

// A large source that outgrows the reservation: no token is lost or doubled at the growth.
TEST(LexerTokenStorage, LargeSourceKeepsEveryTokenAcrossGrowth) {
    const int lines = 2400000; // 4.8 MB, two bytes per token
    std::string source;
    source.reserve(static_cast<std::size_t>(lines) * 2);
    for (int i = 0; i < lines; ++i)
        source += i % 2 ? "x\n" : "(\n";
    const auto lexed = lex(source);
    ASSERT_EQ(lexed.tokens.size(), static_cast<std::size_t>(lines) + 1);
    for (int i = 0; i < lines; ++i) {
        const Token& token = lexed.tokens[i];
        ASSERT_EQ(token.type, i % 2 ? IDENTIFIER : LPAREN) << i;
        ASSERT_EQ(token.line, i + 1) << i;
    }
    EXPECT_EQ(lexed.tokens.back().type, END_OF_FILE);
}

// Every reader once, repeated past the reservation: each token keeps its own kind, lexeme,
// value and position.
TEST(LexerTokenStorage, EveryKindFilledInPlace) {
    const std::string unit = "if x1 12 3.5 \"s\\n\" 'c' #FF00AA == ; @\n";
    const int repeats = 2000;
    std::string source;
    for (int i = 0; i < repeats; ++i)
        source += unit;
    const auto lexed = lex(source);
    const int perUnit = 10;
    ASSERT_EQ(lexed.tokens.size(), static_cast<std::size_t>(repeats * perUnit) + 1);
    for (int i = 0; i < repeats; ++i) {
        // The tokens of one unit, read through the list (its chunks need not be contiguous).
        const auto t = [&](std::size_t k) -> const Token& {
            return lexed.tokens[static_cast<std::size_t>(i) * perUnit + k];
        };
        const int line = i + 1;
        EXPECT_EQ(t(0).type, KW_IF);
        EXPECT_EQ(t(0).text(), "if");
        EXPECT_TRUE(t(0).value().isNull());
        EXPECT_EQ(t(1).type, IDENTIFIER);
        EXPECT_EQ(t(1).text(), "x1");
        EXPECT_EQ(t(1).column(), 4);
        EXPECT_EQ(t(2).type, INT_LITERAL);
        EXPECT_EQ(t(2).value().intVal, 12);
        EXPECT_EQ(t(3).type, FLOAT_LITERAL);
        EXPECT_EQ(t(3).text(), "3.5");
        EXPECT_DOUBLE_EQ(t(3).value().floatVal, 3.5);
        EXPECT_EQ(t(4).type, STRING_LITERAL);
        EXPECT_EQ(t(4).text(), "s\n");
        EXPECT_EQ(t(4).value().stringVal, "s\n");
        EXPECT_EQ(t(5).type, CHAR_LITERAL);
        EXPECT_EQ(t(5).text(), "c");
        EXPECT_EQ(t(5).value().intVal, 'c');
        EXPECT_EQ(t(6).type, COLOR_LITERAL);
        EXPECT_EQ(t(6).text(), "#FF00AA");
        EXPECT_EQ(t(6).value().stringVal, "#FF00AA");
        EXPECT_EQ(t(7).type, EQ);
        EXPECT_EQ(t(7).text(), "==");
        EXPECT_EQ(t(8).type, SEMICOLON);
        EXPECT_EQ(t(9).type, UNKNOWN);
        EXPECT_EQ(t(9).text(), "@");
        EXPECT_EQ(t(9).column(), 37);
        for (int k = 0; k < perUnit; ++k)
            ASSERT_EQ(t(static_cast<std::size_t>(k)).line, line) << i << " " << k;
    }
}


// A token keeps its column and text length in short fields up to a limit and in a record of
// its own past it; either way, on both sides of the limit, it keeps its kind, text and place.
TEST(LexerTokenStorage, LongTextsAndFarColumnsAroundTheShortLimit) {
    for (std::size_t indent : {4092u, 4093u, 4094u, 4095u}) {
        for (std::size_t length : {4093u, 4094u, 4095u, 4096u}) {
            const std::string word(length, 'a');
            const struct {
                std::string source;
                TokenType kind;
                std::string text;
            } cases[] = {
                {word, IDENTIFIER, word},
                {"\"" + word + "\"", STRING_LITERAL, word},
                {"\"\\n" + word + "\"", STRING_LITERAL, "\n" + word},
                {std::string(length, '0'), INT_LITERAL, std::string(length, '0')},
                {"#" + word, COLOR_LITERAL, "#" + word},
            };
            for (const auto& c : cases) {
                const auto lexed = lex(std::string(indent, ' ') + c.source + " ;");
                const std::string where = std::to_string(indent) + " " + std::to_string(length);
                ASSERT_EQ(lexed.tokens.size(), 3u) << where;
                EXPECT_EQ(lexed.tokens[0].type, c.kind) << where;
                EXPECT_EQ(lexed.tokens[0].text(), c.text) << where;
                EXPECT_EQ(lexed.tokens[0].line, 1) << where;
                EXPECT_EQ(lexed.tokens[0].column(), static_cast<int>(indent) + 1) << where;
                EXPECT_EQ(lexed.tokens[1].column(),
                          static_cast<int>(indent + c.source.size()) + 2)
                    << where;
            }
        }
    }
}

} // namespace
