// Names that would collide in the generated C++ are written with the renamed prefix; the only
// names refused are those that begin with the prefix (and print or alert naming a function).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "codegen/names/cpp_names.hpp"
#include "codegen/names/reserved_names.hpp"
#include "gen_builders.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {
namespace {

// The message of the error raised for source, or "" when the names are accepted.
std::string refusal(const std::string& source) {
    Lexer lexer(source);
    const TokenList tokens = lexer.tokenize();
    try {
        checkReservedNames(tokens);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(RenamedNames, OnlyThePrefixIsRefused) {
    EXPECT_EQ(refusal("app.script {\n    f() {\n        value kv_total = 1;\n    }\n}\n"),
              "'kv_total' at line 3 cannot be a name in the generated C++ (names beginning with "
              "kv_ are kept for renamed names); choose another name");
    EXPECT_EQ(refusal("f(kv_) { }").substr(0, 19), "'kv_' at line 1 can");
    // Member names are map keys; names that only look like the prefix are names.
    EXPECT_EQ(refusal("f() { value o = {}; o.kv_x = 1; value kvx = 2; value Kv_y = 3; }"), "");
    // Every other name is written under a name the C++ can carry.
    EXPECT_EQ(refusal("f(new, near) {\n value main = EOF; value _lcit = h_ok; delete(1);\n}"),
              "");
    EXPECT_EQ(refusal(""), "");
}

TEST(RenamedNames, BuiltInFunctionsCannotBeRedefined) {
    EXPECT_EQ(refusal("app.script {\n    print(x) {\n    }\n}\n"),
              "'print' at line 2 cannot name a function: print is built in; choose another name");
    EXPECT_EQ(refusal("app.script { value alert(string s) { return 1; } }").substr(0, 20),
              "'alert' at line 1 ca");
    // Calls, and methods of a class, may use the names.
    EXPECT_EQ(refusal("class P {\n    void print() { print(1); }\n}\n"
                      "app.script { f() { print(2); alert(3); if (print(1)) { } } }"),
              "");
}

// The check done in pieces, as the compiler does it while the parse goes on, finds the same
// name as the check of the whole list, wherever the pieces end.
TEST(RenamedNames, ScanInPiecesFindsTheSameName) {
    const char* const sources[] = {
        "f() { value new = 1; value kv_a = 2; }",
        "f() { o.kv_a = 1; kv_b.x = 2; value kv_c = 3; }",
        "class P {\n void print() { }\n}\napp.script {\n print(x) { }\n}",
        "app.script { f() { print(2); } }\nprint(a, (b)) { }",
        "f() { value fine = 1; }",
    };
    for (const char* source : sources) {
        Lexer lexer{std::string(source)};
        const TokenList tokens = lexer.tokenize();
        std::string whole;
        try {
            checkReservedNames(tokens);
        } catch (const std::runtime_error& e) {
            whole = e.what();
        }
        for (std::size_t step = 1; step <= 4; ++step) {
            ReservedNameScan scan;
            for (std::size_t end = 0; end < tokens.size(); end += step)
                scan.scan(tokens, end);
            scan.scan(tokens, tokens.size());
            std::string pieces;
            try {
                scan.finish();
            } catch (const std::runtime_error& e) {
                pieces = e.what();
            }
            EXPECT_EQ(pieces, whole) << source << " in steps of " << step;
        }
    }
}

// The C++ text of each name, in a console program and in a window program with a component ok.
TEST(RenamedNames, CollidingNamesTakeThePrefix) {
    struct Case {
        const char* name;
        const char* console;
        const char* window;
    };
    const Case cases[] = {
        // C++ keywords that are not Kelvo's, macros of the system headers, the entry point.
        {"new", "kv_new", "kv_new"},
        {"default", "kv_default", "kv_default"},
        {"char", "kv_char", "kv_char"},
        {"operator", "kv_operator", "kv_operator"},
        {"small", "kv_small", "kv_small"},
        {"near", "kv_near", "kv_near"},
        {"interface", "kv_interface", "kv_interface"},
        {"IN", "kv_IN", "kv_IN"},
        {"EOF", "kv_EOF", "kv_EOF"},
        {"std", "kv_std", "kv_std"},
        {"main", "kv_main", "kv_main"},
        // The runtime, the generated code's temporaries and names C++ keeps for itself.
        {"Value", "kv_Value", "kv_Value"},
        {"ValueMap", "kv_ValueMap", "kv_ValueMap"},
        {"hMainWnd", "kv_hMainWnd", "kv_hMainWnd"},
        {"hWnd", "kv_hWnd", "kv_hWnd"},
        {"kelvo_main", "kv_kelvo_main", "kv_kelvo_main"},
        {"_lcit", "kv__lcit", "kv__lcit"},
        {"_count", "kv__count", "kv__count"},
        {"Point__move", "kv_Point__move", "kv_Point__move"},
        // The window procedure's own names matter only where there is one.
        {"msg", "msg", "kv_msg"},
        {"wParam", "wParam", "kv_wParam"},
        {"lParam", "lParam", "kv_lParam"},
        {"closing", "closing", "kv_closing"},
        {"item", "item", "kv_item"},
        {"h_ok", "h_ok", "kv_h_ok"},
        {"hMenu_ok", "hMenu_ok", "kv_hMenu_ok"},
        {"hBmp_ok", "hBmp_ok", "kv_hBmp_ok"},
        // Names that collide with nothing keep their text.
        {"h_other", "h_other", "h_other"},
        {"mouse", "mouse", "mouse"},
        {"total", "total", "total"},
        {"min", "min", "min"},
        {"Near", "Near", "Near"},
        {"newer", "newer", "newer"},
        {"a_b", "a_b", "a_b"},
    };
    Kelvo window;
    window.name = "Win";
    window.components.push_back(std::make_unique<Component>());
    window.components.back()->name = "ok";
    CppNames console;
    CppNames windowNames;
    windowNames.enterWindow(window);
    for (const Case& c : cases) {
        EXPECT_EQ(console.of(c.name).text(), c.console) << c.name;
        EXPECT_EQ(windowNames.of(c.name).text(), c.window) << c.name;
    }
    windowNames.clear();
    EXPECT_EQ(windowNames.of("msg").text(), "msg");
}

struct RenamedGeneration : gen::GenFixture {
    // The header and main.cpp generated for source, one after the other.
    std::string generated(const std::string& source) {
        tokens = Lexer(source).tokenize();
        Parser parser(tokens);
        ast = parser.parse();
        gen.generate(*ast, "m", "i", false, false);
        return headerOut.str() + mainOut.str();
    }
    TokenList tokens;
    std::unique_ptr<AST> ast;
};

// Every place a name is written takes the same C++ text, while texts the program shows (map
// keys, class names, member names) keep the name of the source.
TEST_F(RenamedGeneration, EveryPlaceOfANameTakesTheSameText) {
    const std::string text = generated(
        "value new = 1;\n"
        "class char {\n"
        "    int default;\n"
        "    char(default) { }\n"
        "    value delete(near) { return default + near; }\n"
        "}\n"
        "app.script {\n"
        "    small(EOF) { return EOF + new; }\n"
        "    test() {\n"
        "        char c = char(2);\n"
        "        for (value item : {1}) { print(c.delete(item)); }\n"
        "        try { throw 1; } catch (_e) { print(_e); }\n"
        "        print(small(3), [long for long in {1}]);\n"
        "    }\n"
        "}\n");
    for (const char* expected : {
             "Value kv_new = ",
             "void kv_char__kv_char(Value& _this, Value kv_default)",
             "Value kv_char__kv_delete(Value& _this, Value kv_near)",
             "auto& kv_default = _this.slotIn(char__class, 0, \"default\");",
             "_this.slotIn(char__class, 0, \"default\") = kv_default;",
             "return (kv_default + kv_near);",
             "Value kv_small(Value kv_EOF)",
             "return (kv_EOF + kv_new);",
             "Value::makeObject(char__class)",
             "kv_char__kv_char(_o, 2)",
             "Value item = _e;",
             "kv_char__kv_delete(c, item)",
             "Value kv__e = Value::fromCaught();",
             "Value(kv__e).toString()",
             "Value kv_long = _lcit.items()[_lci];",
         })
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
    EXPECT_EQ(std::string::npos, text.find("Value new ")) << text;
}

// In a window program the names of the window procedure and of the handles are renamed, and a
// global of a component's name is the global, not the component's handle.
TEST_F(RenamedGeneration, WindowProgramNamesReadTheProgramsOwnValues) {
    const std::string text = generated(
        "value msg = \"hi\";\n"
        "value shown = 5;\n"
        "value h_ok = 1;\n"
        "value lParam = 2;\n"
        "kelvo Win {\n"
        "    text shown { text = \"x\"; }\n"
        "    text default { text = \"x\"; }\n"
        "    button ok { text = \"Go\"; on click { print(msg, wParam(), shown, h_ok); ok.text = \"a\"; } }\n"
        "}\n"
        "Win.script {\n"
        "    wParam() { default.text = \"y\"; return lParam; }\n"
        "}\n");
    for (const char* expected : {
             "Value kv_msg = ",
             "Value shown = ",
             "Value kv_h_ok = ",
             "Value kv_wParam()",
             "Value(kv_msg).toString()",
             "Value(kv_wParam()).toString()",
             "Value(shown).toString()",
             "Value(kv_h_ok).toString()",
             "Value ok = Value::makeHandle((void*)h_ok);",
             "Value kv_default = Value::makeHandle((void*)h_default);",
             "(kv_default, std::string(\"y\"))",
         })
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
    // The global shown hides the component shown.
    EXPECT_EQ(std::string::npos, text.find("Value shown = Value::makeHandle")) << text;
}

} // namespace
} // namespace Kelvo6
