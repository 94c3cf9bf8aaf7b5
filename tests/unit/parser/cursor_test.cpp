// The token cursor at the edges of the token vector.

#include <gtest/gtest.h>

#include <vector>

#include "parser/parser.hpp"

namespace Kelvo6 {
namespace {

// Drives the parser's cursor directly over token vectors built by hand, with no lexer involved.
// The cases cover an empty vector, a step onto the closing END_OF_FILE token, and a match and a
// consume that meet the wrong type.
TEST(Cursor, PeekPastTheEndYieldsEndOfFileOnLineZero) {
    const TokenList tokens;
    Parser parser(tokens);
    EXPECT_EQ(parser.peek().type, END_OF_FILE);
    EXPECT_EQ(parser.peek().line, 0);
    EXPECT_EQ(parser.peekNext().type, END_OF_FILE);
    EXPECT_TRUE(parser.isAtEnd());
    EXPECT_EQ(parser.advance().type, END_OF_FILE);
}

TEST(Cursor, AdvanceStopsAtEndOfFileAndReturnsTheLastConsumedToken) {
    const TokenList tokens(
        std::vector<Token>{Token(IDENTIFIER, "a", 1, 1), Token(END_OF_FILE, "", 2, 1)});
    Parser parser(tokens);
    EXPECT_EQ(parser.peekNext().type, END_OF_FILE);
    EXPECT_EQ(&parser.advance(), &tokens[0]); // handed out in place, not copied
    EXPECT_TRUE(parser.isAtEnd());
    EXPECT_EQ(parser.peekNext().line, 0); // one past the vector's end
    // At the end, advance no longer moves; it returns the token before the cursor again, so the
    // current token stays tokens[1].
    EXPECT_EQ(&parser.advance(), &tokens[0]);
    EXPECT_EQ(&parser.peek(), &tokens[1]);
}

TEST(Cursor, MatchAndConsume) {
    const TokenList tokens(
        std::vector<Token>{Token(LPAREN, "(", 3, 1), Token(END_OF_FILE, "", 3, 2)});
    Parser parser(tokens);
    // A failed match must consume nothing, or the LPAREN match after it would fail.
    EXPECT_FALSE(parser.match(RPAREN));
    EXPECT_TRUE(parser.match(LPAREN));
    testing::internal::CaptureStdout();
    try {
        parser.consume(RPAREN, "Expected ')'");
        ADD_FAILURE() << "consume did not raise";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Expected ')' at line 3");
    }
    // The numbers are token type values, here RPAREN and END_OF_FILE, so renumbering the types
    // changes this text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[PARSER ERROR] Expected 72, got 78 at line 3: Expected ')'\n");
}

} // namespace
} // namespace Kelvo6
