// Scanning of numeric, string and character literals.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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

// The digits are known to be all decimal; leading zeros are allowed.
void Lexer::checkIntRange(std::string_view digits, int line, int column) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) throwOutOfRange("Integer", std::string(digits), line, column);
    }
}

void Lexer::checkFloatRange(std::string_view digits, int line, int column) {
    const std::string text(digits);
    errno = 0;
    std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE) throwOutOfRange("Floating", text, line, column);
}

// A string without escapes is its source text between the quotes; one with escapes is
// unescaped into the token list's text store. The main loop reads the strings without
// escapes and line breaks itself.
Token Lexer::readString() {
    const int atLine = line;
    const int atColumn = column();
    ++p; // the opening quote
    const char* textStart = p;
    while (p < end) {
        const char c = *p;
        if (c == '"' || c == '\\' || c == '\0') break;
        if (c == '\n' || c == '\r')
            advance();
        else
            ++p;
    }
    if (p < end && *p == '"') {
        ++p;
        return makeToken(STRING_LITERAL,
                         std::string_view(textStart, static_cast<std::size_t>(p - 1 - textStart)),
                         atLine, atColumn);
    }
    if (p >= end || *p == '\0') {
        failed = true;
        std::printf("Error: Unterminated string literal at line %d, col %d\n", atLine, atColumn);
        showPlace(atLine, atColumn, "unterminated string literal");
        return makeToken(STRING_LITERAL,
                         std::string_view(textStart, static_cast<std::size_t>(p - textStart)),
                         atLine, atColumn);
    }
    std::string& text = scratch;
    text.assign(textStart, p);
    for (;;) {
        if (atEnd() || *p == '\0') {
            failed = true;
            std::printf("Error: Unterminated string literal at line %d, col %d\n", atLine,
                        atColumn);
            showPlace(atLine, atColumn, "unterminated string literal");
            break;
        }
        const char c = *p;
        if (c == '"') {
            ++p;
            break;
        }
        if (c != '\\') {
            text += c;
            advance();
            continue;
        }
        ++p; // the backslash
        if (atEnd()) {
            // A backslash as the last byte: the text keeps a NUL and the loop reports the
            // literal as unterminated.
            text += '\0';
            continue;
        }
        const char escape = *p;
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
            const char* firstDigit = p;
            while (digits < 4 && isHexDigitByte(peek())) {
                codePoint = codePoint * 16 + static_cast<unsigned>(hexDigitValue(*p));
                ++p;
                ++digits;
            }
            if (digits == 4) {
                appendUtf8(text, codePoint);
            } else {
                text += "\\u";
                text.append(firstDigit, digits);
            }
            break;
        }
        default:
            // Quotes, backslashes and every other byte stand for themselves.
            text += escape;
            break;
        }
    }
    char* stored = out->allocateText(text.size());
    if (!text.empty()) std::memcpy(stored, text.data(), text.size());
    return makeToken(STRING_LITERAL, std::string_view(stored, text.size()), atLine, atColumn);
}

Token Lexer::readChar() {
    const int atLine = line;
    const int atColumn = column();
    ++p; // the opening quote
    if (atEnd() || *p == '\0') {
        failed = true;
        std::printf("Error: Unterminated character literal at line %d, col %d\n", atLine,
                    atColumn);
        showPlace(atLine, atColumn, "unterminated character literal");
        return makeToken(CHAR_LITERAL, std::string_view(), atLine, atColumn);
    }
    char character = *p;
    bool needsClosingQuote = true;
    if (character == '\\') {
        ++p;
        if (atEnd()) {
            character = '\0';
            needsClosingQuote = false;
        } else {
            const char escape = *p;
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
        ++p;
        needsClosingQuote = false;
    } else {
        advance();
    }
    if (needsClosingQuote) {
        if (!atEnd() && *p == '\'')
            ++p;
        else if (!atEnd() && *p != '\0') {
            failed = true;
            std::printf("Error: Missing closing quote in char literal at line %d\n", atLine);
            showPlace(atLine, atColumn, "missing closing quote in character literal");
        }
    }
    return makeToken(CHAR_LITERAL, byteText(static_cast<unsigned char>(character)), atLine,
                     atColumn);
}

} // namespace Kelvo6
