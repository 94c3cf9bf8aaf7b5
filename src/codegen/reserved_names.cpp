// The reserved names of the generated C++: its keywords, the object-like macros of <windows.h>
// that ordinary words run into, and the program entry point.
#include "codegen/reserved_names.hpp"

#include <set>
#include <stdexcept>

namespace Kelvo6 {

namespace {

// The set is built on the first call and shared by all later ones; the language makes that first
// construction safe across threads. Callers get a reference, so nothing is copied per lookup.
const std::set<std::string>& cppKeywords() {
    static const std::set<std::string> words = {
        "alignas",       "alignof",     "and",
        "and_eq",        "asm",         "auto",
        "bitand",        "bitor",       "bool",
        "break",         "case",        "catch",
        "char",          "char8_t",     "char16_t",
        "char32_t",      "class",       "compl",
        "concept",       "const",       "consteval",
        "constexpr",     "constinit",   "const_cast",
        "continue",      "co_await",    "co_return",
        "co_yield",      "decltype",    "default",
        "delete",        "do",          "double",
        "dynamic_cast",  "else",        "enum",
        "explicit",      "export",      "extern",
        "false",         "float",       "for",
        "friend",        "goto",        "if",
        "inline",        "int",         "long",
        "mutable",       "namespace",   "new",
        "noexcept",      "not",         "not_eq",
        "nullptr",       "operator",    "or",
        "or_eq",         "private",     "protected",
        "public",        "register",    "reinterpret_cast",
        "requires",      "return",      "short",
        "signed",        "sizeof",      "static",
        "static_assert", "static_cast", "struct",
        "switch",        "template",    "this",
        "thread_local",  "throw",       "true",
        "try",           "typedef",     "typeid",
        "typename",      "union",       "unsigned",
        "using",         "virtual",     "void",
        "volatile",      "wchar_t",     "while",
        "xor",           "xor_eq",
    };
    return words;
}

// Object-like macros of <windows.h> that replace a plain identifier wherever it appears, and
// the ANSI/wide function names the generated window program itself calls.
const std::set<std::string>& windowsMacros() {
    // Words are compared exactly, including case, so near and NEAR both need an entry. A word in
    // another mixture of cases, such as Near, is not found.
    static const std::set<std::string> words = {
        "near",
        "far",
        "NEAR",
        "FAR",
        "pascal",
        "PASCAL",
        "cdecl",
        "CDECL",
        "interface",
        "small",
        "hyper",
        "IN",
        "OUT",
        "OPTIONAL",
        "CONST",
        "VOID",
        "CALLBACK",
        "WINAPI",
        "APIENTRY",
        "WINAPIV",
        "TRUE",
        "FALSE",
        "NULL",
        "ERROR",
        "DELETE",
        "TRANSPARENT",
        "OPAQUE",
        "ABSOLUTE",
        "RELATIVE",
        "MessageBox",
        "CreateWindow",
        "CreateWindowEx",
        "DefWindowProc",
        "RegisterClass",
        "RegisterClassEx",
        "GetMessage",
        "DispatchMessage",
        "SendMessage",
        "PostMessage",
        "SetWindowText",
        "GetWindowText",
        "GetWindowTextLength",
        "LoadIcon",
        "LoadCursor",
        "LoadImage",
        "CreateFont",
        "CreateFontIndirect",
        "DrawText",
        "TextOut",
        "GetObject",
    };
    return words;
}

} // namespace

// The sets are asked in turn and the first match gives the reason: delete is reported as a
// keyword, DELETE as a macro, and Delete is allowed. The returned text is a phrase that
// checkReservedNames() puts in brackets in its message.
std::string reservedNameReason(const std::string& name) {
    if (cppKeywords().count(name)) return "a C++ keyword";
    if (windowsMacros().count(name)) return "a macro of <windows.h>";
    if (name == "main") return "the name of the C++ entry point";
    return std::string();
}

// Works on tokens and not on declarations, so a mere use of a reserved word is refused as well as
// its declaration. It stops at the first hit by throwing; returning normally means that no checked
// identifier is reserved.
void checkReservedNames(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        // The token list also holds keywords, literals and signs of the source language; just the
        // identifiers are looked up.
        if (token.type != IDENTIFIER) continue;
        // A name before or after a dot is a script's window name, a member, or an object
        // whose declaration (where it is checked) is elsewhere.
        if (i > 0 && tokens[i - 1].type == DOT) continue;
        // Both neighbour tests check the bounds first, so the first and the last token are handled
        // too. In box.small neither name is checked, while small in small = 1 is refused.
        if (i + 1 < tokens.size() && tokens[i + 1].type == DOT) continue;
        const std::string reason = reservedNameReason(token.lexeme);
        if (reason.empty()) continue;
        throw std::runtime_error("'" + token.lexeme + "' at line " + std::to_string(token.line) +
                                 " cannot be a name in the generated C++ (" + reason +
                                 "); choose another name");
    }
}

} // namespace Kelvo6
