// The brace table asked with a hint kept between the questions, in any order, answers as
// asked without one.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "lexer/lexer.hpp"
#include "parser/brace_matches.hpp"

namespace Kelvo6 {
namespace {

TEST(BraceMatches, HintedLookupAnswersAsThePlainOne) {
    const char* const SOURCES[] = {
        "",
        "{",
        "}",
        "a { b { } { { } } c } } { d",
        "{ { { { { { { { { } } } } } } } } } x { } y { { } } z { } {",
    };
    for (const char* source : SOURCES) {
        const TokenList tokens = Lexer(source).tokenize();
        const BraceMatches braces(tokens);
        const std::size_t count = tokens.size() + 2;
        // Forward, backward, and from hints left by far away questions.
        std::size_t forward = 0;
        std::size_t backward = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t plain = braces.closeOf(i);
            EXPECT_EQ(braces.closeOf(i, forward), plain) << source << " at " << i;
            const std::size_t j = count - 1 - i;
            EXPECT_EQ(braces.closeOf(j, backward), braces.closeOf(j)) << source << " at " << j;
            std::size_t past = SIZE_MAX;
            EXPECT_EQ(braces.closeOf(i, past), plain) << source << " at " << i;
        }
    }
}

// Read in pieces of one token and up on several threads, as read whole on one.
TEST(BraceMatches, PiecesOnThreadsMatchAsOneThread) {
    const char* const SOURCES[] = {
        "} } { { a { } } } } { { b",
        "{ { { { } } { } } { } } } { } } { { { {",
        "x } y } z { { } w",
    };
    for (const char* source : SOURCES) {
        const TokenList tokens = Lexer(source).tokenize();
        const BraceMatches whole(tokens);
        for (unsigned threads = 2; threads <= 6; ++threads) {
            for (std::size_t piece = 1; piece <= 3; ++piece) {
                const BraceMatches pieces(tokens, threads, piece);
                for (std::size_t i = 0; i <= tokens.size(); ++i)
                    EXPECT_EQ(pieces.closeOf(i), whole.closeOf(i))
                        << source << " at " << i << " on " << threads << " by " << piece;
            }
        }
    }
}

TEST(BraceMatches, ClosesNestedBracesAndLeavesUnclosedOnesOpen) {
    const TokenList tokens = Lexer("{ { } } { x").tokenize();
    const BraceMatches braces(tokens);
    EXPECT_EQ(braces.closeOf(0), 3u);
    EXPECT_EQ(braces.closeOf(1), 2u);
    EXPECT_EQ(braces.closeOf(2), BraceMatches::NONE);
    EXPECT_EQ(braces.closeOf(4), BraceMatches::NONE);
}

} // namespace
} // namespace Kelvo6
