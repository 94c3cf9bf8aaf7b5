/*
 * Pins down the behaviour of Value, which pairs a type tag in typeName with a separate field for
 * each kind of payload. The tests build values through constructors and factories, then check the
 * tag tests, the raw accessors, element access, copying and the text form. The recurring rule is
 * that the tag decides what a value is, while accessors simply read a field. Two parameterised
 * tables hold the cases for text output and for splitting font descriptions. The tests share no
 * state and can run in any order.
 */
#include "value/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using Kelvo6::Value;

namespace {

TEST(ValueConstruction, EachConstructorSetsItsTagAndField) {
    EXPECT_EQ(Value().typeName, "null");

    const Value fromInt(-5);
    EXPECT_EQ(fromInt.typeName, "int");
    EXPECT_EQ(fromInt.intVal, -5);

    // Both integer constructors give the tag int. The value exceeds 2147483647, so it survives
    // only if intVal is wider than 32 bits.
    const Value fromLongLong(5000000000LL);
    EXPECT_EQ(fromLongLong.typeName, "int");
    EXPECT_EQ(fromLongLong.intVal, 5000000000LL);

    const Value fromDouble(2.5);
    EXPECT_EQ(fromDouble.typeName, "double");
    EXPECT_EQ(fromDouble.floatVal, 2.5);

    // A string literal must pick the string constructor, not the bool one.
    const Value fromCString("hi");
    EXPECT_EQ(fromCString.typeName, "string");
    EXPECT_EQ(fromCString.stringVal, "hi");

    const Value fromString(std::string("text"));
    EXPECT_EQ(fromString.typeName, "string");
    EXPECT_EQ(fromString.stringVal, "text");

    const Value fromBool(true);
    EXPECT_EQ(fromBool.typeName, "bool");
    EXPECT_TRUE(fromBool.boolVal);

    const Value fromArray(std::vector<Value>{Value(1), Value(2)});
    EXPECT_EQ(fromArray.typeName, "array");
    ASSERT_EQ(fromArray.arrayVal.size(), 2u);
    EXPECT_EQ(fromArray.arrayVal[1].intVal, 2);

    const Value fromMap(std::map<std::string, Value>{{"k", Value("v")}});
    EXPECT_EQ(fromMap.typeName, "map");
    EXPECT_EQ(fromMap.mapVal.at("k").stringVal, "v");

    // With two arguments the first is the tag and the second the text, which lands in the same
    // field that plain strings use.
    const Value colour("color", "#ff0000");
    EXPECT_EQ(colour.typeName, "color");
    EXPECT_EQ(colour.stringVal, "#ff0000");
}

// Fields outside the active tag hold fixed defaults. The accessor tests below rely on this when
// they read a field that does not match the tag.
TEST(ValueConstruction, UnusedFieldsKeepTheirDefaults) {
    const Value v("abc");
    EXPECT_EQ(v.intVal, 0);
    EXPECT_EQ(v.floatVal, 0.0);
    EXPECT_FALSE(v.boolVal);
    EXPECT_TRUE(v.arrayVal.empty());
    EXPECT_TRUE(v.mapVal.empty());
    EXPECT_EQ(v.handleVal, nullptr);
}

TEST(ValueFactories, BuildTheirTags) {
    // The class name itself becomes the tag; there is no separate field for it.
    const Value object = Value::makeObject("Point");
    EXPECT_EQ(object.typeName, "Point");
    EXPECT_TRUE(object.mapVal.empty());

    int target = 0;
    // Only the address is kept and compared; the integer behind it plays no part.
    const Value handle = Value::makeHandle(&target);
    EXPECT_EQ(handle.typeName, "handle");
    EXPECT_EQ(handle.asHandle(), &target);

    const Value function = Value::makeFunction("onClick");
    EXPECT_EQ(function.typeName, "function");
    // The function name shares stringVal with strings, so only the tag tells the two apart.
    EXPECT_EQ(function.stringVal, "onClick");

    const Value container = Value::makeArray("container", {Value(1)});
    EXPECT_EQ(container.typeName, "container");
    ASSERT_EQ(container.arrayVal.size(), 1u);
}

// The relation goes one way: an array counts as a container, but a value tagged container does not
// count as an array.
TEST(ValuePredicates, ContainerCoversArraysButArrayOnlyItself) {
    const Value array(std::vector<Value>{});
    const Value container = Value::makeArray("container", {});
    EXPECT_TRUE(array.isArray());
    EXPECT_TRUE(array.isContainer());
    EXPECT_FALSE(container.isArray());
    EXPECT_TRUE(container.isContainer());
}

// An object is recognised by exclusion, so each built-in tag has to be known to isObject. Passing
// those names to makeObject gives a value with exactly that tag and shows that the tag alone
// decides, not the factory used. A new built-in tag belongs in this list as well.
TEST(ValuePredicates, ObjectMeansNoneOfTheBaseTags) {
    for (const char* base : {"null", "int", "double", "string", "bool", "array", "container", "map",
                             "handle", "color", "font", "function"}) {
        EXPECT_FALSE(Value::makeObject(base).isObject()) << base;
    }
    EXPECT_TRUE(Value::makeObject("Point").isObject());
    // Tags compare exactly: another letter case is a class name.
    EXPECT_TRUE(Value::makeObject("Int").isObject());
    EXPECT_FALSE(Value().isObject());
    // A font keeps its parts in mapVal as objects do, but its tag still rules it out.
    EXPECT_FALSE(Value::makeFont("Arial").isObject());
}

TEST(ValuePredicates, EachPredicateMatchesOnlyItsTag) {
    const Value colour("color", "#fff");
    EXPECT_TRUE(colour.isColor());
    EXPECT_FALSE(colour.isString());
    EXPECT_TRUE(colour.is("color"));
    EXPECT_FALSE(colour.is("Color"));

    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(1).isInt());
    EXPECT_FALSE(Value(1).isFloat());
    // The literal's type selects the constructor: 1 gives an int and 1.0 a double, with no overlap
    // between the predicates.
    EXPECT_TRUE(Value(1.0).isFloat());
    EXPECT_TRUE(Value("s").isString());
    EXPECT_TRUE(Value(false).isBool());
    EXPECT_TRUE(Value(std::map<std::string, Value>{}).isMap());
    // A null pointer is still a handle and does not turn the value into null.
    EXPECT_TRUE(Value::makeHandle(nullptr).isHandle());
    EXPECT_TRUE(Value::makeFont("Arial").isFont());
    EXPECT_TRUE(Value::makeFunction("f").isFunction());
    EXPECT_FALSE(Value::makeFunction("f").isString());
}

TEST(ValueAccessors, ReadFieldsWithoutConverting) {
    // Beyond the 32-bit range: asInt keeps only the low 32 bits (0x12A05F200 -> 0x2A05F200).
    EXPECT_EQ(Value(5000000000LL).asInt(), 705032704);
    // 4294967295 is 0xFFFFFFFF, so all of the low 32 bits are set, which reads as -1 in a signed
    // int.
    EXPECT_EQ(Value(4294967295LL).asInt(), -1);
    EXPECT_EQ(Value(-7).asInt(), -7);
    EXPECT_EQ(Value(1.5).asFloat(), 1.5);
    EXPECT_EQ(Value("abc").asString(), "abc");
    EXPECT_TRUE(Value(true).asBool());
    EXPECT_EQ(Value("color", "#123").asColor(), "#123");
    EXPECT_EQ(Value(std::vector<Value>{Value(4)}).asArray().at(0).intVal, 4);

    // A mismatched accessor returns the field as it is, with no conversion.
    EXPECT_EQ(Value(42).asString(), "");
    EXPECT_EQ(Value("42").asInt(), 0);
    // The 3.9 sits in floatVal while asInt reads intVal, so the result is the default 0 and not a
    // truncated 3. In the same way Value(1) below reads as false, because boolVal was never set.
    EXPECT_EQ(Value(3.9).asInt(), 0);
    EXPECT_FALSE(Value(1).asBool());
}

TEST(ValueElementAccess, ConstLookupOfAMissingKeyThrows) {
    // The const matters: it selects the lookup that throws. On a non-const value the same brackets
    // would insert the key.
    const Value map(std::map<std::string, Value>{{"a", Value(1)}});
    EXPECT_EQ(map["a"].intVal, 1);
    // The exception is caught by hand because its text is checked too, including the name of the
    // missing key.
    try {
        (void)map["missing"];
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "key not found: missing");
    }
    EXPECT_EQ(map.mapVal.size(), 1u);
}

TEST(ValueElementAccess, NonConstLookupInsertsNull) {
    Value map(std::map<std::string, Value>{});
    // This has to come before the bracket access, because merely reading map["x"] on the next line
    // creates the entry.
    EXPECT_FALSE(map.has("x"));
    EXPECT_TRUE(map["x"].isNull());
    EXPECT_TRUE(map.has("x"));
    map["y"] = Value(3);
    EXPECT_EQ(map.mapVal.at("y").intVal, 3);
}

TEST(ValueElementAccess, IndexReadsAndWritesElements) {
    Value array(std::vector<Value>{Value(1), Value("two")});
    EXPECT_EQ(array[1].stringVal, "two");
    array[0] = Value(9);
    EXPECT_EQ(array.arrayVal[0].intVal, 9);
    // A const reference reaches the const overload on the same object, so it sees the 9 just
    // written.
    const Value& constArray = array;
    EXPECT_EQ(constArray[0].intVal, 9);
}

// Changes the copy at two levels, inside the nested list and at the top, then checks that outer
// shows neither change. If the nested vector were shared, its size in outer would be 2.
TEST(ValueSemantics, CopiesAreDeepAndMovesTakeEverything) {
    Value inner(std::vector<Value>{Value(1)});
    Value outer(std::map<std::string, Value>{{"list", inner}});
    Value copy = outer;
    copy["list"].arrayVal.push_back(Value(2));
    copy["new"] = Value(true);
    EXPECT_EQ(outer.mapVal.at("list").arrayVal.size(), 1u);
    EXPECT_FALSE(outer.has("new"));
    EXPECT_EQ(copy.toString(), "{list: [1, 2], new: true}");

    // Only the target of the move is inspected; the test makes no claim about what remains in
    // copy.
    Value moved = std::move(copy);
    EXPECT_EQ(moved.toString(), "{list: [1, 2], new: true}");
}

// The name becomes part of the generated test name, so it must be unique within the table and use
// only letters, digits and underscores, as GoogleTest requires.
struct ToStringCase {
    const char* name;
    Value value;
    std::string expected;
};

class ValueToString : public ::testing::TestWithParam<ToStringCase> {};

TEST_P(ValueToString, FormatsByTag) {
    EXPECT_EQ(GetParam().value.toString(), GetParam().expected);
}

// The keys are inserted as y, then x, so the expected {x: 3, y: 4} proves that output follows key
// order and not insertion order.
Value pointObject() {
    Value point = Value::makeObject("Point");
    point["y"] = Value(4);
    point["x"] = Value(3);
    return point;
}

// Doubles print with six decimals, so one third becomes 0.333333. Strings appear without quotes or
// escapes, even inside arrays. Map keys sort by character code, which puts "B" before "a". The
// smallest 64-bit integer is written as a subtraction because its positive counterpart does not
// fit in long long. Handles print in lower-case hexadecimal with a 0x prefix, and a null one gives
// 0x0. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Tags, ValueToString,
    ::testing::Values(
        ToStringCase{"null", Value(), "null"}, ToStringCase{"boolTrue", Value(true), "true"},
        ToStringCase{"boolFalse", Value(false), "false"},
        ToStringCase{"negativeInt", Value(-5), "-5"},
        ToStringCase{"wideInt", Value(5000000000LL), "5000000000"},
        ToStringCase{"minInt64", Value(-9223372036854775807LL - 1), "-9223372036854775808"},
        ToStringCase{"double", Value(2.5), "2.500000"},
        ToStringCase{"negativeDouble", Value(-0.125), "-0.125000"},
        ToStringCase{"roundedDouble", Value(1.0 / 3.0), "0.333333"},
        ToStringCase{"string", Value("a \"q\""), "a \"q\""},
        ToStringCase{"color", Value("color", "#00ff00"), "#00ff00"},
        ToStringCase{"emptyArray", Value(std::vector<Value>{}), "[]"},
        ToStringCase{
            "nestedArray",
            Value(std::vector<Value>{Value(1), Value("a"), Value(std::vector<Value>{Value(true)})}),
            "[1, a, [true]]"},
        ToStringCase{"container", Value::makeArray("container", {Value(1), Value(2)}), "[1, 2]"},
        ToStringCase{"emptyMap", Value(std::map<std::string, Value>{}), "{}"},
        ToStringCase{
            "mapInKeyOrder",
            Value(std::map<std::string, Value>{{"b", Value("x")}, {"a", Value(2)}, {"B", Value()}}),
            "{B: null, a: 2, b: x}"},
        ToStringCase{"emptyObject", Value::makeObject("Point"), "{}"},
        ToStringCase{"object", pointObject(), "{x: 3, y: 4}"},
        ToStringCase{"function", Value::makeFunction("go"), "[function:go]"},
        ToStringCase{"handle", Value::makeHandle(reinterpret_cast<void*>(0xBEEF)),
                     "[handle:0xbeef]"},
        ToStringCase{"nullHandle", Value::makeHandle(nullptr), "[handle:0x0]"},
        ToStringCase{"font", Value::makeFont("Consolas, 12"), "[font]"}),
    [](const ::testing::TestParamInfo<ToStringCase>& info) { return info.param.name; });

// 1e300 is a 1 followed by 300 further digits, 301 in all, so the text is 308 characters long.
// This fails if the number is cut to a fixed buffer or switches to exponent form.
TEST(ValueToStringLarge, HugeDoublesPrintInFull) {
    const std::string text = Value(1e300).toString();
    EXPECT_EQ(text.size(), 301u + 7u); // 301 integer digits, the point and six decimals
    EXPECT_EQ(text.substr(0, 2), "10");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
}

TEST(ValueToStringObject, FieldSetThroughKeyAccessPrints) {
    Value point = Value::makeObject("Point");
    EXPECT_TRUE(point.isObject());
    EXPECT_EQ(point.toString(), "{}");
    point["x"] = Value(3);
    EXPECT_EQ(point.toString(), "{x: 3}");
}

struct FontCase {
    const char* spec;
    const char* name;
    int size;
};

// Adds nothing to the base class; it exists so that this table has its own parameter type and
// suite name.
class ValueMakeFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(ValueMakeFont, SplitsNameAndSize) {
    const Value font = Value::makeFont(GetParam().spec);
    EXPECT_EQ(font.typeName, "font");
    // Exactly two entries are expected for each description, even an empty one. As font is const,
    // a missing key below would throw instead of quietly inserting null.
    ASSERT_EQ(font.mapVal.size(), 2u);
    EXPECT_TRUE(font["name"].isString());
    EXPECT_EQ(font["name"].stringVal, GetParam().name);
    EXPECT_TRUE(font["size"].isInt());
    EXPECT_EQ(font["size"].intVal, GetParam().size);
}

// The text is split at the first comma. Without one, the whole text is the name and the size is
// 14. With one, blanks around the name are trimmed and the size is the leading integer of the
// rest: "12, bold" gives 12 and "+7pt" gives 7. A rest with no number, such as "big" or nothing,
// gives 0 and not 14. Values outside the 32-bit range also give 0 rather than the nearest limit:
// 2147483647 is kept, while 2147483648 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Specs, ValueMakeFont,
    ::testing::Values(
        FontCase{"Segoe UI", "Segoe UI", 14}, FontCase{"Consolas, 12", "Consolas", 12},
        FontCase{"Consolas, 12, bold", "Consolas", 12}, FontCase{"Consolas, big", "Consolas", 0},
        FontCase{"", "", 14}, FontCase{", 9", "", 9},
        // Without a comma the font description is kept exactly, blanks included.
        FontCase{"  Padded\t", "  Padded\t", 14}, FontCase{" \tArial \t, -3", "Arial", -3},
        FontCase{"Arial,+7pt", "Arial", 7}, FontCase{"Arial,\n 8", "Arial", 8},
        FontCase{"Arial,", "Arial", 0}, FontCase{"Arial, 2147483647", "Arial", 2147483647},
        FontCase{"Arial, 2147483648", "Arial", 0}, FontCase{"Arial, -2147483649", "Arial", 0},
        FontCase{"Arial, 99999999999999999999", "Arial", 0}, FontCase{" \t , 10", "", 10}));

} // namespace
