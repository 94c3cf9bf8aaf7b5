/*
 * Builds, looks up and prints the tagged values. The constructors and factories set a tag in
 * typeName and fill the field that goes with it, leaving the others at their defaults. Later calls
 * go by that tag alone: toString tests it to choose which field to print, and calls itself for the
 * elements of lists and maps. Nothing checks that tag and fields agree, so code that sets the tag
 * by hand must fill the matching field too.
 */
#include "value/value.hpp"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace Kelvo6 {

namespace {

// The tags that are not class names; every other tag marks an object.
const std::array<const char*, 12> BASE_TYPE_NAMES = {"null",   "int",   "double",    "string",
                                                     "bool",   "array", "container", "map",
                                                     "handle", "color", "font",      "function"};

std::string trimBlanksAndTabs(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Reads a base-10 int from the start of text the way the standard string-to-int conversion
// does (leading blanks, optional sign, digits, rest ignored); 0 when nothing fits an int.
int readFontSize(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old ERANGE would otherwise turn a good size into
    // 0.
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    // The int limits matter where long is wider than int; elsewhere ERANGE catches the overflow.
    // For " 12, bold" the result is 12, for "bold" no digit is read and it is 0.
    if (end == begin || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return 0;
    return static_cast<int>(parsed);
}

std::string formatDouble(double v) {
    // "%f" of the largest doubles needs a little over 300 characters.
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, "%f", v);
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < sizeof buffer) return std::string(buffer, length);
    // snprintf returned the length without the terminator, so one more character is reserved for
    // it and cut off again after the second pass.
    std::string big(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&big[0], big.size(), "%f", v);
    big.resize(static_cast<std::size_t>(length));
    return big;
}

std::string formatHandle(const void* pointer) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
    return std::string("[handle:0x") + buffer + "]";
}

} // namespace

Value::Value() = default;
Value::Value(int v) : typeName("int"), intVal(v) {}
Value::Value(long v) : typeName("int"), intVal(v) {}
Value::Value(long long v) : typeName("int"), intVal(v) {}
Value::Value(double v) : typeName("double"), floatVal(v) {}
// A null pointer becomes an empty string, not a "null" value. Without this overload a literal
// would convert to bool rather than to std::string.
Value::Value(const char* s) : typeName("string"), stringVal(s ? s : "") {}
Value::Value(const std::string& s) : typeName("string"), stringVal(s) {}
Value::Value(std::string&& s) : typeName("string"), stringVal(std::move(s)) {}
Value::Value(bool b) : typeName("bool"), boolVal(b) {}
Value::Value(const std::vector<Value>& a) : typeName("array"), arrayVal(a) {}
Value::Value(std::vector<Value>&& a) : typeName("array"), arrayVal(std::move(a)) {}
Value::Value(const std::map<std::string, Value>& m) : typeName("map"), mapVal(m) {}
Value::Value(std::map<std::string, Value>&& m) : typeName("map"), mapVal(std::move(m)) {}
Value::Value(const std::string& type, const std::string& text) : typeName(type), stringVal(text) {}

Value Value::makeObject(const std::string& type) {
    Value v;
    v.typeName = type;
    return v;
}

Value Value::makeHandle(void* pointer) {
    Value v;
    v.typeName = "handle";
    v.handleVal = pointer;
    return v;
}

Value Value::makeFunction(const std::string& name) {
    return Value("function", name);
}

// The array constructor fills the elements, then the tag is replaced. Only "array" and "container"
// print them; under a class name toString would show the empty mapVal as {}.
Value Value::makeArray(const std::string& type, const std::vector<Value>& elements) {
    Value v(elements);
    v.typeName = type;
    return v;
}

// Splits at the first comma: "Arial , 12, bold" gives name "Arial" and size 12. Without a comma
// the whole text is the name, untrimmed, and the size is 14; "Arial," gives size 0, as the default
// applies only when the comma is absent.
Value Value::makeFont(const std::string& spec) {
    Value font;
    font.typeName = "font";
    const auto comma = spec.find(',');
    if (comma == std::string::npos) {
        font.mapVal["name"] = Value(spec);
        font.mapVal["size"] = Value(14);
    } else {
        font.mapVal["name"] = Value(trimBlanksAndTabs(spec.substr(0, comma)));
        font.mapVal["size"] = Value(readFontSize(spec.substr(comma + 1)));
    }
    return font;
}

bool Value::isObject() const {
    for (const char* base : BASE_TYPE_NAMES)
        if (typeName == base) return false;
    return true;
}

const Value& Value::operator[](const std::string& key) const {
    const auto it = mapVal.find(key);
    if (it == mapVal.end()) throw std::runtime_error("key not found: " + key);
    return it->second;
}

// Inserting leaves typeName as it is: a key stored in a "null" value is kept, yet the value still
// prints as null.
Value& Value::operator[](const std::string& key) {
    return mapVal[key];
}

std::string Value::toString() const {
    if (isNull()) return "null";
    if (isBool()) return boolVal ? "true" : "false";
    if (isInt()) return std::to_string(intVal);
    if (isFloat()) return formatDouble(floatVal);
    if (isString() || isColor()) return stringVal;
    if (isContainer()) {
        std::string text = "[";
        for (std::size_t i = 0; i < arrayVal.size(); ++i) {
            if (i > 0) text += ", ";
            text += arrayVal[i].toString();
        }
        return text + "]";
    }
    if (isMap() || isObject()) {
        std::string text = "{";
        bool first = true;
        // std::map iterates in key order, so the text doesn't depend on the order of insertion.
        // Nested strings are printed without quotes.
        for (const auto& entry : mapVal) {
            if (!first) text += ", ";
            first = false;
            text += entry.first;
            text += ": ";
            text += entry.second.toString();
        }
        return text + "}";
    }
    if (isFunction()) return "[function:" + stringVal + "]";
    if (isHandle()) return formatHandle(handleVal);
    // Of the base tags only "font" gets here, printed as [font] without its name and size.
    return "[" + typeName + "]";
}

} // namespace Kelvo6
