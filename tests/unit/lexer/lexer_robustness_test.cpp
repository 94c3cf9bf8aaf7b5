// Arbitrary bytes and very large inputs: the lexer never reads past the end, always ends with
// exactly one END_OF_FILE token, and stays linear.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "lex_helpers.hpp"

using namespace Kelvo6;
using lexer_test::kindsOf;
using lexer_test::lex;
using lexer_test::Lexed;

namespace {

// Kept below INT_MAX, so the casts to int of lines and columns near 10485761 in the tests below
// lose nothing.
constexpr std::size_t TEN_MB = 10u * 1024u * 1024u;

// Works on any token list, so the tests on odd input share it. A failed ASSERT leaves this helper
// alone, not the calling test, but it does stop back() from being called on an empty list. The
// loop compares i + 1 with the size, so no unsigned subtraction can wrap.
void expectSingleEndOfFile(const TokenList& tokens) {
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().type, END_OF_FILE);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        EXPECT_NE(tokens[i].type, END_OF_FILE) << "token " << i;
}

TEST(LexerBytes, HighBytesAreUnknownTokensOneByOne) {
    // UTF-8 for "é" and a non-breaking space (C2 A0, A0 alone in Latin-1): neither letters,
    // digits nor blanks, whatever the signedness of char.
    const auto tokens = lex("a\xC3\xA9"
                            "b \xA0\x85"
                            "1")
                            .tokens;
    // The source is split into adjacent literals because a hex escape takes every hex digit after
    // it: \xA9 followed directly by b would be read as one longer escape.
    EXPECT_EQ(kindsOf(tokens), (std::vector<int>{IDENTIFIER, UNKNOWN, UNKNOWN, IDENTIFIER, UNKNOWN,
                                                 UNKNOWN, INT_LITERAL, END_OF_FILE}));
    EXPECT_EQ(tokens[1].text(), "\xC3");
    EXPECT_EQ(tokens[2].text(), "\xA9");
    // Columns count bytes, not characters: a is at 1, \xC3 at 2 and \xA9 at 3.
    EXPECT_EQ(tokens[2].column(), 3);
    EXPECT_EQ(tokens[3].text(), "b");
    EXPECT_EQ(tokens[4].text(), "\xA0");
    EXPECT_EQ(tokens[5].text(), "\x85");
}

TEST(LexerBytes, EveryByteValueOutsideLiteralsIsHandled) {
    // The counter is an int, since an 8-bit one would wrap before it reached 256 and the loop
    // would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string source(1, static_cast<char>(byte));
        const auto result = lex(source);
        expectSingleEndOfFile(result.tokens);
        // Below 0x80 the number of tokens depends on the byte, as a blank gives none besides the
        // end, so the exact result is checked for the high bytes alone.
        if (byte >= 0x80) {
            ASSERT_EQ(result.tokens.size(), 2u) << byte;
            EXPECT_EQ(result.tokens[0].type, UNKNOWN) << byte;
            EXPECT_EQ(result.tokens[0].text(), source);
        }
    }
}

TEST(LexerBytes, NulOutsideLiteralsIsAnUnknownToken) {
    // The explicit length is needed because a string built from the pointer alone would stop at
    // the NUL.
    const auto tokens = lex(std::string("a\0b", 3)).tokens;
    EXPECT_EQ(kindsOf(tokens), (std::vector<int>{IDENTIFIER, UNKNOWN, IDENTIFIER, END_OF_FILE}));
    EXPECT_EQ(tokens[1].text(), std::string(1, '\0'));
    EXPECT_EQ(tokens[2].column(), 3);
}

TEST(LexerBytes, NulEndsALineComment) {
    const auto tokens = lex(std::string("// a\0b", 6)).tokens;
    // The NUL is not swallowed with the comment: it comes out as UNKNOWN, and b is scanned as
    // ordinary source.
    EXPECT_EQ(kindsOf(tokens), (std::vector<int>{UNKNOWN, IDENTIFIER, END_OF_FILE}));
}

TEST(LexerBytes, NulStopsABlockCommentAndIsTakenAsItsCloser) {
    // The NUL and the byte after it close the comment; scanning resumes after them.
    const auto tokens = lex(std::string("/* a\0xb */", 10)).tokens;
    // The NUL is byte 5 and x, taken with it, is byte 6, so b is the first token, at column 7. The
    // real closer then falls outside any comment and splits into STAR and SLASH.
    EXPECT_EQ(kindsOf(tokens), (std::vector<int>{IDENTIFIER, STAR, SLASH, END_OF_FILE}));
    EXPECT_EQ(tokens[0].text(), "b");
    EXPECT_EQ(tokens[0].column(), 7);
}

TEST(LexerBytes, HighBytesInsideLiteralsAndCommentsPassThrough) {
    const auto result = lex("// \xFF\xFE\n/* \x80 */ \"\xF0\x9F\x98\x80\" '\xC3'");
    EXPECT_EQ(kindsOf(result.tokens),
              (std::vector<int>{STRING_LITERAL, CHAR_LITERAL, END_OF_FILE}));
    EXPECT_EQ(result.tokens[0].text(), "\xF0\x9F\x98\x80");
    EXPECT_EQ(result.output, "");
}

TEST(LexerBytes, LoneEscapeAndQuoteBytesAtTheEnd) {
    // Each source stops where a scanner would want to look at the next byte: after an opener, an
    // escape or an unclosed literal. Messages are not compared, but a LexError would fail the
    // test.
    for (const char* source : {"\\", "\"", "'", "#", "/", "'\\", "\"\\", "/*", "//", "'x\\"}) {
        const auto result = lex(source);
        expectSingleEndOfFile(result.tokens);
    }
}

// Deterministic pseudo-random byte soup; under the sanitizers this catches any read past
// the end of the text.
TEST(LexerBytes, RandomInputsAlwaysEndWithOneEndOfFile) {
    // The fixed seed makes a failing round come back on each run.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top byte is used, giving 0 to 255, because the low bits of a generator modulo 2^32
        // repeat after short periods.
        return state >> 24;
    };
    // Favour the bytes that start or end literals and comments.
    static const char bytes[] = "\"'\\/*#.0123456789abu\n\0\xC3\xFF";
    // The size is passed so that the NUL inside the array does not cut the string short; the
    // subtraction drops the terminator that the compiler adds.
    const std::string interesting(bytes, sizeof bytes - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        // Lengths run from 0 to 23, so empty sources are tried too, and a run of digits can still
        // exceed the range of int.
        const std::size_t length = next() % 24;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint32_t pick = next();
            source +=
                (pick & 1) ? interesting[pick % interesting.size()] : static_cast<char>(next());
        }
        try {
            expectSingleEndOfFile(lex(source).tokens);
        } catch (const LexError&) {
            // A long digit run may be out of range; that is reported, not a crash.
        }
    }
}

// Each input is a single 10 MB token; the whole test stays well under a second per case.
class LexerHugeToken : public ::testing::Test {
protected:
    // Scans the source under a time limit and hands the tokens on for checking. EXPECT rather than
    // ASSERT is required here, since a fatal assertion cannot be used in a function that returns a
    // value.
    static Lexed lexTimed(const std::string& source) {
        const auto start = std::chrono::steady_clock::now();
        Lexed result = lex(source);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // The cast cuts to whole seconds: 4.9 s counts as 4 and passes, 5.0 s fails. Work that
        // grew with the square of the length would need about 10^14 steps and miss the limit.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 5);
        return result;
    }
};

TEST_F(LexerHugeToken, Identifier) {
    const auto result = lexTimed(std::string(TEN_MB, 'a'));
    ASSERT_EQ(result.tokens.size(), 2u);
    EXPECT_EQ(result.tokens[0].type, IDENTIFIER);
    EXPECT_EQ(result.tokens[0].text().size(), TEN_MB);
    EXPECT_EQ(result.tokens[1].column(), static_cast<int>(TEN_MB) + 1);
}

TEST_F(LexerHugeToken, StringLiteral) {
    std::string source = "\"" + std::string(TEN_MB, 'x') + "\"";
    const auto result = lexTimed(source);
    ASSERT_EQ(result.tokens.size(), 2u);
    EXPECT_EQ(result.tokens[0].text().size(), TEN_MB);
    // Both the lexeme and the value leave out the quotes.
    EXPECT_EQ(result.tokens[0].value().stringVal.size(), TEN_MB);
}

TEST_F(LexerHugeToken, UnterminatedStringOfLines) {
    const auto result = lexTimed("\"" + std::string(TEN_MB, '\n'));
    ASSERT_EQ(result.tokens.size(), 2u);
    EXPECT_EQ(result.tokens[1].line, static_cast<int>(TEN_MB) + 1);
    EXPECT_EQ(result.output, "Error: Unterminated string literal at line 1, col 1\n");
}

TEST_F(LexerHugeToken, BlockComment) {
    // Each star might begin the closer, which would expose a scanner that backs up. The x shows
    // that scanning resumes right after the real closer.
    const auto result = lexTimed("/*" + std::string(TEN_MB, '*') + "*/x");
    EXPECT_EQ(kindsOf(result.tokens), (std::vector<int>{IDENTIFIER, END_OF_FILE}));
}

TEST_F(LexerHugeToken, ColourLiteral) {
    const auto result = lexTimed("#" + std::string(TEN_MB, 'f'));
    ASSERT_EQ(result.tokens.size(), 2u);
    // The extra byte is the #, which belongs to the lexeme.
    EXPECT_EQ(result.tokens[0].text().size(), TEN_MB + 1);
}

TEST_F(LexerHugeToken, IntegerOfLeadingZeros) {
    const auto result = lexTimed(std::string(TEN_MB, '0') + "7");
    ASSERT_EQ(result.tokens.size(), 2u);
    // Range is judged by value, not by the number of digits.
    EXPECT_EQ(result.tokens[0].value().intVal, 7);
}

TEST_F(LexerHugeToken, FloatingLiteral) {
    const auto result = lexTimed("1." + std::string(TEN_MB, '5'));
    ASSERT_EQ(result.tokens.size(), 2u);
    EXPECT_EQ(result.tokens[0].type, FLOAT_LITERAL);
    EXPECT_DOUBLE_EQ(result.tokens[0].value().floatVal, 1.5555555555555556);
}

TEST_F(LexerHugeToken, OutOfRangeIntegerStopsEarly) {
    // The clock is read here because lexTimed would be left by the exception before it could check
    // the time.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(lex(std::string(TEN_MB, '9')), LexError);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 5);
}

} // namespace
