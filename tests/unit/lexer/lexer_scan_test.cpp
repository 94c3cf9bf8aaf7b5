// Token kinds and lexemes of operators, words, numbers, colours and comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lex_helpers.hpp"

using namespace Kelvo6;
using lexer_test::kindsOf;
using lexer_test::lex;
using lexer_test::lexemesOf;

namespace {

// Checks how the lexer splits source text into tokens, which positions and values they get, and
// which literals it rejects. The first tests compare whole sequences of kinds and lexemes from
// tables, so a wrong split shows up even when the single tokens look plausible. Later ones look at
// line and column counting and at the value attached to each literal. There are two kinds of
// failure: an unterminated block comment is printed and the scan still returns its tokens, while a
// number out of range throws a LexError, which lex() passes on after ending its capture of the
// output.
struct SequenceCase {
    const char* name;
    std::string source;
    std::vector<int> kinds; // END_OF_FILE included
    std::vector<std::string> lexemes;
};

// Stateless; the three tables of operators, words and numbers, and colours and comments all run
// through the one test below.
class LexerSequence : public ::testing::TestWithParam<SequenceCase> {};

// The output must be empty for every row, including those with bytes the lexer does not know: such
// a byte becomes an UNKNOWN token without any message.
TEST_P(LexerSequence, GivesTheExpectedTokens) {
    const auto result = lex(GetParam().source);
    EXPECT_EQ(kindsOf(result.tokens), GetParam().kinds);
    EXPECT_EQ(lexemesOf(result.tokens), GetParam().lexemes);
    EXPECT_EQ(result.output, "");
}

// At each position the longest operator wins, and the scan goes on right after it. So --- is --
// then -, ... is .. then ., and x-->y reads as -- and > rather than - and ->. A blank between two
// bytes keeps them apart. Pairs that are no operator fall into single bytes, as => does into
// ASSIGN and GT, and a lone & or | is UNKNOWN because only the doubled forms exist.
INSTANTIATE_TEST_SUITE_P(
    Operators, LexerSequence,
    ::testing::Values(
        SequenceCase{"twoByteOperators",
                     "== != <= >= && || -> ..",
                     {EQ, NE, LE, GE, AND, OR, ARROW, DOTDOT, END_OF_FILE},
                     {"==", "!=", "<=", ">=", "&&", "||", "->", "..", ""}},
        SequenceCase{"oneByteOperators",
                     "= ! < > - . + * / % ? { } ( ) [ ] ; , :",
                     {ASSIGN, NOT,      LT,       GT,        MINUS,  DOT,    PLUS,
                      STAR,   SLASH,    PERCENT,  QUESTION,  LBRACE, RBRACE, LPAREN,
                      RPAREN, LBRACKET, RBRACKET, SEMICOLON, COMMA,  COLON,  END_OF_FILE},
                     {"=", "!", "<", ">", "-", ".", "+", "*", "/", "%", "?",
                      "{", "}", "(", ")", "[", "]", ";", ",", ":", ""}},
        SequenceCase{"compoundAssignments",
                     "+=-=*=/=%=",
                     {PLUS_ASSIGN, MINUS_ASSIGN, STAR_ASSIGN, SLASH_ASSIGN, PERCENT_ASSIGN,
                      END_OF_FILE},
                     {"+=", "-=", "*=", "/=", "%=", ""}},
        SequenceCase{"stepsTakeTwoBytes",
                     "x++ --y +++ ---",
                     {IDENTIFIER, INCREMENT, DECREMENT, IDENTIFIER, INCREMENT, PLUS, DECREMENT,
                      MINUS, END_OF_FILE},
                     {"x", "++", "--", "y", "++", "+", "--", "-", ""}},
        SequenceCase{"separatedBytesStayApart",
                     "+ = - - * = / = % =",
                     {PLUS, ASSIGN, MINUS, MINUS, STAR, ASSIGN, SLASH, ASSIGN, PERCENT, ASSIGN,
                      END_OF_FILE},
                     {"+", "=", "-", "-", "*", "=", "/", "=", "%", "=", ""}},
        SequenceCase{"loopKeywords",
                     "break continue breaks",
                     {KW_BREAK, KW_CONTINUE, IDENTIFIER, END_OF_FILE},
                     {"break", "continue", "breaks", ""}},
        SequenceCase{"tripleDotAndFatArrow",
                     "...=>::",
                     {DOTDOT, DOT, ASSIGN, GT, COLON, COLON, END_OF_FILE},
                     {"..", ".", "=", ">", ":", ":", ""}},
        SequenceCase{"tripleEquals", "===", {EQ, ASSIGN, END_OF_FILE}, {"==", "=", ""}},
        SequenceCase{
            "memberAccess", "a.b", {IDENTIFIER, DOT, IDENTIFIER, END_OF_FILE}, {"a", ".", "b", ""}},
        SequenceCase{"decrementThenGreater",
                     "x-->y",
                     {IDENTIFIER, DECREMENT, GT, IDENTIFIER, END_OF_FILE},
                     {"x", "--", ">", "y", ""}},
        SequenceCase{"minusThenArrow",
                     "x- ->y",
                     {IDENTIFIER, MINUS, ARROW, IDENTIFIER, END_OF_FILE},
                     {"x", "-", "->", "y", ""}},
        SequenceCase{"loneAmpersand",
                     "a&b",
                     {IDENTIFIER, UNKNOWN, IDENTIFIER, END_OF_FILE},
                     {"a", "&", "b", ""}},
        SequenceCase{
            "loneBar", "a|b", {IDENTIFIER, UNKNOWN, IDENTIFIER, END_OF_FILE}, {"a", "|", "b", ""}},
        SequenceCase{"otherBytesAreUnknown",
                     "@$`~^\\",
                     {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, END_OF_FILE},
                     {"@", "$", "`", "~", "^", "\\", ""}},
        SequenceCase{"slashAtTheEnd", "a /", {IDENTIFIER, SLASH, END_OF_FILE}, {"a", "/", ""}},
        SequenceCase{
            "division", "a/b", {IDENTIFIER, SLASH, IDENTIFIER, END_OF_FILE}, {"a", "/", "b", ""}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// A dot belongs to a number only if a digit follows and the number has no dot yet. That keeps
// 1..10 a range, leaves 7. as an integer and a DOT, and splits 1.2.3 into 1.2, a dot and 3. A
// number ends at the first letter without complaint, so 1e5 and 0x1F are each an integer followed
// by a word. A sign is a token of its own, so -5 has no negative literal in it.
INSTANTIATE_TEST_SUITE_P(
    WordsAndNumbers, LexerSequence,
    ::testing::Values(
        SequenceCase{"underscoreWords",
                     "_a1 b_2_ __",
                     {IDENTIFIER, IDENTIFIER, IDENTIFIER, END_OF_FILE},
                     {"_a1", "b_2_", "__", ""}},
        SequenceCase{
            "digitThenWord", "12ab", {INT_LITERAL, IDENTIFIER, END_OF_FILE}, {"12", "ab", ""}},
        SequenceCase{"inclusiveRange",
                     "1..10",
                     {INT_LITERAL, DOTDOT, INT_LITERAL, END_OF_FILE},
                     {"1", "..", "10", ""}},
        SequenceCase{"secondDotEndsTheNumber",
                     "1.2.3",
                     {FLOAT_LITERAL, DOT, INT_LITERAL, END_OF_FILE},
                     {"1.2", ".", "3", ""}},
        SequenceCase{"trailingDot", "7.", {INT_LITERAL, DOT, END_OF_FILE}, {"7", ".", ""}},
        SequenceCase{
            "dotThenWord", "3.x", {INT_LITERAL, DOT, IDENTIFIER, END_OF_FILE}, {"3", ".", "x", ""}},
        SequenceCase{"noLeadingDotNumber", ".5", {DOT, INT_LITERAL, END_OF_FILE}, {".", "5", ""}},
        SequenceCase{"signIsSeparate", "-5", {MINUS, INT_LITERAL, END_OF_FILE}, {"-", "5", ""}},
        SequenceCase{"noExponent", "1e5", {INT_LITERAL, IDENTIFIER, END_OF_FILE}, {"1", "e5", ""}},
        SequenceCase{"noHex", "0x1F", {INT_LITERAL, IDENTIFIER, END_OF_FILE}, {"0", "x1F", ""}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    ColoursAndComments, LexerSequence,
    ::testing::Values(
        SequenceCase{"sixDigitColour", "#1a2B3c", {COLOR_LITERAL, END_OF_FILE}, {"#1a2B3c", ""}},
        SequenceCase{"hashAlone", "#", {COLOR_LITERAL, END_OF_FILE}, {"#", ""}},
        SequenceCase{
            "hashThenWord", "#xyz", {COLOR_LITERAL, IDENTIFIER, END_OF_FILE}, {"#", "xyz", ""}},
        SequenceCase{"colourStopsAtNonHex",
                     "#abcdefg",
                     {COLOR_LITERAL, IDENTIFIER, END_OF_FILE},
                     {"#abcdef", "g", ""}},
        SequenceCase{"anyDigitCount",
                     "#12345678 #1",
                     {COLOR_LITERAL, COLOR_LITERAL, END_OF_FILE},
                     {"#12345678", "#1", ""}},
        SequenceCase{"emptySource", "", {END_OF_FILE}, {""}},
        SequenceCase{"blanksOnly", " \t\r\n\v\f ", {END_OF_FILE}, {""}},
        SequenceCase{"commentsOnly", "// line\n/* block\n */ // end", {END_OF_FILE}, {""}},
        SequenceCase{"lineCommentKeepsNextLine",
                     "a // b c\nd",
                     {IDENTIFIER, IDENTIFIER, END_OF_FILE},
                     {"a", "d", ""}},
        SequenceCase{"loneCarriageReturnEndsLineComment",
                     "a // b c\rd // e\r\nf",
                     {IDENTIFIER, IDENTIFIER, IDENTIFIER, END_OF_FILE},
                     {"a", "d", "f", ""}},
        SequenceCase{"blockCommentBetweenTokens",
                     "a/*x*/b",
                     {IDENTIFIER, IDENTIFIER, END_OF_FILE},
                     {"a", "b", ""}},
        SequenceCase{"blockCommentsDoNotNest",
                     "/* /* */ a */",
                     {IDENTIFIER, STAR, SLASH, END_OF_FILE},
                     {"a", "*", "/", ""}},
        SequenceCase{"starsInsideBlockComment", "/***/x", {IDENTIFIER, END_OF_FILE}, {"x", ""}},
        SequenceCase{"closedBlockComment", "a /* b */ c", {IDENTIFIER, IDENTIFIER, END_OF_FILE},
                     {"a", "c", ""}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// A block comment that never ends runs to the end of the text and is an error, named at its
// opener ("/*/" opens one without closing it).
TEST(LexerBlockComment, UnterminatedIsAnErrorAtItsOpener) {
    const struct {
        const char* source;
        std::vector<int> kinds;
        const char* output;
    } cases[] = {
        {"a /* b c", {IDENTIFIER, END_OF_FILE},
         "Error: Unterminated block comment at line 1, col 3\n"},
        {"/*/ a", {END_OF_FILE}, "Error: Unterminated block comment at line 1, col 1\n"},
        {"x\n  /* one\n two", {IDENTIFIER, END_OF_FILE},
         "Error: Unterminated block comment at line 2, col 3\n"},
    };
    for (const auto& c : cases) {
        // An unterminated comment does not throw: the tokens before it are kept, what follows the
        // opener yields none, and END_OF_FILE still closes the list.
        const auto result = lex(c.source);
        EXPECT_EQ(kindsOf(result.tokens), c.kinds) << c.source;
        EXPECT_EQ(result.output, c.output) << c.source;
    }
}

// Line feeds inside a comment and inside a string have to move the position on just as those
// between tokens do.
TEST(LexerPositions, TrackLinesAndColumns) {
    // A tab counts as one column, a carriage return is an ordinary byte, and the token after a
    // line feed starts at column 1.
    const auto tokens = lex("ab\tc\r\n  d\n\n/* x\ny */ e == \"s\nt\" f").tokens;
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 4},  {2, 3}, {5, 6},
                                                       {5, 8}, {5, 11}, {6, 4}, {6, 5}};
    // The loop indexes expected by the token's number, so a differing count has to end the test
    // here.
    ASSERT_EQ(tokens.size(), expected.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(tokens[i].line, expected[i].first) << "token " << i;
        EXPECT_EQ(tokens[i].column(), expected[i].second) << "token " << i;
    }
    EXPECT_EQ(tokens.back().type, END_OF_FILE);
}

// A carriage return inside a line comment has to end both the comment and the line, or e would
// vanish.
TEST(LexerPositions, LoneCarriageReturnEndsALine) {
    // Classic Mac line ends count like line feeds; a CR LF pair counts once.
    const auto tokens = lex("a\rbb c\r\r\nd // x\re\r").tokens;
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 1}, {2, 4},
                                                       {4, 1}, {5, 1}, {6, 1}};
    ASSERT_EQ(tokens.size(), expected.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(tokens[i].line, expected[i].first) << "token " << i;
        EXPECT_EQ(tokens[i].column(), expected[i].second) << "token " << i;
    }
}

TEST(LexerPositions, EndOfFileSitsAfterTheLastByte) {
    const auto tokens = lex("x\n").tokens;
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].line, 2);
    EXPECT_EQ(tokens[1].column(), 1);

    const auto empty = lex("").tokens;
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].line, 1);
    EXPECT_EQ(empty[0].column(), 1);
}

// The text keeps its leading zeros while the value drops them. The last row has thirteen digits
// yet still fits, so the range has to be judged by the value and not by the number of digits.
TEST(LexerValues, IntegerLiteralsCarryTheirValue) {
    const std::vector<std::pair<std::string, int>> cases = {{"0", 0},
                                                            {"42", 42},
                                                            {"007", 7},
                                                            {"2147483647", 2147483647},
                                                            {"0002147483647", 2147483647}};
    for (const auto& entry : cases) {
        const auto tokens = lex(entry.first).tokens;
        ASSERT_EQ(tokens[0].type, INT_LITERAL) << entry.first;
        EXPECT_EQ(tokens[0].text(), entry.first);
        EXPECT_TRUE(tokens[0].value().isInt());
        EXPECT_EQ(tokens[0].value().intVal, entry.second) << entry.first;
    }
}

// As with integers, the text stays as written, so 007.125 keeps its zeros beside the value 7.125.
TEST(LexerValues, FloatingLiteralsCarryTheirValue) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"3.25", 3.25}, {"0.5", 0.5}, {"10.0", 10.0}, {"007.125", 7.125}, {"0.1", 0.1}};
    for (const auto& entry : cases) {
        const auto tokens = lex(entry.first).tokens;
        ASSERT_EQ(tokens[0].type, FLOAT_LITERAL) << entry.first;
        EXPECT_EQ(tokens[0].text(), entry.first);
        EXPECT_TRUE(tokens[0].value().isFloat());
        // The comparison is exact on purpose: 0.1 has no exact double, so the lexer must round it
        // to the same double as the C++ literal does.
        EXPECT_EQ(tokens[0].value().floatVal, entry.second) << entry.first;
    }
}

// A colour's value is a string, not a number. It keeps the # and the letter case of the source.
TEST(LexerValues, ColourLiteralsCarryTheirText) {
    const auto tokens = lex("#FF8800").tokens;
    EXPECT_TRUE(tokens[0].value().isString());
    EXPECT_EQ(tokens[0].value().stringVal, "#FF8800");
}

TEST(LexerValues, NonLiteralTokensCarryNull) {
    // Binding the loop to a member of the temporary Lexed keeps the whole temporary alive until
    // the loop ends. The list includes END_OF_FILE, which must carry null as well.
    for (const auto& token : lex("kelvo x + ( button").tokens)
        EXPECT_TRUE(token.value().isNull()) << token.text();
}

// The message is compared whole, so each row fixes the wording, the position and the literal
// repeated at the end.
struct RangeCase {
    const char* name;
    std::string source;
    std::string message;
};

class LexerOutOfRange : public ::testing::TestWithParam<RangeCase> {};

// Returning normally is the failure here. An exception of another type is not caught and fails the
// test too.
TEST_P(LexerOutOfRange, ThrowsNamingTheLiteral) {
    try {
        lex(GetParam().source);
        FAIL() << "expected a LexError";
    } catch (const LexError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Enough zeros to leave the range of a double on either side, which spans roughly 4.9e-324 to
// 1.8e308.
const std::string ZEROS_400(400, '0');

// The first row is the smallest integer that no longer fits, one above 2147483647; the thirty
// digits of the third are too many even for 64 bits. A 1 with 400 zeros is 1e400, above the
// largest double, and 0. with 400 zeros and a 1 is 1e-401, which would round to zero. Both
// directions give the same message.
INSTANTIATE_TEST_SUITE_P(
    Literals, LexerOutOfRange,
    ::testing::Values(
        RangeCase{"justAboveIntMax", "2147483648",
                  "Integer literal out of range at line 1, col 1: 2147483648"},
        RangeCase{"issueExample", "\n\nint x = 99999999999;",
                  "Integer literal out of range at line 3, col 9: 99999999999"},
        RangeCase{"farBeyondInt64", "x 123456789012345678901234567890",
                  "Integer literal out of range at line 1, col 3: 123456789012345678901234567890"},
        RangeCase{"floatOverflow", "a\n  1" + ZEROS_400 + ".5",
                  "Floating literal out of range at line 2, col 3: 1" + ZEROS_400 + ".5"},
        RangeCase{"floatUnderflow", "0." + ZEROS_400 + "1",
                  "Floating literal out of range at line 1, col 1: 0." + ZEROS_400 + "1"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// The exception holds the line and column as numbers besides its message, so callers need not
// parse the text. 4294967296 is 2 to the 32nd, which would wrap to 0 if it were cut to 32 bits
// instead of being checked.
TEST(LexerOutOfRangeError, CarriesThePosition) {
    try {
        lex("a\n   4294967296");
        FAIL() << "expected a LexError";
    } catch (const LexError& error) {
        EXPECT_EQ(error.line, 2);
        EXPECT_EQ(error.column, 4);
    }
}

// Counterpart of the underflow row: here every digit is zero, so zero is the exact value. A check
// that took any zero result for an underflow would reject this literal.
TEST(LexerValues, ZeroWithManyDigitsIsNotAnUnderflow) {
    const auto tokens = lex("0." + ZEROS_400).tokens;
    ASSERT_EQ(tokens[0].type, FLOAT_LITERAL);
    EXPECT_EQ(tokens[0].value().floatVal, 0.0);
}

} // namespace
