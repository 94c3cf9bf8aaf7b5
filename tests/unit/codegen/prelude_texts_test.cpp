// The fixed runtime texts arrive byte for byte as generated programs must carry them.
#include "codegen/runtime/prelude.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace Kelvo6 {
namespace {

// Splits at line feeds; a text ending in "\n" gives no empty last piece.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    // Reads from a copy of the text held by the stream. An empty line in the middle is kept:
    // "a\n\nb\n" gives "a", "" and "b", while "a\n\n" gives "a" and "".
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// DBG_LOG and DBG_VAR print the text of a Value, so they take any message and any variable.
TEST(PreludeTexts, DebugSupportBlock) {
    // In these literals "\n" ends a line of the generated text, while "\\n" puts a backslash and
    // an n into the printf format there. DBG_BREAK is split over two literals only here; in the
    // generated text it is one line, as a macro without continuation marks must be. DBG_VAR(count)
    // joins the name with " = " and the value's text, then hands the result to DBG_LOG, so a count
    // that prints as 3 gives "count = 3" after the file name. The block ends with an empty line.
    EXPECT_EQ(
        debugSupportText(),
        "// ===== DEBUG SUPPORT =====\n"
        "#define DBG_LOG(msg) std::printf(\"[DBG] %s: %s\\n\", __FILE__, Value(msg).c_str())\n"
        "#define DBG_VAR(x) DBG_LOG(#x \" = \" + Value(x).toString())\n"
        "#define DBG_BREAK() std::printf(\"[DBG] breakpoint at %s:%d\\n\", __FILE__, "
        "__LINE__) /* set breakpoint here */\n"
        "\n");
}

TEST(PreludeTexts, Utf8ToAcp) {
    // The generated function goes from UTF-8 through UTF-16 to the ANSI code page, since Windows
    // has no direct conversion. Each step calls the API twice, first with no buffer to learn the
    // length and then to fill a string of that size. Lengths are passed explicitly, so no
    // terminating null is counted or written. Empty input returns early because the API treats a
    // source length of 0 as an error. With code page 1252 the euro sign takes 3 bytes as UTF-8, 1
    // wide character in between and 1 byte at the end.
    EXPECT_EQ(utf8ToAcpText(),
              "// UTF-8 -> ANSI (ACP)\n"
              "inline std::string utf8_to_acp(const std::string& u8) {\n"
              "    if (u8.empty()) return std::string();\n"
              "    int wlen = MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), NULL, "
              "0);\n"
              "    std::wstring w(wlen, 0);\n"
              "    MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), &w[0], wlen);\n"
              "    int alen = WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), NULL, 0, "
              "NULL, NULL);\n"
              "    std::string ret(alen, 0);\n"
              "    WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), &ret[0], alen, NULL, "
              "NULL);\n"
              "    return ret;\n"
              "}\n");
}

TEST(PreludeTexts, Utf8ToWide) {
    // The same two-call pattern as the first half of utf8_to_acp: ask for the length, size the
    // string, then fill it. The length counts wide characters, not bytes, so a two-byte "é" gives
    // a string of length 1. The early return again keeps a zero length away from the API. Unlike
    // the debug block, this text ends right after its closing brace line, with no empty line
    // behind it.
    EXPECT_EQ(utf8ToWideText(),
              "// UTF-8 -> wide\n"
              "inline std::wstring utf8_to_wide(const std::string& u8) {\n"
              "    if (u8.empty()) return std::wstring();\n"
              "    int len = MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), NULL, "
              "0);\n"
              "    std::wstring ret(len, 0);\n"
              "    MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), &ret[0], len);\n"
              "    return ret;\n"
              "}\n");
}

TEST(PreludeTexts, StreamOperator) {
    // Streaming goes through toString(), as the operator+ overloads with a text on the left do, so
    // a value reads the same whether it is streamed or joined to a string. Returning the stream
    // lets generated code chain further output.
    EXPECT_EQ(streamOperatorText(), "inline std::ostream& operator<<(std::ostream& os, const "
                                    "Value& v) { return os << v.toString(); }\n\n");
}

TEST(PreludeTexts, ValueDefinitionIsPlainTextEndingInAnEmptyLine) {
    const std::string& text = runtimeValueDefinitionText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("struct Value;\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

// Whole lines that must appear in this order: the size check, the members that generated code
// calls by name (type tests, reads that add nothing, the for-each list, the never-trapping
// division, the caught-exception helper) and the operators with a plain left operand.
const char* const VALUE_LINES_IN_ORDER[] = {
    "struct Value;",
    "struct Value {",
    "    Value(std::ostream&) : i(0) {}",
    "    static Value makeObject(const std::string& className) {",
    "    bool is(const char* type) const {",
    "    long long asLong() const { return isFloat() ? wholeOf(d) : intValue(); }",
    "    Value& get(const std::string& key, int line = 0) const {",
    "    Value& at(const Value& index, int line = 0) const {",
    "    Value& operator[](const std::string& key) {",
    "    static std::string charAt(const std::string& text, long long index) {",
    "    ValueArray& loopElements() {",
    "    static long long intDiv(long long x, long long y) { return y == 0 ? 0 : (y == -1 ? "
    "(long long)(0ull - (unsigned long long)x) : x / y); }",
    "    static long long intMod(long long x, long long y) { return y == 0 || y == -1 ? 0 : x % y; "
    "}",
    "    static double floatDiv(double x, double y) { return y == 0 ? 0.0 : x / y; }",
    "    static Value fromCaught() {",
    "};",
    "static_assert(sizeof(Value) <= 16, \"a Value is a tag and an 8-byte payload\");",
    "",
    "inline Value operator+(const char* lhs, const Value& rhs) { return Value(std::string(lhs) + "
    "rhs.toString()); }",
    "template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline "
    "bool operator>=(T lhs, const Value& rhs) { return Value(lhs) >= rhs; }",
    "",
};

// Checks that the listed lines form a subsequence of the definition: other lines may stand between
// them, but each listed one must be found after the one before it. Taking the earliest match each
// time is enough, because an earlier match leaves at least as many lines for the rest.
TEST(PreludeTexts, ValueDefinitionLinesInOrder) {
    const std::vector<std::string> lines = linesOf(runtimeValueDefinitionText());
    size_t at = 0;
    // Entries are compared as whole lines, indentation included and without the line feed.
    // Neighbouring literals with no comma between them join into one entry, so a comma lost in the
    // table would merge two lines into one that is not found.
    for (const char* expected : VALUE_LINES_IN_ORDER) {
        while (at < lines.size() && lines[at] != expected)
            ++at;
        // Running off the end means this entry does not occur after the previous match. The test
        // stops here, since the later entries could not be found either and would only bury the
        // first failure.
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << expected;
        // Steps past the matched line, so an entry that is listed twice, such as the empty line,
        // needs two separate lines in the text.
        ++at;
    }
}

// The c_str() member sits on one line between toString() and operator+.
TEST(PreludeTexts, CStrMemberSitsBetweenToStringAndPlus) {
    const std::vector<std::string> lines = linesOf(runtimeValueDefinitionText());
    size_t plus = 0;
    while (plus < lines.size() && lines[plus] != "    Value operator+(const Value& other) const {")
        ++plus;
    // Both bounds must hold before the lines around the operator are read. Below 2, plus - 2 would
    // wrap to a huge index; at lines.size() the operator was not found at all.
    ASSERT_GE(plus, 2u);
    ASSERT_LT(plus, lines.size());
    // The closing brace of the member before c_str(), indented as a member of the struct. Together
    // with the next check it leaves no room for another line between that brace and operator+.
    EXPECT_EQ(lines[plus - 2], "    }");
    // Only the start of the line is compared here; its full text is among the lines checked in
    // order above.
    EXPECT_EQ(lines[plus - 1].rfind("    const char* c_str() const {", 0), 0u);
}

} // namespace
} // namespace Kelvo6
