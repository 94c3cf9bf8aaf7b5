// Translation of integer arithmetic, string subscripts, method calls whose receiver's class is
// not known, method-call syntax on values that are not objects, and the members such values
// cannot have.
#include "core_test_support.hpp"

#include <functional>
#include <stdexcept>

namespace Kelvo6 {
namespace {

using namespace build;

// A case holds a function that builds the tree, not the tree itself. Expression pointers are
// move-only and could not be copied out of the initializer lists that fill the case vectors.
struct TextCase {
    const char* what;
    std::function<ExprPtr()> make;
    std::string expected;
};

class CoreMendsTest : public CoreTest {
protected:
    // core keeps the address of this map, so it is a member and lives as long as the fixture does.
    std::map<std::string, std::string> library{
        {"push", "int"}, {"upper", "value"}, {"clear", "void"}};
    // Names given a type here are treated as C++ numbers or strings. Names without one, such as v
    // and w in the tests, are handled as Values whose content is known only at run time.
    CoreMendsTest() {
        attachViews();
        core.libraryReturnTypes = &library;
        core.typedVariables["n"] = "long long";
        core.typedVariables["m"] = "long long";
        core.typedVariables["d"] = "double";
        core.typedVariables["s"] = "std::string";
        // The first parameter is an int and the second has no type, so a call converts only its
        // first argument.
        core.scriptSignatures["twice"] = {"int", {"int", ""}};
        addMethod("Shape", "area", "int", {{"", "k"}}, false);
        // The empty return type marks a method that returns nothing. Its call cannot stand in a
        // return statement, so the dispatch text calls it first and then returns an empty Value().
        addMethod("Box", "area", "", {{"int", "k"}}, false);
        addMethod("Box", "push", "value", {{"", "x"}}, false);
    }

    void expectAll(const std::vector<TextCase>& cases) {
        for (const auto& c : cases) {
            ExprPtr e = c.make();
            EXPECT_EQ(exprText(e.get()), c.expected) << c.what;
        }
    }

    // An empty result means that the translation succeeded, so a comparison with an expected
    // message also fails when nothing was thrown. Exceptions of other types pass through and fail
    // the test.
    std::string errorOf(const Expr* e) {
        try {
            exprText(e);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    }
};

// Integer division by zero, and the smallest integer divided by -1, are undefined in C++, so a
// divisor that might be either goes through a helper. A non-zero literal cannot be, and keeps the
// plain operator; -1 is a unary expression and takes the helper. C++ has no % for double, so that
// case needs the helper even with the literal 2. In the chain, the result of intDiv still counts
// as a number, which turns the outer % into intMod.
TEST_F(CoreMendsTest, DivisionAndRemainderOfTypedNumbersCannotTrap) {
    expectAll({
        {"typed ints", [] { return bin(id("n"), "/", id("m")); }, "Value::intDiv(n, m)"},
        {"typed remainder", [] { return bin(id("n"), "%", id("m")); }, "Value::intMod(n, m)"},
        {"literal zero divisor", [] { return bin(num(7), "/", num(0)); }, "Value::intDiv(7, 0)"},
        {"literal non-zero divisor stays", [] { return bin(id("n"), "/", num(2)); }, "(n / 2)"},
        {"literals stay", [] { return bin(num(7), "/", num(2)); }, "(7 / 2)"},
        {"remainder by a literal stays", [] { return bin(id("n"), "%", num(3)); }, "(n % 3)"},
        {"negative divisor", [] { return bin(id("n"), "/", un("-", num(1))); },
         "Value::intDiv(n, (-1))"},
        {"double division", [] { return bin(id("d"), "/", id("n")); }, "Value::floatDiv(d, n)"},
        {"double by a literal stays", [] { return bin(id("d"), "/", num(4)); }, "(d / 4)"},
        {"double remainder", [] { return bin(id("d"), "%", num(2)); }, "Value::intMod(d, 2)"},
        {"values keep the operator", [] { return bin(id("v"), "/", id("w")); }, "(v / w)"},
        {"value and int keep the operator", [] { return bin(id("v"), "%", id("n")); }, "(v % n)"},
        {"chain", [] { return bin(bin(id("n"), "/", id("m")), "%", id("n")); },
         "Value::intMod(Value::intDiv(n, m), n)"},
    });
}

// 65536 * 65536 is 4294967296, too large for a 32-bit int. Casting the leftmost literal makes the
// whole chain long long, so one cast is enough. A typed operand such as n is already that wide.
TEST_F(CoreMendsTest, LiteralArithmeticIsSixtyFourBit) {
    expectAll({
        {"literal product", [] { return bin(num(65536), "*", num(65536)); },
         "((long long)65536 * 65536)"},
        {"inner link widened once", [] { return bin(bin(num(1), "+", num(2)), "*", num(3)); },
         "(((long long)1 + 2) * 3)"},
        {"typed operand stays", [] { return bin(id("n"), "*", num(2)); }, "(n * 2)"},
        {"value operand stays", [] { return bin(num(2), "+", id("v")); }, "(2 + v)"},
    });
}

// The result of charAt counts as a string again, so a second subscript becomes another charAt. An
// index that is a Value is converted with asLong first.
TEST_F(CoreMendsTest, SubscriptsOfTypedStringsReadCharacters) {
    expectAll({
        {"typed string", [] { return index(id("s"), num(1)); }, "Value::charAt(s, 1)"},
        {"value index", [] { return index(id("s"), id("v")); },
         "Value::charAt(s, Value(v).asLong())"},
        {"character of a character", [] { return index(index(id("s"), num(0)), num(0)); },
         "Value::charAt(Value::charAt(s, 0), 0)"},
        {"untyped stays", [] { return index(id("v"), num(1)); }, "v.at(1)"},
    });
    auto assign = bin(index(id("s"), num(0)), "=", str("x"));
    EXPECT_EQ(errorOf(assign.get()),
              "a character of a string cannot be assigned; assign the whole string instead");
}

// When the class is unknown, the generated lambda tests the receiver against each class that has a
// fitting method. Binding it to _recv evaluates it once, so make() runs a single time. If no class
// matches, a function of the same name is called with the receiver as first argument, or noMethod
// is returned when there is none. Two arguments fit neither area method, which leaves callMember.
TEST_F(CoreMendsTest, MethodCallsOnValuesOfUnknownClass) {
    expectAll({
        {"several classes, one returns nothing",
         [] { return callOn(mem(id("v"), "area"), num(2)); },
         "([&]() -> Value { auto&& _recv = v; if (_recv.is(\"Box\")) { Box__area(_recv, "
         "2); return Value(); } if (_recv.is(\"Shape\")) return Shape__area(_recv, 2); "
         "return Value::noMethod(\"area\", _recv); })()"},
        {"class first, then the function", [] { return callOn(mem(id("v"), "push"), num(4)); },
         "([&]() -> Value { auto&& _recv = v; if (_recv.is(\"Box\")) return "
         "Box__push(_recv, 4); return push(_recv, 4); })()"},
        {"a method of another number of parameters is skipped",
         [] { return callOn(mem(id("v"), "area"), num(2), num(3)); },
         "Value::callMember(v, \"area\", ValueArray{2, 3})"},
        {"known class keeps its helper", [] { return callOn(mem(id("p"), "move"), num(1), num(2)); },
         "Point__move(p, 1, 2)"},
        {"no class, a function", [] { return callOn(mem(id("v"), "upper")); }, "upper(v)"},
        {"no class, a script function converts",
         [] { return callOn(mem(id("v"), "twice"), id("w")); }, "twice(Value(v).asLong(), w)"},
        {"function result", [] { return callOn(mem(call("make"), "area"), num(2)); },
         "([&]() -> Value { auto&& _recv = make(); if (_recv.is(\"Box\")) { "
         "Box__area(_recv, 2); return Value(); } if (_recv.is(\"Shape\")) return "
         "Shape__area(_recv, 2); return Value::noMethod(\"area\", _recv); })()"},
        {"library function on an element",
         [] { return callOn(mem(index(id("v"), num(0)), "upper")); }, "upper(v.at(0))"},
        {"nothing of that name", [] { return callOn(mem(id("v"), "fly")); },
         "Value::callMember(v, \"fly\", ValueArray{})"},
    });
}

// A receiver whose type rules out objects skips the class tests: push on n calls the function
// directly, although Box has a push method.
TEST_F(CoreMendsTest, MethodCallSyntaxOnValuesThatCannotBeObjects) {
    expectAll({
        {"typed string", [] { return callOn(mem(id("s"), "upper")); }, "upper(s)"},
        {"typed int skips the classes", [] { return callOn(mem(id("n"), "push"), num(1)); },
         "push(n, 1)"},
        {"array literal",
         [] { return callOn(mem(std::make_unique<ArrayExpr>(list(num(1))), "push"), num(2)); },
         "push(std::vector<Value>{1}, 2)"},
    });
    auto call = callOn(mem(id("s"), "length"));
    EXPECT_EQ(errorOf(call.get()), "'length' is called on a string, which has no methods, and no "
                                   "function 'length' is defined");
    auto onArray = callOn(mem(std::make_unique<ArrayExpr>(list()), "fly"));
    // The first 25 characters hold the method name and the start of the receiver's kind; the rest
    // of the wording is left open.
    EXPECT_EQ(errorOf(onArray.get()).substr(0, 25), "'fly' is called on an arr");
}

// An unqualified call with arguments of std types also searches namespace std, where apply, size
// and distance exist. The leading :: turns that search off.
TEST_F(CoreMendsTest, ProgramFunctionsNamedLikeStandardFunctionsAreCalledByQualifiedName) {
    core.scriptSignatures["apply"] = {"", {"", ""}};
    core.scriptSignatures["size"] = {"int", {"int"}};
    // Without a signature there are no parameter types to convert to, so the string argument is
    // wrapped as a Value.
    functions.insert("distance");
    expectAll({
        {"values stay, numbers become Values", [] { return call("apply", num(1), id("v")); },
         "::apply(Value(1), v)"},
        {"typed parameter converted", [] { return call("size", id("v")); },
         "::size(Value(v).asLong())"},
        {"function without signature", [] { return call("distance", str("a")); },
         "::distance(Value(std::string(\"a\")))"},
        {"method-call syntax", [] { return callOn(mem(id("s"), "apply"), num(2)); },
         "::apply(Value(s), Value(2))"},
        {"other names unchanged", [] { return call("helper", num(1)); }, "helper(1)"},
        {"library functions unchanged", [] { return call("sort", id("v")); }, "sort(v)"},
    });
}

TEST_F(CoreMendsTest, MembersOfValuesThatCannotBeObjectsStopTheBuild) {
    auto read = mem(id("s"), "length");
    // The position appears in the message only when the node has a line; the write below sets
    // none, and its message leaves out the "at line" part.
    static_cast<BinaryExpr*>(read.get())->line = 7;
    EXPECT_EQ(errorOf(read.get()),
              "'length' at line 7 is read from a string, which has no members");
    auto write = bin(mem(id("n"), "size"), "=", num(1));
    EXPECT_EQ(errorOf(write.get()), "'size' is read from a number, which has no members");
    auto flag = mem(id("d"), "x");
    EXPECT_EQ(errorOf(flag.get()).substr(0, 24), "'x' is read from a numbe");
    // Values and objects keep their members.
    EXPECT_EQ(exprText(mem(id("v"), "length").get()), "v.get(\"length\")");
    EXPECT_EQ(exprText(mem(id("p"), "x").get()), "p.fieldIn(Point__class, 0, \"x\")");
}

} // namespace
} // namespace Kelvo6
