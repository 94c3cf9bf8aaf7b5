// The names that collide in the generated C++ (its keywords, the object-like macros of
// <windows.h> that ordinary words run into, the names of the runtime and the program entry
// point), and the scan that refuses the names kept for renamed ones.
#include "codegen/names/reserved_names.hpp"

#include "codegen/names/cpp_names.hpp"

#include "lexer/source_diagnostic.hpp"
#include "support/name_set.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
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
        "ValueArray",
        "ValueMap",
        "ValueArrayCell",
        "ValueMapCell",
        "ValueTextCell",
        "ClassRecord",
        "KelvoLayout",
        "KelvoCanvasPaint",
        "KelvoListMessages",
        "KelvoTimer",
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

// The names of the groups above, with a quick test that most names of a program pass.
class CollidingNames {
public:
    CollidingNames() {
        for (const auto* group : {&cppKeywords(), &windowsMacros(), &generatedNames(), &systemNames()})
            add(*group);
        // The entry point of C++; a function main of the program is the console entry.
        add({"main"});
    }

    bool contains(std::string_view name) const {
        // Most names of a program share their first byte and length with no name of the table.
        if (name.empty() || !(lengthsByFirst[static_cast<unsigned char>(name[0])] & lengthBit(name)))
            return false;
        return names.contains(name);
    }

private:
    NameSet names;
    // Per first byte, a bit for each length of a name of the table (the last bit for all
    // lengths from 63 on).
    std::uint64_t lengthsByFirst[256] = {};

    static std::uint64_t lengthBit(std::string_view name) {
        return std::uint64_t(1) << (name.size() < 63 ? name.size() : 63);
    }

    void add(const std::vector<std::string_view>& group) {
        for (std::string_view name : group) {
            names.insert(name);
            lengthsByFirst[static_cast<unsigned char>(name[0])] |= lengthBit(name);
        }
    }
};

const CollidingNames& collidingNames() {
    static const CollidingNames table;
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

} // namespace

bool collidesInGeneratedCpp(std::string_view name) {
    // The generated code's temporaries all begin with an underscore, and C++ keeps names with
    // two underscores in a row for itself (the helpers of class methods are Class__method).
    if (name.empty() || name[0] == '_' || name.find("__") != std::string_view::npos) return true;
    return collidingNames().contains(name) || startsWith(name, "kelvo_");
}

bool isStandardLibraryName(std::string_view name) {
    return standardLibrarySet().contains(name);
}

bool isReservedName(std::string_view name) {
    return startsWith(name, RENAMED_PREFIX);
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

SourceError prefixRefusal(std::string_view name, int line, int column) {
    const std::string word(name);
    const std::string reason =
        "names beginning with " + std::string(RENAMED_PREFIX) + " are kept for renamed names";
    return SourceError("'" + word + "' at line " + std::to_string(line) +
                           " cannot be a name in the generated C++ (" + reason +
                           "); choose another name",
                       line, column, "'" + word + "' cannot be a name (" + reason + ")");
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
        // A name after a dot is a member, written as a map key; one before a dot is a script's
        // window name or an object whose declaration (where it is checked) is elsewhere.
        if (followsDot) continue;
        if (i + 1 < tokens.size() && tokens[i + 1].type == DOT) continue;
        if (isReservedName(name)) {
            refused = std::make_exception_ptr(prefixRefusal(name, token.line, token.column()));
            break;
        }
    }
    next = end;
}

void ReservedNameScan::finish() const {
    if (refused) std::rethrow_exception(refused);
}

void checkReservedNames(const TokenList& tokens) {
    ReservedNameScan scan;
    scan.scan(tokens, tokens.size());
    scan.finish();
}

} // namespace Kelvo6
