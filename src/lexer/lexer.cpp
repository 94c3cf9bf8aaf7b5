#include "lexer/lexer.hpp"

#include <algorithm>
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

Lexer::Lexer(const std::string& source) : source(source) {
    initKeywords();
}

Lexer::Lexer(std::string&& source) : ownedSource(std::move(source)), source(ownedSource) {
    initKeywords();
}

// A line ends at a line feed, or at a carriage return not followed by one (a CR LF pair ends
// one line, at its line feed).
void Lexer::showPlace(int atLine, int atColumn, const std::string& message) const {
    if (!sourceName.empty()) printSourceDiagnostic(sourceName, source, atLine, atColumn, message);
}

void Lexer::advance() {
    if (atEnd()) return;
    const char c = source[pos];
    if (c == '\n' || (c == '\r' && peekNext() != '\n')) {
        ++line;
        column = 1;
    } else {
        ++column;
    }
    ++pos;
}

std::vector<Token> Lexer::tokenize() {
    std::vector<Token> tokens;
    tokens.reserve(source.size() / BYTES_PER_TOKEN_ESTIMATE + 1);
    for (;;) {
        skipWhitespace();
        if (atEnd()) {
            tokens.emplace_back(END_OF_FILE, std::string(), line, column);
            return tokens;
        }
        const char c = peek();
        if (c == '/' && (peekNext() == '/' || peekNext() == '*')) {
            skipComment();
            continue;
        }
        Token& token = tokens.emplace_back();
        if (c == '#')
            readColor(token);
        else if (c == '"')
            readString(token);
        else if (c == '\'')
            readChar(token);
        else if (isDigitByte(c))
            readNumber(token);
        else if (isLetterByte(c) || c == '_')
            readIdentifier(token);
        else
            readOperator(token);
    }
}

void Lexer::skipWhitespace() {
    while (!atEnd() && isBlankByte(peek()))
        advance();
}

// A line comment stops before the end of its line (a line feed or a carriage return, left to the
// blank skipping) or a NUL byte. A block
// comment ends at the first "*/" (no nesting); an unterminated one runs to the end of the text.
// A NUL byte also stops a block comment, and the two bytes taken as its closer are then the NUL
// and the byte after it.
void Lexer::skipComment() {
    if (peekNext() == '/') {
        while (!atEnd() && peek() != '\n' && peek() != '\r' && peek() != '\0')
            advance();
        return;
    }
    advance();
    advance();
    while (!atEnd() && peek() != '\0' && !(peek() == '*' && peekNext() == '/'))
        advance();
    advance();
    advance();
}

void Lexer::startToken(Token& token, TokenType type) const {
    token.type = type;
    token.line = line;
    token.column = column;
}

void Lexer::readIdentifier(Token& token) {
    startToken(token, IDENTIFIER);
    const std::size_t start = pos;
    while (isWordByte(peek()))
        advance();
    const std::string_view word(source.data() + start, pos - start);
    token.lexeme.assign(word.data(), word.size());
    const auto keyword = keywords.find(word);
    if (keyword != keywords.end()) token.type = keyword->second;
}

void Lexer::readColor(Token& token) {
    startToken(token, COLOR_LITERAL);
    const std::size_t start = pos;
    advance(); // '#'
    while (isHexDigitByte(peek()))
        advance();
    token.lexeme.assign(source, start, pos - start);
}

void Lexer::readOperator(Token& token) {
    startToken(token, UNKNOWN);
    const char first = peek();
    advance();
    const char next = peek();
    auto make = [&](TokenType type, const char* text) {
        token.type = type;
        token.lexeme = text;
    };
    auto pair = [&](TokenType type, const char* text) {
        advance();
        make(type, text);
    };
    switch (first) {
    case '=':
        return next == '=' ? pair(EQ, "==") : make(ASSIGN, "=");
    case '!':
        return next == '=' ? pair(NE, "!=") : make(NOT, "!");
    case '<':
        return next == '=' ? pair(LE, "<=") : make(LT, "<");
    case '>':
        return next == '=' ? pair(GE, ">=") : make(GT, ">");
    case '&':
        return next == '&' ? pair(AND, "&&") : make(UNKNOWN, "&");
    case '|':
        return next == '|' ? pair(OR, "||") : make(UNKNOWN, "|");
    case '-':
        // "--" is one token wherever it stands; the parser reads it as two minus signs where
        // it does not end a statement or a for step (a--b, --x).
        if (next == '>') return pair(ARROW, "->");
        if (next == '=') return pair(MINUS_ASSIGN, "-=");
        return next == '-' ? pair(DECREMENT, "--") : make(MINUS, "-");
    case '.':
        return next == '.' ? pair(DOTDOT, "..") : make(DOT, ".");
    case '+':
        if (next == '=') return pair(PLUS_ASSIGN, "+=");
        return next == '+' ? pair(INCREMENT, "++") : make(PLUS, "+");
    case '*':
        return next == '=' ? pair(STAR_ASSIGN, "*=") : make(STAR, "*");
    case '/':
        return next == '=' ? pair(SLASH_ASSIGN, "/=") : make(SLASH, "/");
    case '%':
        return next == '=' ? pair(PERCENT_ASSIGN, "%=") : make(PERCENT, "%");
    case '?':
        return make(QUESTION, "?");
    case '{':
        return make(LBRACE, "{");
    case '}':
        return make(RBRACE, "}");
    case '(':
        return make(LPAREN, "(");
    case ')':
        return make(RPAREN, ")");
    case '[':
        return make(LBRACKET, "[");
    case ']':
        return make(RBRACKET, "]");
    case ';':
        return make(SEMICOLON, ";");
    case ',':
        return make(COMMA, ",");
    case ':':
        return make(COLON, ":");
    default:
        // Any other byte, NUL and bytes 0x80-0xFF included, stands alone.
        token.lexeme.assign(1, first);
        return;
    }
}

} // namespace Kelvo6
