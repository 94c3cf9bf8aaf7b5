/*
 * Checks that #line directives escape the file name as a C string and that restore markers become
 * directives pointing back into the generated file.
 */
#include "codegen/translate/line_directives.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Kelvo6 {
namespace {

TEST(LineDirectives, NameTheFileAsACString) {
    EXPECT_EQ(lineDirective(7, "C:\\my \"src\"\\app.kelvo"),
              "#line 7 \"C:\\\\my \\\"src\\\"\\\\app.kelvo\"");
}

TEST(LineDirectives, RestoreMarkersNameTheGeneratedFileAtTheNextLine) {
    const std::string marker = LINE_RESTORE_MARKER;
    const std::string text = "a\n#line 3 \"p.kelvo\"\nx;\n" + marker + "\nb\n" + marker + "\nc";
    EXPECT_EQ(resolveLineRestores(text, "/g/main.cpp"),
              "a\n#line 3 \"p.kelvo\"\nx;\n#line 5 \"/g/main.cpp\"\nb\n#line 7 \"/g/main.cpp\"\nc");
}

TEST(LineDirectives, TextWithoutMarkersIsUnchanged) {
    const std::string text = "int a;\n  " + std::string(LINE_RESTORE_MARKER) + " // not alone\n";
    EXPECT_EQ(resolveLineRestores(text, "/g/main.cpp"), text);
}

} // namespace
} // namespace Kelvo6
