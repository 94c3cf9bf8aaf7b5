#include "lexer/token.hpp"

#include <utility>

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

Token::Token(TokenType type, std::string lexeme, int line, int column)
    : type(type), line(line), column(column), lexeme(std::move(lexeme)) {}

Value Token::value() const {
    switch (type) {
    case INT_LITERAL:
    case CHAR_LITERAL:
        return Value(intValue);
    case FLOAT_LITERAL:
        return Value(floatValue);
    case STRING_LITERAL:
    case COLOR_LITERAL:
        return Value(lexeme);
    default:
        return Value();
    }
}

} // namespace Kelvo6
