#include "lexer/lexer.hpp"

#include <utility>

#include "lexer/char_class.hpp"

namespace Kelvo6 {

Lexer::Lexer(const std::string& source) : source(source) {
    initKeywords();
}

void Lexer::advance() {
    if (atEnd()) return;
    if (source[pos] == '\n') {
        ++line;
        column = 1;
    } else {
        ++column;
    }
    ++pos;
}

std::vector<Token> Lexer::tokenize() {
    std::vector<Token> tokens;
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
        if (c == '#')
            tokens.push_back(readColor());
        else if (c == '"')
            tokens.push_back(readString());
        else if (c == '\'')
            tokens.push_back(readChar());
        else if (isDigitByte(c))
            tokens.push_back(readNumber());
        else if (isLetterByte(c) || c == '_')
            tokens.push_back(readIdentifier());
        else
            tokens.push_back(readOperator());
    }
}

void Lexer::skipWhitespace() {
    while (!atEnd() && isBlankByte(peek()))
        advance();
}

// A line comment stops before its line feed (left to the blank skipping) or a NUL byte. A block
// comment ends at the first "*/" (no nesting); an unterminated one runs to the end of the text.
// A NUL byte also stops a block comment, and the two bytes taken as its closer are then the NUL
// and the byte after it.
void Lexer::skipComment() {
    if (peekNext() == '/') {
        while (!atEnd() && peek() != '\n' && peek() != '\0')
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

Token Lexer::readIdentifier() {
    const int startLine = line;
    const int startColumn = column;
    const std::size_t start = pos;
    while (isWordByte(peek()))
        advance();
    std::string word = source.substr(start, pos - start);
    const auto keyword = keywords.find(word);
    const TokenType type = keyword == keywords.end() ? IDENTIFIER : keyword->second;
    return Token(type, std::move(word), startLine, startColumn);
}

Token Lexer::readColor() {
    const int startLine = line;
    const int startColumn = column;
    const std::size_t start = pos;
    advance(); // '#'
    while (isHexDigitByte(peek()))
        advance();
    Token token(COLOR_LITERAL, source.substr(start, pos - start), startLine, startColumn);
    token.value = Value(token.lexeme);
    return token;
}

Token Lexer::readOperator() {
    const int startLine = line;
    const int startColumn = column;
    const char first = peek();
    advance();
    const char next = peek();
    auto make = [&](TokenType type, const char* text) {
        return Token(type, text, startLine, startColumn);
    };
    auto pair = [&](TokenType type, const char* text) {
        advance();
        return make(type, text);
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
        return next == '>' ? pair(ARROW, "->") : make(MINUS, "-");
    case '.':
        return next == '.' ? pair(DOTDOT, "..") : make(DOT, ".");
    case '+':
        return make(PLUS, "+");
    case '*':
        return make(STAR, "*");
    case '/':
        return make(SLASH, "/");
    case '%':
        return make(PERCENT, "%");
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
        return Token(UNKNOWN, std::string(1, first), startLine, startColumn);
    }
}

} // namespace Kelvo6
