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
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// DBG_LOG and DBG_VAR print the text of a Value, so they take any message and any variable.
TEST(PreludeTexts, DebugSupportBlock) {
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
    EXPECT_EQ(streamOperatorText(), "inline std::ostream& operator<<(std::ostream& os, const "
                                    "Value& v) { return os << v.toString(); }\n\n");
}

TEST(PreludeTexts, ValueDefinitionIsPlainTextEndingInAnEmptyLine) {
    const std::string& text = runtimeValueDefinitionText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("struct Value {\n", 0), 0u);
    EXPECT_EQ(linesOf(text).size(), 236u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

// Whole lines that must appear in this order: the fixed lines that generated code relies on
// and the mended ones (null from nullptr and from a stream expression, converting accessors,
// the window text read that leaves the handle alone, a string key that makes a null value a
// map, checked subscripts, numeric and structural comparison, the long long conversion, the
// caught-exception helper and the operators with a plain left operand).
const char* const VALUE_LINES_IN_ORDER[] = {
    "struct Value {",
    "    std::string typeName = \"null\";",
    "    void* handleVal = nullptr;",
    "    Value() : typeName(\"null\") {}",
    "    Value(std::nullptr_t) : typeName(\"null\") {}",
    "    Value(std::ostream&) : typeName(\"null\") {}",
    "    Value(int v) : typeName(\"int\"), intVal(v) {}",
    "    Value(const char* v) : typeName(\"string\"), stringVal(v) {}",
    "    Value(const std::string& type, const std::string& v) : typeName(type), stringVal(v) {}",
    "    static Value makeArray(const std::string& type, const std::vector<Value>& v) { Value r; "
    "r.typeName = type; r.arrayVal = v; return r; }",
    "    bool isObject() const { return typeName != \"null\" && typeName != \"int\" && typeName != "
    "\"double\" && typeName != \"string\" && typeName != \"bool\" && typeName != \"array\" && "
    "typeName != \"container\" && typeName != \"map\" && typeName != \"handle\" && typeName != "
    "\"color\" && typeName != \"function\"; }",
    "    int asInt() const { return isFloat() ? (int)floatVal : (int)intVal; }",
    "    double asFloat() const { return isInt() ? (double)intVal : floatVal; }",
    "    std::string asString() const { return isString() ? stringVal : toString(); }",
    "    bool asBool() const { return isInt() ? intVal != 0 : (isFloat() ? floatVal != 0.0 : "
    "boolVal); }",
    "                std::string text(len, '\\0');",
    "                text.resize(GetWindowTextA((HWND)handleVal, &text[0], len + 1));",
    "                Value& slot = mapVal[\"text\"];",
    "                slot = Value(text);",
    "                return slot;",
    "        if (typeName == \"null\") typeName = \"map\";",
    "        if (typeName != \"map\" && typeName != \"handle\" && !isObject()) throw "
    "std::runtime_error(\"no member '\" + key + \"' for \" + typeName);",
    "        return mapVal[key];",
    "    const Value& operator[](const std::string& key) const { return mapVal.at(key); }",
    "        if (index >= arrayVal.size()) throw std::out_of_range(\"index \" + "
    "std::to_string(index) + \" out of range for \" + std::to_string(arrayVal.size()) + \" "
    "elements\");",
    "    template <typename T, typename std::enable_if<std::is_same<T, Value>::value, int>::type = "
    "0>",
    "    Value& operator[](const T& index) {",
    "    static long long intDiv(long long a, long long b) { return b == 0 ? 0 : (b == -1 ? "
    "(long long)(0ull - (unsigned long long)a) : a / b); }",
    "    static long long intMod(long long a, long long b) { return b == 0 || b == -1 ? 0 : a % b; "
    "}",
    "        if (typeName == \"double\") return std::to_string(floatVal);",
    "            for (const auto& kv : mapVal) { if (!first) oss << \", \"; oss << kv.first << \": "
    "\" << kv.second.toString(); first = false; }",
    "        return \"[\" + typeName + \"]\";",
    "    }",
    "    const char* c_str() const { static thread_local std::string _buf; _buf = toString(); "
    "return _buf.c_str(); }",
    "    Value operator+(const Value& other) const {",
    "        if (isInt() && other.isInt()) return Value((long long)((unsigned long long)intVal + "
    "(unsigned long long)other.intVal));",
    "            return Value(a + b);",
    "    bool operator==(const Value& other) const {",
    "        if (isInt() && other.isFloat()) return (double)intVal == other.floatVal;",
    "        if (isFloat() && other.isInt()) return floatVal == (double)other.intVal;",
    "        if (typeName != other.typeName) return false;",
    "        if (isNull()) return true;",
    "        if (isContainer() || isMap() || isObject()) return arrayVal == other.arrayVal && "
    "mapVal "
    "== other.mapVal;",
    "        if (isInt() && other.isFloat()) return (double)intVal < other.floatVal;",
    "        if (isFloat() && other.isInt()) return floatVal < (double)other.intVal;",
    "        if (b == 0) return Value(0.0);",
    "        return Value(intMod(a, b));",
    "        return Value(0);",
    "    explicit operator int() const { return asInt(); }",
    "    explicit operator long long() const { return isFloat() ? (long long)floatVal : intVal; }",
    "    explicit operator std::string() const { return asString(); }",
    "    static Value fromCaught() {",
    "        catch (const Value& v) { return v; }",
    "        catch (const std::exception& e) { return Value(e.what()); }",
    "};",
    "",
    "inline Value operator+(const char* lhs, const Value& rhs) { return Value(std::string(lhs) + "
    "rhs.toString()); }",
    "inline Value operator+(const std::string& lhs, const Value& rhs) { return Value(lhs + "
    "rhs.toString()); }",
    "template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline "
    "Value operator+(T lhs, const Value& rhs) { return Value(lhs) + rhs; }",
    "template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline "
    "bool operator>=(T lhs, const Value& rhs) { return Value(lhs) >= rhs; }",
    "",
};

TEST(PreludeTexts, ValueDefinitionLinesInOrder) {
    const std::vector<std::string> lines = linesOf(runtimeValueDefinitionText());
    size_t at = 0;
    for (const char* expected : VALUE_LINES_IN_ORDER) {
        while (at < lines.size() && lines[at] != expected)
            ++at;
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << expected;
        ++at;
    }
}

// The c_str() member sits on one line between toString() and operator+.
TEST(PreludeTexts, CStrMemberSitsBetweenToStringAndPlus) {
    const std::vector<std::string> lines = linesOf(runtimeValueDefinitionText());
    size_t plus = 0;
    while (plus < lines.size() && lines[plus] != "    Value operator+(const Value& other) const {")
        ++plus;
    ASSERT_GE(plus, 2u);
    ASSERT_LT(plus, lines.size());
    EXPECT_EQ(lines[plus - 2], "    }");
    EXPECT_EQ(lines[plus - 1].rfind("    const char* c_str() const {", 0), 0u);
}

} // namespace
} // namespace Kelvo6
