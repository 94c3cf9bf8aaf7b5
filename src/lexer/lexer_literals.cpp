// Scanning of numeric, string and character literals.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "lexer/char_class.hpp"
#include "lexer/lexer.hpp"

namespace Kelvo6 {

namespace {

[[noreturn]] void throwOutOfRange(const char* what, const std::string& text, int line, int column) {
    // The located line names the literal in a few bytes; the source line below it shows it.
    constexpr std::size_t SHOWN = 40;
    std::string detail = what[0] == 'I' ? "integer" : "floating";
    detail += " literal out of range: " + text.substr(0, SHOWN) + (text.size() > SHOWN ? "..." : "");
    throw LexError(std::string(what) + " literal out of range at line " + std::to_string(line) +
                       ", col " + std::to_string(column) + ": " + text,
                   line, column, detail);
}

// The digits are known to be all decimal; leading zeros are allowed.
int convertInt(const std::string& digits, int line, int column) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) throwOutOfRange("Integer", digits, line, column);
    }
    return static_cast<int>(value);
}

double convertFloat(const std::string& text, int line, int column) {
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE) throwOutOfRange("Floating", text, line, column);
    return value;
}

void appendUtf8(std::string& text, unsigned codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

// Digits with at most one "." that must be followed by a digit; no sign, exponent or suffix.
void Lexer::readNumber(Token& token) {
    startToken(token, INT_LITERAL);
    const std::size_t start = pos;
    bool sawDot = false;
    while (!atEnd()) {
        const char c = peek();
        if (isDigitByte(c)) {
            advance();
        } else if (c == '.' && !sawDot && isDigitByte(peekNext())) {
            sawDot = true;
            advance();
        } else {
            break;
        }
    }
    token.lexeme.assign(source, start, pos - start);
    if (sawDot) {
        token.type = FLOAT_LITERAL;
        token.floatValue = convertFloat(token.lexeme, token.line, token.column);
    } else {
        token.intValue = convertInt(token.lexeme, token.line, token.column);
    }
}

void Lexer::readString(Token& token) {
    startToken(token, STRING_LITERAL);
    const char quote = peek();
    advance();
    std::string text;
    for (;;) {
        if (atEnd() || peek() == '\0') {
            std::printf("Error: Unterminated string literal at line %d, col %d\n", token.line,
                        token.column);
            showPlace(token.line, token.column, "unterminated string literal");
            break;
        }
        const char c = peek();
        if (c == quote) {
            advance();
            break;
        }
        if (c != '\\') {
            text += c;
            advance();
            continue;
        }
        advance(); // the backslash
        if (atEnd()) {
            // A backslash as the last byte: the text keeps a NUL and the loop reports the
            // literal as unterminated.
            text += '\0';
            continue;
        }
        const char escape = peek();
        advance();
        switch (escape) {
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'u': {
            // Exactly four hex digits become UTF-8; fewer are kept as written.
            unsigned codePoint = 0;
            std::size_t digits = 0;
            const std::size_t firstDigit = pos;
            while (digits < 4 && isHexDigitByte(peek())) {
                codePoint = codePoint * 16 + static_cast<unsigned>(hexDigitValue(peek()));
                advance();
                ++digits;
            }
            if (digits == 4) {
                appendUtf8(text, codePoint);
            } else {
                text += "\\u";
                text.append(source, firstDigit, digits);
            }
            break;
        }
        default:
            // Quotes, backslashes and every other byte stand for themselves.
            text += escape;
            break;
        }
    }
    token.lexeme = std::move(text);
}

void Lexer::readChar(Token& token) {
    startToken(token, CHAR_LITERAL);
    advance(); // the opening quote
    if (atEnd() || peek() == '\0') {
        std::printf("Error: Unterminated character literal at line %d, col %d\n", token.line,
                    token.column);
        showPlace(token.line, token.column, "unterminated character literal");
        return;
    }
    char character = peek();
    bool needsClosingQuote = true;
    if (character == '\\') {
        advance();
        if (atEnd()) {
            character = '\0';
            needsClosingQuote = false;
        } else {
            const char escape = peek();
            advance(); // a line feed here counts as a new line
            switch (escape) {
            case 'n':
            case '\n':
                character = '\n';
                break;
            case 'r':
                character = '\r';
                break;
            case 't':
                character = '\t';
                break;
            default:
                // Quotes, backslashes and every other byte stand for themselves.
                character = escape;
                break;
            }
        }
    } else if (character == '\'') {
        // Two quotes in a row: the quote character itself, with no further closing quote.
        advance();
        needsClosingQuote = false;
    } else {
        advance();
    }
    if (needsClosingQuote) {
        if (peek() == '\'' && !atEnd())
            advance();
        else if (!atEnd() && peek() != '\0')
            std::printf("Warning: Missing closing quote in char literal at line %d\n", token.line);
    }
    token.lexeme.assign(1, character);
    token.intValue = static_cast<int>(static_cast<signed char>(character));
}

} // namespace Kelvo6
