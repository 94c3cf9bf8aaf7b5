// Names the generated C++ cannot carry are refused with their line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "codegen/names/reserved_names.hpp"
#include "lexer/lexer.hpp"

namespace Kelvo6 {
namespace {

// The message of the error raised for source, or "" when the names are accepted.
std::string refusal(const std::string& source) {
    Lexer lexer(source);
    // Tokenizing stays outside the try block, so an error from the lexer fails the test and is not
    // mistaken for a refused name.
    const TokenList tokens = lexer.tokenize();
    try {
        checkReservedNames(tokens);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(ReservedNames, RefusedWithNameLineAndReason) {
    EXPECT_EQ(refusal("app.script {\n    f() {\n        value near = 1;\n    }\n}\n"),
              "'near' at line 3 cannot be a name in the generated C++ (a macro of <windows.h>); "
              "choose another name");
    EXPECT_EQ(refusal("f() {\n  value x = 1;\n  new = x;\n}"),
              "'new' at line 3 cannot be a name in the generated C++ (a C++ keyword); choose "
              "another name");
    // main names the entry function of a console program and its calls, nothing else.
    EXPECT_EQ(refusal("f() {\n  value main = 1;\n}"),
              "'main' at line 2 cannot be a name in the generated C++ (the name of the C++ entry "
              "point); choose another name");
    // A method called main is refused, unlike the function and the call in the next check. The 17
    // characters compared cover the name and its line, not the reason.
    EXPECT_EQ(refusal("class C {\n  main() { }\n}").substr(0, 17), "'main' at line 2 ");
    EXPECT_EQ(refusal("main() { }\nf() { main(); }"), "");
    // The first offending name is reported.
    EXPECT_EQ(refusal("f(interface) {\n delete(1);\n}").substr(0, 16), "'interface' at l");
}

TEST(ReservedNames, MemberNamesStringsAndOrdinaryNamesPass) {
    // A name after a dot is a member and a quoted text is a string token, so neither is compared
    // with the reserved names.
    EXPECT_EQ(refusal("f() { value o = {}; o.new = 1; print(o.near); print(\"main new\"); }"), "");
    // Names are compared whole and with their case: newer contains new, and Near differs from near
    // only in its first letter, yet both pass.
    EXPECT_EQ(refusal("f() { value newer = 1; value Near = 2; value mainly = 3; }"), "");
    EXPECT_EQ(refusal("main.script { }\nf() { near.x = 1; }"), "");
    EXPECT_EQ(refusal(""), "");
}

// The function gives only the reason, which the refusal message puts in parentheses. An empty
// string means that the name is free.
TEST(ReservedNames, Reasons) {
    EXPECT_EQ(reservedNameReason("class"), "a C++ keyword");
    EXPECT_EQ(reservedNameReason("template"), "a C++ keyword");
    EXPECT_EQ(reservedNameReason("far"), "a macro of <windows.h>");
    EXPECT_EQ(reservedNameReason("MessageBox"), "a macro of <windows.h>");
    EXPECT_EQ(reservedNameReason("main"), "the name of the C++ entry point");
    EXPECT_EQ(reservedNameReason("total"), "");
    EXPECT_EQ(reservedNameReason("min"), "");
}

// Names of generated temporaries, of the generated header and of the system headers.
TEST(ReservedNames, GeneratedAndSystemNames) {
    struct Case {
        const char* name;
        const char* reason;
    };
    // C++ reserves names that contain a double underscore, or begin with an underscore and a
    // capital, in every scope. That is why _Tmp has a reason and _tmp has none. h_ok is free here
    // because no component names are passed to this function; the handle check belongs to
    // checkReservedNames.
    const Case cases[] = {
        {"_o", "a name of the generated code"},
        {"_lcit", "a name of the generated code"},
        {"_recv", "a name of the generated code"},
        {"Value", "a name of the generated code"},
        {"ValueOperand", "a name of the generated code"},
        {"utf8_to_acp", "a name of the generated code"},
        {"hMainWnd", "a name of the generated code"},
        {"kelvo_set_checked", "a name of the generated code"},
        {"EOF", "a macro or object of the system headers"},
        {"stdout", "a macro or object of the system headers"},
        {"errno", "a macro or object of the system headers"},
        {"RGB", "a macro or object of the system headers"},
        {"MAX_PATH", "a macro or object of the system headers"},
        {"HWND", "a macro or object of the system headers"},
        {"WinMain", "a name of the generated code"},
        {"std", "a macro or object of the system headers"},
        {"__when_result_0", "a name reserved for the C++ implementation and the generated code"},
        {"Point__move", "a name reserved for the C++ implementation and the generated code"},
        {"_Tmp", "a name reserved for the C++ implementation and the generated code"},
        {"_tmp", ""},
        {"h_ok", ""},
        {"eof", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reservedNameReason(c.name), c.reason) << c.name;
}

TEST(ReservedNames, HandlesOfComponentsAndBuiltInFunctionNames) {
    const std::string source = "f() { value h_ok = 1; value h_other = 2; }";
    Lexer lexer(source);
    const TokenList tokens = lexer.tokenize();
    try {
        checkReservedNames(tokens, {"ok"});
        // This line is reached only if the check did not throw. Without it the test would pass
        // silently when h_ok is accepted.
        ADD_FAILURE() << "h_ok accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'h_ok' at line 1 cannot be a name in the generated C++ (the handle that the "
                  "generated window program declares for the component 'ok'); choose another "
                  "name");
    }
    // The component name must match in full: other2 reserves h_other2, not h_other, and without a
    // component ok the name h_ok passes too.
    EXPECT_NO_THROW(checkReservedNames(tokens, {"other2"}));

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
TEST(ReservedNames, ScanInPiecesFindsTheSameName) {
    // Several sources mix a name that is always reserved with one that depends on the components,
    // in both orders. The earlier of the two has to be reported, whichever kind it is.
    const char* const sources[] = {
        "f() { value h_ok = 1; value h_other = 2; }",
        "f() { value new = 1; value h_ok = 2; }",
        "f() { value hBmp_ok = 1; value main = 2; }",
        "f() { o.h_ok = 1; h_ok.x = 2; value hMenu_ok = 3; }",
        "class P {\n void print() { }\n}\napp.script {\n print(x) { }\n}",
        "app.script { f() { print(2); } }\nprint(a, (b)) { }",
        "f() { x.near = 1; value y = o.near; near = 2; }",
        "f() { value fine = 1; }",
    };
    NameSet components;
    components.insert("ok");
    for (const char* source : sources) {
        Lexer lexer{std::string(source)};
        const TokenList tokens = lexer.tokenize();
        // This stays empty when the name check accepts the source, so the last source compares two
        // empty strings.
        std::string whole;
        try {
            checkReservedNames(tokens, components);
        } catch (const std::runtime_error& e) {
            whole = e.what();
        }
        // The different step sizes make the pieces end at different tokens, for example between a
        // name and the dot or parenthesis that decides how it is read.
        for (std::size_t step = 1; step <= 4; ++step) {
            ReservedNameScan scan;
            // Each call passes the whole list and the end of the part available so far. The first
            // call has end 0 and sees no tokens.
            for (std::size_t end = 0; end < tokens.size(); end += step)
                scan.scan(tokens, end);
            // The loop stops before the full length: with 10 tokens and steps of 4 it passes 0, 4
            // and 8. This call hands over the remaining tokens.
            scan.scan(tokens, tokens.size());
            std::string pieces;
            try {
                // The component names are given only here, after all tokens have been scanned, so
                // a name like h_ok cannot be judged before this call.
                scan.finish(components);
            } catch (const std::runtime_error& e) {
                pieces = e.what();
            }
            EXPECT_EQ(pieces, whole) << source << " in steps of " << step;
        }
    }
}

} // namespace
} // namespace Kelvo6
