// A source scanned in pieces on threads gives the tokens, the printed lines and the errors of
// the scan on one thread, whatever the cuts: sources that are cut at every line end and into a
// few pieces. Where a cut falls inside a comment, a string or a character literal, or the
// source gives a message or an error, the source must be scanned on one thread; elsewhere the
// pieces must be used.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lexer/lexer.hpp"

namespace {

using namespace Kelvo6;

struct Scanned {
    std::vector<std::string> tokens; // every field of every token, one string each
    std::string output;
    std::string error;
    bool inPieces = false;
};

Scanned scan(const std::string& source, const LexPieceOptions& options) {
    Lexer lexer{std::string(source)};
    lexer.setSourceName("pieces.kelvo");
    lexer.setPieceOptions(options);
    Scanned result;
    ::testing::internal::CaptureStdout();
    try {
        const TokenList tokens = lexer.tokenize();
        for (const Token& token : tokens)
            result.tokens.push_back(std::to_string(token.type) + " " + std::to_string(token.line) +
                                    ":" + std::to_string(token.column()) + " [" + token.str() +
                                    "] " + token.value().toString());
    } catch (const LexError& error) {
        result.error = error.what();
    }
    result.output = ::testing::internal::GetCapturedStdout();
    result.inPieces = lexer.scannedInPieces();
    return result;
}

LexPieceOptions oneThread() {
    LexPieceOptions options;
    options.fromBytes = SIZE_MAX;
    return options;
}

LexPieceOptions inPieces(std::size_t pieces) {
    LexPieceOptions options;
    options.fromBytes = 0;
    options.threads = 4;
    options.pieces = pieces;
    return options;
}

struct PieceCase {
    const char* name;
    std::string source;
    bool cutAnywhere; // no line end lies inside a token, and the source prints nothing
};

void PrintTo(const PieceCase& pieceCase, std::ostream* out) {
    *out << pieceCase.name;
}

class LexerPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(LexerPieces, GiveWhatOneThreadGives) {
    const std::string& source = GetParam().source;
    const Scanned expected = scan(source, oneThread());
    EXPECT_FALSE(expected.inPieces);
    // As many pieces as bytes cuts at every line end.
    for (std::size_t pieces : {source.size() + 1, std::size_t{2}, std::size_t{3}}) {
        const Scanned got = scan(source, inPieces(pieces));
        EXPECT_EQ(got.tokens, expected.tokens) << pieces << " pieces";
        EXPECT_EQ(got.output, expected.output) << pieces << " pieces";
        EXPECT_EQ(got.error, expected.error) << pieces << " pieces";
        if (pieces > source.size()) {
            EXPECT_EQ(got.inPieces, GetParam().cutAnywhere);
        }
    }
}

std::string longLines() {
    const std::string name(5000, 'n');
    return "a = 1\n" + name + " = \"x\\ty\"\n" + std::string(4100, ' ') + "far + " + name +
           "\n  \"" + std::string(5000, 's') + "\"\nend\n";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LexerPieces,
    ::testing::Values(
        PieceCase{
            "everyKindOnManyLines",
            "kelvo main {\n  int x = 42;\n  double d = 3.25;\n  string s = \"a\\nb\\u0041\";\n"
            "  c = 'q'; e = '\\n';\n  k = #FF00aa; // note\n  if (x >= 2 && !b) { x += 1; }\n"
            "  for i in 0..10 { y--; }\n}\n",
            true},
        PieceCase{"crLfLineEnds", "a = 1;\r\nb = \"t\\\"q\";\r\n\r\n  c(2);\r\n", true},
        PieceCase{"loneCrLineEnds", "a\rb\nc\r\rd\n  e\r\n\rf", true},
        PieceCase{"blankLinesAtBothEnds", "\n\n   \n\tx\n\n\n", true},
        PieceCase{"nulBytes", std::string("a\n\0\nb \0 c\n", 10), true},
        PieceCase{"longLinesSpillTheirTokens", longLines(), true},
        PieceCase{"blockCommentOverLines", "x /* one\n two\n three */ y\nz /**/ w\n", false},
        PieceCase{"unterminatedBlockComment", "x\ny /* open\n\n", false},
        PieceCase{"stringOverLines", "s = \"ab\ncd\" + t\nu = \"e\\\nf\"\nv\n", false},
        PieceCase{"charOfEscapedLineFeed", "c = '\\\n'\nd\n", false},
        PieceCase{"blockCommentClosedByNul", std::string("a /* b \0\nc\nd\n", 13), false},
        PieceCase{"unterminatedString", "x\ny = \"abc\nz\n", false},
        PieceCase{"missingCharQuote", "a\nb = 'xy\nc\n", false},
        PieceCase{"unterminatedCharAtTheEnd", "a\nb\n'", false},
        PieceCase{"integerOutOfRange", "a\nb = 99999999999\nc\n", false},
        PieceCase{"floatOutOfRange", "a\nb = 0." + std::string(400, '0') + "1\nc\n", false}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

} // namespace
