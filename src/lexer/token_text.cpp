/*
 * Puts a token kind or a token into words for a message. An expected kind is tried as an operator,
 * a type name and a keyword before a fixed phrase is chosen. A found token shows its own text,
 * shortened and with control bytes replaced, or the words for its kind when that text is empty.
 */
#include "lexer/token_text.hpp"

#include <cstddef>

namespace Kelvo6 {

namespace {

// Longer literals are cut in messages.
constexpr std::size_t MAX_SHOWN_BYTES = 32;

// Null tells tokenKindText to try its other sources. An operator kind without a case here would be
// named "a token".
const char* operatorText(TokenType kind) {
    switch (kind) {
    case ASSIGN:
        return "=";
    case PLUS:
        return "+";
    case MINUS:
        return "-";
    case STAR:
        return "*";
    case SLASH:
        return "/";
    case PERCENT:
        return "%";
    case EQ:
        return "==";
    case NE:
        return "!=";
    case LT:
        return "<";
    case GT:
        return ">";
    case LE:
        return "<=";
    case GE:
        return ">=";
    case AND:
        return "&&";
    case OR:
        return "||";
    case NOT:
        return "!";
    case DOT:
        return ".";
    case DOTDOT:
        return "..";
    case QUESTION:
        return "?";
    case ARROW:
        return "->";
    case LBRACE:
        return "{";
    case RBRACE:
        return "}";
    case LPAREN:
        return "(";
    case RPAREN:
        return ")";
    case LBRACKET:
        return "[";
    case RBRACKET:
        return "]";
    case SEMICOLON:
        return ";";
    case COMMA:
        return ",";
    case COLON:
        return ":";
    case PLUS_ASSIGN:
        return "+=";
    case MINUS_ASSIGN:
        return "-=";
    case STAR_ASSIGN:
        return "*=";
    case SLASH_ASSIGN:
        return "/=";
    case PERCENT_ASSIGN:
        return "%=";
    case INCREMENT:
        return "++";
    case DECREMENT:
        return "--";
    default:
        return nullptr;
    }
}

std::string quoted(std::string_view text, char quote) {
    std::string out(1, quote);
    for (std::size_t i = 0; i < text.size() && i < MAX_SHOWN_BYTES; ++i) {
        // Where char is signed, bytes from 0x80 up are negative; without the unsigned cast below
        // they would all become spaces and UTF-8 text would be lost.
        const char c = text[i];
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += ' ';
        else
            out += c;
    }
    // The limit counts source bytes, not escaped ones: 32 bytes are shown whole, 33 lose the last
    // one and gain the dots.
    if (text.size() > MAX_SHOWN_BYTES) out += "...";
    return out + quote;
}

} // namespace

std::string tokenKindText(TokenType kind) {
    if (const char* text = operatorText(kind)) return std::string("'") + text + "'";
    // Must come before the table lookup: this kind is 35, below KEYWORD_COUNT, and would otherwise
    // be shown as 'type'.
    if (kind == BUILTIN_TYPE) return "a type name";
    if (kind < KEYWORD_COUNT) return std::string("'") + KEYWORD_WORDS[kind] + "'";
    // These kinds (87 and 88) lie past the end of KEYWORD_WORDS, so they are searched for rather
    // than indexed.
    for (const LaterKeyword& later : LATER_KEYWORDS)
        if (later.kind == kind) return std::string("'") + later.word + "'";
    switch (kind) {
    case IDENTIFIER:
        return "a name";
    case INT_LITERAL:
        return "an integer";
    case FLOAT_LITERAL:
        return "a number";
    case STRING_LITERAL:
        return "a string";
    case CHAR_LITERAL:
        return "a character";
    case COLOR_LITERAL:
        return "a colour";
    case END_OF_FILE:
        return "end of file";
    default:
        return "a token";
    }
}

std::string foundTokenText(const Token& token) {
    switch (token.type) {
    case END_OF_FILE:
        return "end of file";
    case STRING_LITERAL:
        return "the string " + quoted(token.text(), '"');
    case CHAR_LITERAL:
        return "the character " + quoted(token.text(), '\'');
    default:
        break;
    }
    // Empty strings never get here, so they still show as a pair of quotes.
    if (token.text().empty()) return tokenKindText(token.type);
    return quoted(token.text(), '\'');
}

} // namespace Kelvo6
