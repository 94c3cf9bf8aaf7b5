// The scanner: turns one source text into the token list the parser reads.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "lexer/source_diagnostic.hpp"
#include "lexer/token.hpp"
#include "lexer/token_list.hpp"

namespace Kelvo6 {

// Raised for a numeric literal that cannot be represented (an integer above 2147483647, a
// floating literal that overflows or underflows a double). The message names the literal and
// its position, e.g. "Integer literal out of range at line 3, col 9: 99999999999".
class LexError : public SourceError {
public:
    LexError(const std::string& message, int line, int column, std::string detail = "")
        : SourceError(message, line, column, detail.empty() ? message : std::move(detail)) {}
};

// The kind of a word: its keyword or built-in type kind, or IDENTIFIER.
TokenType wordKind(std::string_view word);

// Scans the source byte by byte in one pass. Malformed strings and characters are reported on standard output ("Error: ..."
// / "Warning: ...") and still produce a token, so the result always ends with exactly one
// END_OF_FILE token. Bytes are classified as in the "C" locale: bytes 0x80-0xFF outside
// literals and comments are neither letters, digits nor blanks.
class Lexer {
public:
    // The tokens point into `source`, so it must outlive both the lexer and the token list; a
    // temporary is kept alive by the lexer and by every token list it returns.
    explicit Lexer(const std::string& source);
    explicit Lexer(std::string&& source);
    // A text that is followed by a NUL byte (not part of it), kept alive by the caller.
    struct TerminatedText {
        std::string_view text;
    };
    explicit Lexer(TerminatedText source);

    // Throws LexError for an out-of-range numeric literal.
    TokenList tokenize();
    // Whether the last tokenize() met a malformed literal or comment (and reported it).
    bool hadError() const { return failed; }

    // After each "Error: " line it prints, the lexer also shows the place in the source,
    // naming the file as given here (without a name it prints the "Error: " lines only).
    void setSourceName(std::string name) { sourceName = std::move(name); }

private:
    std::shared_ptr<const std::string> ownedSource; // only for a source handed over as a temporary
    std::string_view source;
    std::string sourceName;
    bool failed = false;

    // Scanning state of the readers below, valid during tokenize(). The main loop keeps its
    // own copies in locals and hands them over around each call.
    const char* p = nullptr;
    const char* end = nullptr; // the source's end, where its terminating NUL lies
    const char* lineStart = nullptr; // the first byte of the current line
    int line = 1;
    TokenList* out = nullptr;
    std::string scratch; // the unescaped text of the string being read
    // Kelvo sources take three and a half (dense generated code) to eight bytes per token, so
    // a chunk table for a third of the source size in tokens nearly always holds every chunk;
    // past it the table grows as usual (the chunks themselves never move).
    static constexpr std::size_t BYTES_PER_TOKEN_ESTIMATE = 3;
    // Scans the whole source into `list`, ending with the END_OF_FILE token.
    void scan(TokenList& list);

    // The located lines that follow an "Error: " line, when a source name is set.
    void showPlace(int atLine, int atColumn, const std::string& message) const;

    bool atEnd() const { return p >= end; }
    char peek() const { return p < end ? *p : '\0'; }
    char peekNext() const { return p + 1 < end ? p[1] : '\0'; }
    int column() const { return columnAt(p, lineStart); }
    static int columnAt(const char* at, const char* atLineStart) {
        const std::size_t offset = static_cast<std::size_t>(at - atLineStart);
        return offset < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(offset) + 1 : INT_MAX;
    }
    // Steps over one byte, counting a line feed, or a carriage return not followed by one, as
    // the end of a line (a CR LF pair ends one line, at its line feed).
    void advance();

    void skipBlockComment();
    // Each reader scans one token from `p` and returns it.
    Token readString();
    Token readChar();
    // Raise LexError for a literal out of range; the main loop calls them only for literals
    // long enough to be.
    static void checkIntRange(std::string_view digits, int atLine, int atColumn);
    static void checkFloatRange(std::string_view digits, int atLine, int atColumn);

    // A token of any column and text length.
    Token makeToken(TokenType type, std::string_view text, int atLine, int atColumn) {
        if (Token::fitsShort(text.size(), atColumn))
            return Token::makeShort(type, text.data(), static_cast<std::uint32_t>(text.size()),
                                    atLine, atColumn);
        return spilledToken(type, text, atLine, atColumn);
    }
    Token spilledToken(TokenType type, std::string_view text, int atLine, int atColumn);
};

} // namespace Kelvo6
