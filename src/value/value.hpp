// The compiler's dynamic value: literal tokens and literal expression nodes carry one, and
// the code generator reads it back to write C++ literals and window/control properties.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kelvo6 {

// A tagged value. `typeName` says which field carries meaning ("null", "int", "double",
// "string", "bool", "array", "container", "map", "handle", "color", "font", "function", or a
// class name for an object); every field is always present. Copies are deep, except for what
// `handleVal` points to, which the value never owns.
class Value {
public:
    std::string typeName = "null";
    std::int64_t intVal = 0;
    double floatVal = 0.0;
    std::string stringVal;
    bool boolVal = false;
    std::vector<Value> arrayVal;
    std::map<std::string, Value> mapVal;
    void* handleVal = nullptr;

    Value();
    Value(int v);
    Value(long v);
    Value(long long v);
    Value(double v);
    Value(const char* s);
    Value(const std::string& s);
    Value(std::string&& s);
    Value(bool b);
    Value(const std::vector<Value>& a);
    Value(std::vector<Value>&& a);
    Value(const std::map<std::string, Value>& m);
    Value(std::map<std::string, Value>&& m);
    // A value with an explicit tag and text, e.g. ("color", "#ff0000").
    Value(const std::string& type, const std::string& text);

    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    ~Value() = default;

    static Value makeObject(const std::string& type);
    static Value makeHandle(void* pointer);
    static Value makeFunction(const std::string& name);
    static Value makeArray(const std::string& type, const std::vector<Value>& elements);
    // Builds a "font" from "Name" or "Name, size[...]": keys "name" (string), "size" (int).
    static Value makeFont(const std::string& spec);

    bool is(const std::string& type) const { return typeName == type; }
    bool isNull() const { return typeName == "null"; }
    bool isInt() const { return typeName == "int"; }
    bool isFloat() const { return typeName == "double"; }
    bool isString() const { return typeName == "string"; }
    bool isBool() const { return typeName == "bool"; }
    bool isArray() const { return typeName == "array"; }
    bool isContainer() const { return typeName == "container" || typeName == "array"; }
    bool isMap() const { return typeName == "map"; }
    bool isHandle() const { return typeName == "handle"; }
    bool isColor() const { return typeName == "color"; }
    bool isFont() const { return typeName == "font"; }
    bool isFunction() const { return typeName == "function"; }
    // True for class instances: any tag outside the fixed list of base type names.
    bool isObject() const;

    // Accessors read the field as it is; they neither check the tag nor convert.
    int asInt() const { return static_cast<int>(static_cast<std::int32_t>(intVal)); }
    double asFloat() const { return floatVal; }
    std::string asString() const { return stringVal; }
    bool asBool() const { return boolVal; }
    std::string asColor() const { return stringVal; }
    std::vector<Value> asArray() const { return arrayVal; }
    void* asHandle() const { return handleVal; }

    // Const lookup throws std::runtime_error("key not found: " + key) for a missing key.
    const Value& operator[](const std::string& key) const;
    // Non-const lookup inserts a null value for a missing key.
    Value& operator[](const std::string& key);
    // The caller guarantees index < arrayVal.size().
    const Value& operator[](std::size_t index) const { return arrayVal[index]; }
    Value& operator[](std::size_t index) { return arrayVal[index]; }
    bool has(const std::string& key) const { return mapVal.count(key) != 0; }

    std::string toString() const;
};

} // namespace Kelvo6
