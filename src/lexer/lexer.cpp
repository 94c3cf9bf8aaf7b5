#include "lexer/lexer.hpp"

#include <climits>
#include <cstdint>
#include <utility>

#include "lexer/char_class.hpp"

namespace Kelvo6 {

namespace {

// Kelvo sources take three and a half (dense generated code) to eight bytes per token, so a
// third of the source size is nearly always enough capacity and the vector is never moved while
// scanning. Pages of the reservation that no token reaches are never touched, so a generous
// guess costs address space, not memory; past it the vector grows as usual.
constexpr std::size_t BYTES_PER_TOKEN_ESTIMATE = 3;

} // namespace

Lexer::Lexer(const std::string& source) : source(source) {}

Lexer::Lexer(std::string&& source)
    : ownedSource(std::make_shared<const std::string>(std::move(source))), source(*ownedSource) {}

void Lexer::showPlace(int atLine, int atColumn, const std::string& message) const {
    if (!sourceName.empty()) printSourceDiagnostic(sourceName, source, atLine, atColumn, message);
}

int Lexer::column() const {
    const std::size_t offset = static_cast<std::size_t>(p - lineStart);
    return offset < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(offset) + 1 : INT_MAX;
}

void Lexer::advance() {
    if (p >= end) return;
    const char c = *p++;
    if (c == '\n' || (c == '\r' && (p >= end || *p != '\n'))) {
        ++line;
        lineStart = p;
    }
}

void Lexer::pushSpan(TokenType type, const char* start, int atLine, int atColumn) {
    out->tokens.emplace_back(type, std::string_view(start, static_cast<std::size_t>(p - start)),
                             atLine, atColumn);
}

void Lexer::push(TokenType type, std::string_view text, int atLine, int atColumn) {
    out->tokens.emplace_back(type, text, atLine, atColumn);
}

TokenList Lexer::tokenize() {
    TokenList list;
    list.ownedSource = ownedSource;
    // Token texts are at most as long as the source; their lengths are 32-bit.
    if (source.size() > UINT32_MAX)
        throw LexError("Source text too large (4 GiB or more) at line 1, col 1", 1, 1,
                       "source text too large (4 GiB or more)");
    list.tokens.reserve(source.size() / BYTES_PER_TOKEN_ESTIMATE + 1);
    out = &list;
    p = source.data();
    end = p + source.size();
    lineStart = p;
    line = 1;
    for (;;) {
        skipWhitespace();
        if (atEnd()) {
            push(END_OF_FILE, std::string_view(), line, column());
            out = nullptr;
            return list;
        }
        const char c = *p;
        if (c == '/' && (peekNext() == '/' || peekNext() == '*')) {
            skipComment();
            continue;
        }
        if (isLetterByte(c) || c == '_')
            readIdentifier();
        else if (isDigitByte(c))
            readNumber();
        else if (c == '"')
            readString();
        else if (c == '\'')
            readChar();
        else if (c == '#')
            readColor();
        else
            readOperator();
    }
}

void Lexer::skipWhitespace() {
    while (p < end) {
        const char c = *p;
        if (c == ' ' || c == '\t')
            ++p;
        else if (isBlankByte(c))
            advance();
        else
            return;
    }
}

// A line comment stops before the end of its line (a line feed or a carriage return, left to the
// blank skipping) or a NUL byte. A block comment ends at the first "*/" (no nesting); an
// unterminated one runs to the end of the text. A NUL byte also stops a block comment, and the
// two bytes taken as its closer are then the NUL and the byte after it.
void Lexer::skipComment() {
    if (peekNext() == '/') {
        while (p < end && *p != '\n' && *p != '\r' && *p != '\0')
            ++p;
        return;
    }
    p += 2;
    while (p < end) {
        const char c = *p;
        if (c == '\0' || (c == '*' && peekNext() == '/')) break;
        if (c == '\n' || c == '\r')
            advance();
        else
            ++p;
    }
    advance();
    advance();
}

void Lexer::readIdentifier() {
    const char* start = p;
    const int atColumn = column();
    ++p;
    while (p < end && isWordByte(*p))
        ++p;
    const std::string_view word(start, static_cast<std::size_t>(p - start));
    push(wordKind(word), word, line, atColumn);
}

void Lexer::readColor() {
    const char* start = p;
    const int atColumn = column();
    ++p; // '#'
    while (p < end && isHexDigitByte(*p))
        ++p;
    pushSpan(COLOR_LITERAL, start, line, atColumn);
}

void Lexer::readOperator() {
    const char* start = p;
    const int atColumn = column();
    const char first = *p;
    ++p; // never a line end: those are blanks
    const char next = peek();
    TokenType type = UNKNOWN;
    auto pair = [&](TokenType kind) {
        ++p;
        type = kind;
    };
    switch (first) {
    case '=':
        next == '=' ? pair(EQ) : void(type = ASSIGN);
        break;
    case '!':
        next == '=' ? pair(NE) : void(type = NOT);
        break;
    case '<':
        next == '=' ? pair(LE) : void(type = LT);
        break;
    case '>':
        next == '=' ? pair(GE) : void(type = GT);
        break;
    case '&':
        if (next == '&') pair(AND);
        break;
    case '|':
        if (next == '|') pair(OR);
        break;
    case '-':
        // "--" is one token wherever it stands; the parser reads it as two minus signs where
        // it does not end a statement or a for step (a--b, --x).
        if (next == '>')
            pair(ARROW);
        else if (next == '=')
            pair(MINUS_ASSIGN);
        else
            next == '-' ? pair(DECREMENT) : void(type = MINUS);
        break;
    case '.':
        next == '.' ? pair(DOTDOT) : void(type = DOT);
        break;
    case '+':
        if (next == '=')
            pair(PLUS_ASSIGN);
        else
            next == '+' ? pair(INCREMENT) : void(type = PLUS);
        break;
    case '*':
        next == '=' ? pair(STAR_ASSIGN) : void(type = STAR);
        break;
    case '/':
        next == '=' ? pair(SLASH_ASSIGN) : void(type = SLASH);
        break;
    case '%':
        next == '=' ? pair(PERCENT_ASSIGN) : void(type = PERCENT);
        break;
    case '?':
        type = QUESTION;
        break;
    case '{':
        type = LBRACE;
        break;
    case '}':
        type = RBRACE;
        break;
    case '(':
        type = LPAREN;
        break;
    case ')':
        type = RPAREN;
        break;
    case '[':
        type = LBRACKET;
        break;
    case ']':
        type = RBRACKET;
        break;
    case ';':
        type = SEMICOLON;
        break;
    case ',':
        type = COMMA;
        break;
    case ':':
        type = COLON;
        break;
    default:
        // Any other byte, NUL and bytes 0x80-0xFF included, stands alone.
        break;
    }
    pushSpan(type, start, line, atColumn);
}

} // namespace Kelvo6
