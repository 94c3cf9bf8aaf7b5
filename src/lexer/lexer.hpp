// The scanner: turns one source text into the token vector the parser reads.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lexer/source_diagnostic.hpp"
#include "lexer/token.hpp"

namespace Kelvo6 {

// Raised for a numeric literal that cannot be represented (an integer above 2147483647, a
// floating literal that overflows or underflows a double). The message names the literal and
// its position, e.g. "Integer literal out of range at line 3, col 9: 99999999999".
class LexError : public SourceError {
public:
    LexError(const std::string& message, int line, int column, std::string detail = "")
        : SourceError(message, line, column, detail.empty() ? message : std::move(detail)) {}
};

// Scans the source byte by byte in one pass. Malformed strings and characters are reported on
// standard output ("Error: ..." / "Warning: ...") and still produce a token, so the result
// always ends with exactly one END_OF_FILE token. Bytes are classified as in the "C" locale:
// bytes 0x80-0xFF outside literals and comments are neither letters, digits nor blanks.
class Lexer {
public:
    // The lexer reads `source` in place, so it must outlive the lexer; a temporary is moved into
    // the lexer and kept there.
    explicit Lexer(const std::string& source);
    explicit Lexer(std::string&& source);

    // Throws LexError for an out-of-range numeric literal.
    std::vector<Token> tokenize();

    // After each "Error: " line it prints, the lexer also shows the place in the source,
    // naming the file as given here (without a name it prints the "Error: " lines only).
    void setSourceName(std::string name) { sourceName = std::move(name); }

private:
    std::string ownedSource; // only for a source handed over as a temporary
    const std::string& source;
    std::size_t pos = 0;
    int line = 1;
    int column = 1;
    std::unordered_map<std::string_view, TokenType> keywords;
    std::string sourceName;

    // The located lines that follow an "Error: " line, when a source name is set.
    void showPlace(int atLine, int atColumn, const std::string& message) const;

    void initKeywords();

    bool atEnd() const { return pos >= source.size(); }
    char peek() const { return atEnd() ? '\0' : source[pos]; }
    char peekNext() const { return pos + 1 < source.size() ? source[pos + 1] : '\0'; }
    void advance();

    void skipWhitespace();
    void skipComment();
    // Each reader scans one token into `token`, a default token already in place at the end of
    // the token vector (filling it there saves moving every large token into the vector).
    void readIdentifier(Token& token);
    void readNumber(Token& token);
    void readString(Token& token);
    void readChar(Token& token);
    void readColor(Token& token);
    void readOperator(Token& token);
    // Sets the kind and the current position of a token about to be read.
    void startToken(Token& token, TokenType type) const;
};

} // namespace Kelvo6
