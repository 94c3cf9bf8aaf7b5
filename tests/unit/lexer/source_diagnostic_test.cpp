/*
 * Compares exact texts that tell a user where a source went wrong. The place cases run through
 * formatSourceDiagnostic, which builds a head line, the source line and a caret line from a
 * source, a line and a column. The token cases check the words a message uses for a kind and for a
 * token found in the source. The last test joins the two sides: the lexer itself meets a fault and
 * prints the same three-line form.
 */
#include "lexer/lexer.hpp"
#include "lexer/source_diagnostic.hpp"
#include "lexer/token_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Kelvo6 {
namespace {

struct PlaceCase {
    // Becomes part of the test's name, so it holds only letters, digits and underscores and is
    // unique in the list.
    const char* name;
    std::string source;
    int line;
    int column;
    std::string expected; // the two lines after "f.kelvo:L:C: error: m"
};

class SourcePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SourcePlace, ShowsTheLineAndACaretUnderTheColumn) {
    const PlaceCase& c = GetParam();
    // The head is rebuilt from the case's own numbers, so a case spells out only the source line
    // and the caret line.
    const std::string head =
        "f.kelvo:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": error: m\n";
    EXPECT_EQ(formatSourceDiagnostic("f.kelvo", c.source, c.line, c.column, "m"),
              head + c.expected);
}

// The X is character 201 of 401, with more text on both sides than the shown window holds, so both
// ends must be cut.
const std::string LONG_LINE = std::string(200, 'a') + "X" + std::string(200, 'b');

// Columns count bytes, while the caret counts characters: in the UTF-8 case column 10 follows 9
// bytes, but two letters take two bytes each, so 7 blanks precede the caret. Tabs are copied into
// the caret line so that both lines indent alike. The long line keeps 80 characters before the
// column and 160 in all; its caret follows 83 blanks, 3 of them for the leading dots. The control
// case splits its literal because \x01b would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourcePlace,
    ::testing::Values(PlaceCase{"first_line", "int x = ;\n", 1, 9, "int x = ;\n        ^\n"},
                      PlaceCase{"later_line", "a\nbb\nccc\n", 3, 2, "ccc\n ^\n"},
                      PlaceCase{"tabs_are_copied", "\t\tx = ;", 1, 7, "\t\tx = ;\n\t\t    ^\n"},
                      PlaceCase{"crlf_lines", "a\r\nb c\r\n", 2, 3, "b c\n  ^\n"},
                      PlaceCase{"lone_cr_ends_a_line", "a\rb c", 2, 3, "b c\n  ^\n"},
                      PlaceCase{"utf8_takes_one_place", "s = \"\xC3\xA9\xC3\xA9\" x", 1, 10,
                                "s = \"\xC3\xA9\xC3\xA9\" x\n       ^\n"},
                      PlaceCase{"column_past_the_end", "ab", 1, 9, "ab\n  ^\n"},
                      PlaceCase{"empty_last_line", "ab\n", 2, 1, "\n^\n"},
                      PlaceCase{"controls_become_blanks",
                                "a\x01"
                                "b",
                                1, 3, "a b\n  ^\n"},
                      PlaceCase{"long_line_around_the_column", LONG_LINE, 1, 201,
                                "..." + std::string(80, 'a') + "X" + std::string(79, 'b') +
                                    "...\n" + std::string(83, ' ') + "^\n"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(SourcePlaceEdges, ALineOutsideTheSourceShowsOnlyTheHead) {
    EXPECT_EQ(formatSourceDiagnostic("f.kelvo", "a\n", 7, 1, "m"), "f.kelvo:7:1: error: m\n");
    EXPECT_EQ(formatSourceDiagnostic("f.kelvo", "a\n", 0, 0, "m"), "f.kelvo: error: m\n");
}

// The loop runs to UNKNOWN + 20 because some kinds, such as PLUS_ASSIGN and KW_BREAK, are numbered
// after UNKNOWN. It also reaches numbers that belong to no kind, which must still give a text
// without digits.
TEST(TokenText, KindsAreNamedByTheirText) {
    EXPECT_EQ(tokenKindText(RPAREN), "')'");
    EXPECT_EQ(tokenKindText(AND), "'&&'");
    EXPECT_EQ(tokenKindText(KW_IF), "'if'");
    EXPECT_EQ(tokenKindText(KW_BREAK), "'break'");
    EXPECT_EQ(tokenKindText(PLUS_ASSIGN), "'+='");
    EXPECT_EQ(tokenKindText(IDENTIFIER), "a name");
    EXPECT_EQ(tokenKindText(END_OF_FILE), "end of file");
    // Every kind has a text without digits: messages never show kind numbers.
    for (int kind = 0; kind <= UNKNOWN + 20; ++kind)
        EXPECT_EQ(tokenKindText(static_cast<TokenType>(kind)).find_first_of("0123456789"),
                  std::string::npos)
            << kind;
}

TEST(TokenText, FoundTokensShowWhatWasWritten) {
    Lexer lexer("count && \"a\nb\" 'c' 12");
    const TokenList tokens = lexer.tokenize();
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(foundTokenText(tokens[0]), "'count'");
    EXPECT_EQ(foundTokenText(tokens[1]), "'&&'");
    // The line break inside the string is shown as an escape, which keeps the message on one line.
    EXPECT_EQ(foundTokenText(tokens[2]), "the string \"a\\nb\"");
    EXPECT_EQ(foundTokenText(tokens[3]), "the character 'c'");
    EXPECT_EQ(foundTokenText(tokens[4]), "'12'");
    EXPECT_EQ(foundTokenText(tokens[5]), "end of file");
    // A string of 40 characters is cut to 32 and three dots. The temporary text lives until the
    // end of the full expression, so the token can be read here.
    EXPECT_EQ(foundTokenText(Token(STRING_LITERAL, std::string(40, 'x'), 1, 1)),
              "the string \"" + std::string(32, 'x') + "...\"");
}

TEST(LexerPlaces, AnUnterminatedStringIsShownWhenTheSourceHasAName) {
    Lexer lexer("x = \"abc");
    // The name must be set before tokenize, which prints the message while it scans.
    lexer.setSourceName("f.kelvo");
    ::testing::internal::CaptureStdout();
    lexer.tokenize();
    // The place is that of the opening quote, after the four characters of "x = ", and not the end
    // of the source where the scan gave up.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Error: Unterminated string literal at line 1, col 5\n"
              "f.kelvo:1:5: error: unterminated string literal\n"
              "x = \"abc\n"
              "    ^\n");
}

} // namespace
} // namespace Kelvo6
