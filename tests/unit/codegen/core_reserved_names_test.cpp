// Names the generated C++ cannot carry are refused with their line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "codegen/reserved_names.hpp"
#include "lexer/lexer.hpp"

namespace Kelvo6 {
namespace {

// The message of the error raised for source, or "" when the names are accepted.
std::string refusal(const std::string& source) {
    Lexer lexer(source);
    const std::vector<Token> tokens = lexer.tokenize();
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
    EXPECT_EQ(refusal("main() { }"),
              "'main' at line 1 cannot be a name in the generated C++ (the name of the C++ entry "
              "point); choose another name");
    // The first offending name is reported.
    EXPECT_EQ(refusal("f(interface) {\n delete(1);\n}").substr(0, 16), "'interface' at l");
}

TEST(ReservedNames, MemberNamesStringsAndOrdinaryNamesPass) {
    EXPECT_EQ(refusal("f() { value o = {}; o.new = 1; print(o.near); print(\"main new\"); }"), "");
    EXPECT_EQ(refusal("f() { value newer = 1; value Near = 2; value mainly = 3; }"), "");
    EXPECT_EQ(refusal("main.script { }\nf() { near.x = 1; }"), "");
    EXPECT_EQ(refusal(""), "");
}

TEST(ReservedNames, Reasons) {
    EXPECT_EQ(reservedNameReason("class"), "a C++ keyword");
    EXPECT_EQ(reservedNameReason("template"), "a C++ keyword");
    EXPECT_EQ(reservedNameReason("far"), "a macro of <windows.h>");
    EXPECT_EQ(reservedNameReason("MessageBox"), "a macro of <windows.h>");
    EXPECT_EQ(reservedNameReason("main"), "the name of the C++ entry point");
    EXPECT_EQ(reservedNameReason("total"), "");
    EXPECT_EQ(reservedNameReason("min"), "");
}

} // namespace
} // namespace Kelvo6
