// The expression forms that write statement lambdas (range, list comprehension, the class form
// of is): their line layout, their indentation relative to the current level and nesting.
#include "core_test_support.hpp"

namespace Kelvo6 {
namespace {

using namespace build;

// The range runs from 1 to 10 inclusive, because the loop tests _i <= _ei for a positive step.
// Without a step argument _sti is the literal 1ll, and the zero check is still written after it.
TEST_F(CoreTest, RangeAtLevelZero) {
    auto e = range(num(1), num(10));
    // The first line carries no indentation, since the text continues whatever line the expression
    // stands on. Only the lines after it are indented, four spaces per level, and the closing
    // brace returns to the level the expression started from.
    EXPECT_EQ(exprText(e.get()),
              "([&]() -> Value {\n"
              "    std::vector<Value> _r;\n"
              "    long long _si = (long long)(1);\n"
              "    long long _ei = (long long)(10);\n"
              "    long long _sti = 1ll;\n"
              "    if (_sti == 0) _sti = 1ll;\n"
              "    for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); _i += _sti) {\n"
              "        Value _cur = _i;\n"
              "        _r.push_back(_cur);\n"
              "    }\n"
              "    return Value(_r);\n"
              "})()");
    // Writing the body works one level deeper, so the level must come back afterwards. A level
    // left raised would shift all text written later through the same fixture.
    EXPECT_EQ(indent, 0);
}

// The step is an expression here, so its value is known only when the generated code runs. That is
// why the zero check matters: a step of 0 would never move _i and the loop would not end. The loop
// condition likewise picks its direction from the sign: 10 down to n = 4 by -2 visits 10, 8, 6 and
// 4.
TEST_F(CoreTest, RangeWithStepAndFilterAtLevelOne) {
    indent = 1;
    auto e = range(num(10), id("n"), un("-", num(2)), "isEven");
    // At level 1 the body stands at eight spaces and the closing brace at four. The filter
    // receives _cur, already a Value, and a false result skips the push. The inner parentheses of
    // ((-2)) come from the unary expression, the outer ones from the cast.
    EXPECT_EQ(exprText(e.get()),
              "([&]() -> Value {\n"
              "        std::vector<Value> _r;\n"
              "        long long _si = (long long)(10);\n"
              "        long long _ei = (long long)(n);\n"
              "        long long _sti = (long long)((-2));\n"
              "        if (_sti == 0) _sti = 1ll;\n"
              "        for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); _i += _sti) "
              "{\n"
              "            Value _cur = _i;\n"
              "            if (!(bool)(isEven(_cur))) continue;\n"
              "            _r.push_back(_cur);\n"
              "        }\n"
              "        return Value(_r);\n"
              "    })()");
    EXPECT_EQ(indent, 1);
}

// The list is evaluated once, into _lcit, and the isArray test makes the result an empty list when
// xs holds anything else. With xs = {1, 2, 3} the result is {2, 4, 6}.
TEST_F(CoreTest, ListComprehensionWithoutCondition) {
    auto e = listComp(bin(id("x"), "*", num(2)), "x", id("xs"));
    // The loop variable keeps its source name x, so the element expression can refer to it
    // unchanged. It is declared inside the loop body and takes a new value on each pass.
    EXPECT_EQ(exprText(e.get()),
              "([&]() -> Value {\n"
              "    std::vector<Value> _lcr;\n"
              "    Value _lcit = xs;\n"
              "    if (_lcit.isArray()) {\n"
              "        for (size_t _lci = 0; _lci < _lcit.items().size(); _lci++) {\n"
              "            Value x = _lcit.items()[_lci];\n"
              "            _lcr.push_back(Value((x * 2)));\n"
              "        }\n"
              "    }\n"
              "    return Value(_lcr);\n"
              "})()");
    EXPECT_EQ(indent, 0);
}

// With no class names to test against, both exits of the lambda return false, so the answer is
// false for whatever v holds. The value is passed as an argument, which evaluates it once however
// many type names are compared.
TEST_F(CoreTest, IsClassWithoutClasses) {
    auto e = isExpr(id("v"), "class");
    EXPECT_EQ(exprText(e.get()),
              "(Value)([&](const Value& _v) -> bool {\n"
              "    static const char* _builtins[] = "
              "{\"int\",\"double\",\"string\",\"bool\",\"color\",\"array\",\"map\",\"handle\","
              "\"value\"};\n"
              "    for (auto _s : _builtins) if (_v.is(_s)) return false;\n"
              "    return false;\n"
              "}(v))");
    // An attached but empty table writes no class list either.
    core.classTable = &classes;
    // core holds a pointer to this map, so emptying it after the pointer is set still affects the
    // next translation. The same tree is translated a second time, which shows that writing an
    // expression does not use it up.
    classes.clear();
    EXPECT_EQ(exprText(e.get()),
              "(Value)([&](const Value& _v) -> bool {\n"
              "    static const char* _builtins[] = "
              "{\"int\",\"double\",\"string\",\"bool\",\"color\",\"array\",\"map\",\"handle\","
              "\"value\"};\n"
              "    for (auto _s : _builtins) if (_v.is(_s)) return false;\n"
              "    return false;\n"
              "}(v))");
}

// A list comprehension at level 1 over a range, filtered by the class form of is: each inner
// lambda indents from the level at which its text is written, and every level is restored.
TEST_F(CoreTest, NestedLambdasIndentFromTheirLine) {
    // The class names in the expected _classes list come from the tables attached here.
    attachViews();
    indent = 1;
    // The arguments are element, variable, list and condition, but the text is written in running
    // order: list, condition, element. Starting from level 1, the range begins on a line at eight
    // spaces, so its body stands at twelve. The condition begins on a line at sixteen, so its body
    // stands at twenty.
    auto e =
        listComp(bin(id("x"), "*", num(2)), "x", range(num(1), num(3)), isExpr(id("x"), "class"));
    EXPECT_EQ(exprText(e.get()),
              "([&]() -> Value {\n"
              "        std::vector<Value> _lcr;\n"
              "        Value _lcit = ([&]() -> Value {\n"
              "            std::vector<Value> _r;\n"
              "            long long _si = (long long)(1);\n"
              "            long long _ei = (long long)(3);\n"
              "            long long _sti = 1ll;\n"
              "            if (_sti == 0) _sti = 1ll;\n"
              "            for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); _i += "
              "_sti) {\n"
              "                Value _cur = _i;\n"
              "                _r.push_back(_cur);\n"
              "            }\n"
              "            return Value(_r);\n"
              "        })();\n"
              "        if (_lcit.isArray()) {\n"
              "            for (size_t _lci = 0; _lci < _lcit.items().size(); _lci++) {\n"
              "                Value x = _lcit.items()[_lci];\n"
              "                if (!(bool)((Value)([&](const Value& _v) -> bool {\n"
              "                    static const char* _builtins[] = "
              "{\"int\",\"double\",\"string\",\"bool\",\"color\",\"array\",\"map\",\"handle\","
              "\"value\"};\n"
              "                    for (auto _s : _builtins) if (_v.is(_s)) return "
              "false;\n"
              "                    static const char* _classes[] = {\"Point\",\"Shape\"};\n"
              "                    for (auto _s : _classes) if (_v.is(_s)) return true;\n"
              "                    return false;\n"
              "                }(x)))) continue;\n"
              "                _lcr.push_back(Value((x * 2)));\n"
              "            }\n"
              "        }\n"
              "        return Value(_lcr);\n"
              "    })()");
    EXPECT_EQ(indent, 1);
}

// The tested value of the class form is written after the lambda has closed, at the level the
// form started from: a range there indents from that level.
TEST_F(CoreTest, IsClassOfARange) {
    auto e = isExpr(range(num(1), num(2)), "class");
    // The range's own closing parenthesis and call are followed by two more: one ends the argument
    // list of the class test, the other ends the operand of the (Value) cast.
    EXPECT_EQ(exprText(e.get()),
              "(Value)([&](const Value& _v) -> bool {\n"
              "    static const char* _builtins[] = "
              "{\"int\",\"double\",\"string\",\"bool\",\"color\",\"array\",\"map\",\"handle\","
              "\"value\"};\n"
              "    for (auto _s : _builtins) if (_v.is(_s)) return false;\n"
              "    return false;\n"
              "}(([&]() -> Value {\n"
              "    std::vector<Value> _r;\n"
              "    long long _si = (long long)(1);\n"
              "    long long _ei = (long long)(2);\n"
              "    long long _sti = 1ll;\n"
              "    if (_sti == 0) _sti = 1ll;\n"
              "    for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); _i += _sti) {\n"
              "        Value _cur = _i;\n"
              "        _r.push_back(_cur);\n"
              "    }\n"
              "    return Value(_r);\n"
              "})()))");
    EXPECT_EQ(indent, 0);
}

// A list comprehension in the end of a range is written at the range's inner level, and a range
// as the element of that comprehension at the comprehension's innermost level.
TEST_F(CoreTest, LambdasInsideRangeBoundsAndComprehensionElements) {
    // Both ranges use the names _r, _si, _ei and _i. This works because each lambda has its own
    // scope: the inner declarations hide the outer ones, while capture by reference still lets the
    // inner range read x.
    auto e = range(num(0), call("size", listComp(range(num(1), id("x")), "x", id("xs"))));
    // The body levels go from four spaces for the outer range to eight for the comprehension, and
    // the push inside its loop stands at sixteen, which puts the inner range's body at twenty.
    // With xs = {2, 3} the comprehension builds {1, 2} and {1, 2, 3}; if size then gives 2, the
    // outer range is 0, 1, 2.
    EXPECT_EQ(exprText(e.get()),
              "([&]() -> Value {\n"
              "    std::vector<Value> _r;\n"
              "    long long _si = (long long)(0);\n"
              "    long long _ei = (long long)(size(([&]() -> Value {\n"
              "        std::vector<Value> _lcr;\n"
              "        Value _lcit = xs;\n"
              "        if (_lcit.isArray()) {\n"
              "            for (size_t _lci = 0; _lci < _lcit.items().size(); _lci++) {\n"
              "                Value x = _lcit.items()[_lci];\n"
              "                _lcr.push_back(Value(([&]() -> Value {\n"
              "                    std::vector<Value> _r;\n"
              "                    long long _si = (long long)(1);\n"
              "                    long long _ei = (long long)(x);\n"
              "                    long long _sti = 1ll;\n"
              "                    if (_sti == 0) _sti = 1ll;\n"
              "                    for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); "
              "_i += _sti) {\n"
              "                        Value _cur = _i;\n"
              "                        _r.push_back(_cur);\n"
              "                    }\n"
              "                    return Value(_r);\n"
              "                })()));\n"
              "            }\n"
              "        }\n"
              "        return Value(_lcr);\n"
              "    })()));\n"
              "    long long _sti = 1ll;\n"
              "    if (_sti == 0) _sti = 1ll;\n"
              "    for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); _i += _sti) {\n"
              "        Value _cur = _i;\n"
              "        _r.push_back(_cur);\n"
              "    }\n"
              "    return Value(_r);\n"
              "})()");
    EXPECT_EQ(indent, 0);
}

} // namespace
} // namespace Kelvo6
