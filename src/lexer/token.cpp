#include "lexer/token.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace Kelvo6 {

const std::array<const char*, KEYWORD_COUNT> KEYWORD_WORDS = {
    "kelvo", "script",    "class",   "typename", "value", "int",     "double", "string", "bool",
    "array", "container", "map",     "function", "macro", "pointer", "import", "using",  "on",
    "is",    "return",    "if",      "else",     "for",   "while",   "in",     "where",  "try",
    "catch", "throw",     "private", "public",   "true",  "false",   "null",   "cpp",    "type",
    "defer", "expect",    "therebe", "have",     "when",  "able",    "file",   "void"};

const std::array<LaterKeyword, 2> LATER_KEYWORDS = {
    {{KW_BREAK, "break"}, {KW_CONTINUE, "continue"}}};

const std::vector<std::string> standardTypes = {
    "value",    "int",     "double", "string",   "bool",     "array",    "container",
    "map",      "button",  "text",   "entry",    "textarea", "checkbox", "radio",
    "combobox", "listbox", "slider", "progress", "panel",    "group",    "tab",
    "canvas",   "picture", "menu",   "timer",    "window",   "color",    "font",
    "position", "size",    "rect",   "cursor",   "icon"};

namespace {

// Every byte value once, in order, so that byteText can point at any of them.
struct ByteTable {
    char bytes[256];
    ByteTable() {
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<char>(i);
    }
};

} // namespace

Token::Token(TokenType type, std::string_view text, int line, int column) : Token() {
    if (fitsShort(text.size(), column)) {
        *this = makeShort(type, text.data(), static_cast<std::uint32_t>(text.size()), line, column);
        return;
    }
    // Only tokens made outside the lexer come here (the lexer spills into its token list), and
    // few of them: the records are kept for good. The compiler runs on one thread.
    static std::deque<Spill> spills;
    spills.push_back(Spill{text, column});
    *this = makeSpilled(type, &spills.back(), line);
}

std::string_view byteText(unsigned char byte) {
    static const ByteTable table;
    return std::string_view(table.bytes + byte, 1);
}

Value Token::value() const {
    switch (type) {
    case INT_LITERAL:
        return Value(decodeIntLiteral(text()));
    case CHAR_LITERAL:
        return Value(text().empty() ? 0 : static_cast<int>(static_cast<signed char>(text()[0])));
    case FLOAT_LITERAL:
        // The text ends where the lexer stopped, not where strtod would (an exponent).
        return Value(decodeFloatLiteral(text()));
    case STRING_LITERAL:
    case COLOR_LITERAL:
        return Value(str());
    default:
        return Value();
    }
}

int decodeIntLiteral(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int>(value);
}

double decodeFloatLiteral(std::string_view text) {
    char shortCopy[64];
    if (text.size() < sizeof shortCopy) {
        std::memcpy(shortCopy, text.data(), text.size());
        shortCopy[text.size()] = '\0';
        return std::strtod(shortCopy, nullptr);
    }
    return std::strtod(std::string(text).c_str(), nullptr);
}

} // namespace Kelvo6
