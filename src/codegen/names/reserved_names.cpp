// The reserved names of the generated C++: its keywords, the object-like macros of <windows.h>
// that ordinary words run into, and the program entry point.
#include "codegen/names/reserved_names.hpp"

#include "lexer/source_diagnostic.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Kelvo6 {

namespace {

const std::vector<std::string_view>& cppKeywords() {
    static const std::vector<std::string_view> words = {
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
const std::vector<std::string_view>& windowsMacros() {
    static const std::vector<std::string_view> words = {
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

// Names that generated code declares for its own temporaries and the names that the generated
// header and window program define.
const std::vector<std::string_view>& generatedNames() {
    static const std::vector<std::string_view> words = {
        "_it",
        "_arr",
        "_k",
        "_e",
        "_r",
        "_si",
        "_ei",
        "_sti",
        "_i",
        "_cur",
        "_lcr",
        "_lcit",
        "_lci",
        "_o",
        "_v",
        "_s",
        "_builtins",
        "_classes",
        "_this",
        "_recv",
        "_buf",
        "Value",
        "ValueOperand",
        "utf8_to_acp",
        "utf8_to_wide",
        "hMainWnd",
        "hInst",
        "hMainFont",
        "hWnd",
        "WndProc",
        "CreateControls",
        "WinMain",
        "DBG_LOG",
        "DBG_VAR",
        "DBG_BREAK",
    };
    return words;
}

// Macros and objects of the C, C++ and Windows headers that a name of the program would be
// replaced by, clash with, or silently mean.
const std::vector<std::string_view>& systemNames() {
    static const std::vector<std::string_view> words = {
        "std",       "EOF",          "BUFSIZ",       "FILENAME_MAX", "FOPEN_MAX",   "SEEK_SET",
        "SEEK_CUR",  "SEEK_END",     "TMP_MAX",      "stdin",        "stdout",      "stderr",
        "errno",     "EXIT_SUCCESS", "EXIT_FAILURE", "RAND_MAX",     "MB_CUR_MAX",  "CHAR_BIT",
        "INT_MAX",   "INT_MIN",      "UINT_MAX",     "LONG_MAX",     "LONG_MIN",    "LLONG_MAX",
        "LLONG_MIN", "SIZE_MAX",     "HUGE_VAL",     "INFINITY",     "NAN",         "M_PI",
        "RGB",       "MAX_PATH",     "INFINITE",     "HWND",         "HINSTANCE",   "HANDLE",
        "HDC",       "HBRUSH",       "HFONT",        "HMENU",        "HBITMAP",     "HICON",
        "HCURSOR",   "HMODULE",      "HGDIOBJ",      "COLORREF",     "LPARAM",      "WPARAM",
        "LRESULT",   "UINT",         "DWORD",        "WORD",         "BYTE",        "BOOL",
        "INT",       "LONG",         "ULONG",        "SHORT",        "CHAR",        "WCHAR",
        "MSG",       "RECT",         "POINT",        "SIZE",         "LPSTR",       "LPCSTR",
        "LPWSTR",    "LPCWSTR",      "WNDCLASS",     "WNDCLASSEX",   "WNDCLASSEXA", "PAINTSTRUCT",
        "CALLBACK",
    };
    return words;
}

// Functions, function templates and class templates of the C and C++ standard libraries that
// a call by a plain name reaches through "using namespace std;" or the C headers.
const std::vector<std::string_view>& standardLibraryNames() {
    static const std::vector<std::string_view> words = {
        "abort",       "abs",           "accumulate", "acos",        "addressof",  "advance",
        "all_of",      "any",           "any_cast",   "any_of",      "apply",      "array",
        "asin",        "atan",          "atan2",      "atof",        "atoi",       "atol",
        "begin",       "binary_search", "bind",       "boolalpha",   "bsearch",    "cbegin",
        "cbrt",        "ceil",          "cend",       "clamp",       "clock",      "copy",
        "copy_if",     "cos",           "cosh",       "count",       "count_if",   "cref",
        "data",        "dec",           "declval",    "deque",       "distance",   "div",
        "divides",     "empty",         "end",        "endl",        "equal",      "erase",
        "exchange",    "exit",          "exp",        "fabs",        "fill",       "fill_n",
        "find",        "find_if",       "fixed",      "floor",       "flush",      "fmod",
        "for_each",    "forward",       "function",   "gcd",         "get",        "getenv",
        "getline",     "greater",       "hash",       "hex",         "hypot",      "invoke",
        "iota",        "isinf",         "isnan",      "launder",     "lcm",        "left",
        "less",        "list",          "log",        "log10",       "log2",       "lower_bound",
        "make_pair",   "make_shared",   "make_tuple", "make_unique", "map",        "max",
        "max_element", "memcpy",        "memset",     "merge",       "min",        "min_element",
        "minmax",      "minus",         "modulus",    "move",        "multiplies", "negate",
        "next",        "none_of",       "oct",        "optional",    "pair",       "partition",
        "plus",        "pow",           "prev",       "printf",      "puts",       "qsort",
        "queue",       "quoted",        "raise",      "rand",        "rbegin",     "ref",
        "remove",      "remove_if",     "rename",     "rend",        "replace",    "reverse",
        "right",       "rotate",        "round",      "search",      "set",        "shuffle",
        "signal",      "sin",           "sinh",       "size",        "sort",       "sprintf",
        "sqrt",        "srand",         "ssize",      "stable_sort", "stack",      "stod",
        "stof",        "stoi",          "stol",       "stoll",       "strcmp",     "string",
        "strlen",      "swap",          "system",     "tan",         "tanh",       "terminate",
        "tie",         "time",          "to_string",  "transform",   "trunc",      "tuple",
        "unique",      "upper_bound",   "variant",    "vector",      "visit",      "ws",
    };
    return words;
}

} // namespace

namespace {

// Every reserved name with the reason of the first group that holds it.
class ReasonTable {
public:
    ReasonTable() {
        add(cppKeywords(), "a C++ keyword");
        add(windowsMacros(), "a macro of <windows.h>");
        add({"main"}, "the name of the C++ entry point");
        add(generatedNames(), GENERATED);
        add(systemNames(), "a macro or object of the system headers");
    }

    // Null when the name is in no group.
    const char* find(std::string_view name) const {
        // Most names of a program share their first byte and length with no reserved name.
        if (name.empty() || !(lengthsByFirst[static_cast<unsigned char>(name[0])] & lengthBit(name)))
            return nullptr;
        const std::size_t at = names.find(name);
        return at == NameSet::npos ? nullptr : reasons[at];
    }

    static constexpr const char* GENERATED = "a name of the generated code";

private:
    NameSet names;
    std::vector<const char*> reasons;
    // Per first byte, a bit for each length of a name of the table (the last bit for all
    // lengths from 63 on).
    std::uint64_t lengthsByFirst[256] = {};

    static std::uint64_t lengthBit(std::string_view name) {
        return std::uint64_t(1) << (name.size() < 63 ? name.size() : 63);
    }

    void add(const std::vector<std::string_view>& group, const char* reason) {
        for (std::string_view name : group) {
            if (!names.insert(name)) continue; // an earlier group keeps its reason
            reasons.push_back(reason);
            lengthsByFirst[static_cast<unsigned char>(name[0])] |= lengthBit(name);
        }
    }
};

const ReasonTable& reasonTable() {
    static const ReasonTable table;
    return table;
}

const NameSet& standardLibrarySet() {
    static const NameSet names = [] {
        NameSet set;
        for (std::string_view name : standardLibraryNames())
            set.insert(name);
        return set;
    }();
    return names;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The reason of reservedNameReason; null when the name can be used.
const char* reservedReason(std::string_view name) {
    // No name of the groups begins with "kelvo_", so the prefix never hides an earlier group.
    if (const char* reason = reasonTable().find(name)) return reason;
    if (startsWith(name, "kelvo_")) return ReasonTable::GENERATED;
    if (name.find("__") != std::string_view::npos ||
        (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z'))
        return "a name reserved for the C++ implementation and the generated code";
    return nullptr;
}

} // namespace

bool isStandardLibraryName(std::string_view name) {
    return standardLibrarySet().contains(name);
}

std::string reservedNameReason(std::string_view name) {
    const char* reason = reservedReason(name);
    return reason ? std::string(reason) : std::string();
}

std::string controlHandleReason(std::string_view name, const NameSet& components) {
    if (components.empty() || name.size() < 3 || name[0] != 'h') return std::string();
    for (std::string_view prefix : {std::string_view("h_"), std::string_view("hMenu_"),
                                    std::string_view("hBmp_")}) {
        if (name.size() > prefix.size() && startsWith(name, prefix)) {
            const std::string_view component = name.substr(prefix.size());
            if (components.contains(component))
                return "the handle that the generated window program declares for the "
                       "component '" +
                       std::string(component) + "'";
        }
    }
    return std::string();
}

namespace {

// Whether the name at i starts the definition of a function: name, a parenthesised list and
// the opening brace of a body.
bool startsDefinition(const TokenList& tokens, std::size_t i) {
    if (i + 1 >= tokens.size() || tokens[i + 1].type != LPAREN) return false;
    int depth = 0;
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
        if (tokens[j].type == LPAREN) ++depth;
        if (tokens[j].type == RPAREN && --depth == 0)
            return j + 1 < tokens.size() && tokens[j + 1].type == LBRACE;
    }
    return false;
}

// The refusal of a name, in the words of checkReservedNames.
SourceError nameRefusal(std::string_view name, int line, int column, const std::string& reason) {
    const std::string word(name);
    return SourceError("'" + word + "' at line " + std::to_string(line) +
                           " cannot be a name in the generated C++ (" + reason +
                           "); choose another name",
                       line, column, "'" + word + "' cannot be a name (" + reason + ")");
}

// Whether the name has the form of a component's handle (controlHandleReason's prefixes).
bool mayBeHandle(std::string_view name) {
    if (name.size() < 3 || name[0] != 'h') return false;
    for (std::string_view prefix : {std::string_view("h_"), std::string_view("hMenu_"),
                                    std::string_view("hBmp_")})
        if (name.size() > prefix.size() && startsWith(name, prefix)) return true;
    return false;
}

} // namespace

void ReservedNameScan::scan(const TokenList& tokens, std::size_t end) {
    end = std::min(end, tokens.size());
    if (refused || end <= next) return;
    for (std::size_t i = next; i < end; ++i) {
        const Token& token = tokens[i];
        const bool followsDot = afterDot;
        afterDot = token.type == DOT;
        if (token.type == KW_CLASS) classPending = true;
        if (token.type == LBRACE) {
            if (classPending && classDepth < 0) classDepth = depth;
            classPending = false;
            ++depth;
        }
        if (token.type == RBRACE && depth > 0 && --depth == classDepth) classDepth = -1;
        if (token.type != IDENTIFIER) continue;
        const std::string_view name = token.text();
        if ((name == "print" || name == "alert") && classDepth < 0 && !followsDot &&
            startsDefinition(tokens, i)) {
            const std::string word(name);
            refused = std::make_exception_ptr(
                SourceError("'" + word + "' at line " + std::to_string(token.line) +
                                " cannot name a function: " + word +
                                " is built in; choose another name",
                            token.line, token.column(),
                            "'" + word + "' cannot name a function (it is built in)"));
            break;
        }
        // A name before or after a dot is a script's window name, a member, or an object
        // whose declaration (where it is checked) is elsewhere.
        if (followsDot) continue;
        if (i + 1 < tokens.size() && tokens[i + 1].type == DOT) continue;
        // "Value" before a name is the type word of a declaration.
        if (name == "Value" && i + 1 < tokens.size() && tokens[i + 1].type == IDENTIFIER) continue;
        // A function main outside a class is the program's entry (its C++ name differs), and
        // so are its calls.
        if (name == "main" && classDepth < 0 && i + 1 < tokens.size() &&
            tokens[i + 1].type == LPAREN)
            continue;
        if (const char* reason = reservedReason(name)) {
            refused = std::make_exception_ptr(nameRefusal(name, token.line, token.column(), reason));
            break;
        }
        if (mayBeHandle(name)) handleNames.push_back(HandleName{name, token.line, token.column()});
    }
    next = end;
}

void ReservedNameScan::finish(const NameSet& components) const {
    // Every name kept aside comes before the first one refused outright.
    if (!components.empty())
        for (const HandleName& handle : handleNames) {
            const std::string reason = controlHandleReason(handle.name, components);
            if (!reason.empty()) throw nameRefusal(handle.name, handle.line, handle.column, reason);
        }
    if (refused) std::rethrow_exception(refused);
}

void ReservedNameScan::finish(const AST& ast) const {
    // Only names kept aside need the window's component names: most programs keep none.
    NameSet components;
    if (ast.kelvo && !handleNames.empty())
        for (const auto& component : ast.kelvo->components)
            if (component) components.insert(component->name);
    finish(components);
}

std::string_view functionCppName(std::string_view name) {
    return name == "main" ? std::string_view("kelvo_main") : name;
}

void checkReservedNames(const TokenList& tokens, const std::set<std::string>& components) {
    NameSet names;
    for (const std::string& component : components)
        names.insert(component);
    checkReservedNames(tokens, names);
}

void checkReservedNames(const TokenList& tokens, const AST& ast) {
    ReservedNameScan scan;
    scan.scan(tokens, tokens.size());
    scan.finish(ast);
}

void checkReservedNames(const TokenList& tokens, const NameSet& components) {
    ReservedNameScan scan;
    scan.scan(tokens, tokens.size());
    scan.finish(components);
}

} // namespace Kelvo6
