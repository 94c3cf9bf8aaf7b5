// Translation that depends on what the core knows of C++ types and of the body being
// translated: Values converted where a typed place receives them, constructor calls, sibling
// method calls inside a method, and the scope of a body.
#include "core_test_support.hpp"

namespace Kelvo6 {
namespace {

using namespace build;

// Compares the text generated with and without type knowledge in the core. The fixture adds a
// constructor, a method and a script signature; tests then set variable types directly or by
// translating declarations, and open a BodyScope to enter a function or method. The name v has no
// entry in any table and so counts as a Value, which makes conversions visible as
// Value(v).asLong() and the like. Several tests translate one tree inside and after a scope to
// show which state is restored.
class CoreTypedTest : public CoreTest {
protected:
    CoreTypedTest() {
        addMethod("Point", "Point", "", {{"int", "x"}, {"", "tag"}}, true);
        // The base fixture already enters draw with two untyped parameters; this later entry with
        // one string parameter is what the broadcast row below relies on for its asString
        // conversion.
        addMethod("Shape", "draw", "", {{"string", "how"}}, false);
        // Return type first, then the parameter types in order; the empty third one marks an
        // untyped parameter, whose argument is passed on unchanged.
        core.scriptSignatures["scale"] = {"int", {"int", "string", "", "double", "bool"}};
        attachViews();
    }
};

struct TextCase {
    const char* what;
    std::function<ExprPtr()> make;
    std::string expected;
};

// exprText is a protected member, out of reach for a free function, so each test passes in a
// lambda made inside its own body.
void expectAll(CoreTypedTest& test, const std::vector<TextCase>& cases,
               const std::function<std::string(const Expr*)>& text) {
    (void)test;
    for (const auto& c : cases) {
        ExprPtr e = c.make();
        EXPECT_EQ(text(e.get()), c.expected) << c.what;
    }
}

// Two tables supply the target type: typedVariables with C++ names and names with script names. A
// source that already fits stays bare: n + 1 is integer arithmetic, but n + v involves a Value and
// is converted whole. Assigning 5 to s has to be converted because a bare s = 5 compiles in C++
// and stores the character with code 5.
TEST_F(CoreTypedTest, AssignmentToATypedVariableConvertsAValue) {
    core.typedVariables["n"] = "long long";
    core.typedVariables["s"] = "std::string";
    core.typedVariables["d"] = "double";
    names["k"] = "int"; // a script parameter declared int
    const std::vector<TextCase> cases = {
        {"value into int", [] { return bin(id("n"), "=", id("v")); }, "(n = Value(v).asLong())"},
        {"int arithmetic stays", [] { return bin(id("n"), "=", bin(id("n"), "+", num(1))); },
         "(n = (n + 1))"},
        {"value arithmetic converted", [] { return bin(id("n"), "=", bin(id("n"), "+", id("v"))); },
         "(n = Value((n + v)).asLong())"},
        {"literal stays", [] { return bin(id("d"), "=", num(2)); }, "(d = 2)"},
        {"int into string converted", [] { return bin(id("s"), "=", num(5)); },
         "(s = Value(5).asString())"},
        {"string literal stays", [] { return bin(id("s"), "=", str("a")); },
         "(s = std::string(\"a\"))"},
        {"comparison into int stays", [] { return bin(id("n"), "=", bin(id("v"), "<", num(2))); },
         "(n = (v < 2))"},
        {"typed parameter", [] { return bin(id("k"), "=", id("v")); }, "(k = Value(v).asLong())"},
        {"untyped variable", [] { return bin(id("x"), "=", id("v")); }, "(x = v)"},
        {"class-typed variable", [] { return bin(id("p"), "=", id("v")); }, "(p = v)"},
        {"member target", [] { return bin(mem(id("x"), "a"), "=", id("v")); }, "(x[\"a\"] = v)"},
    };
    expectAll(*this, cases, [this](const Expr* e) { return exprText(e); });
}

TEST_F(CoreTypedTest, ArgumentsTakeTheParameterTypes) {
    core.typedVariables["n"] = "long long";
    const std::vector<TextCase> cases = {
        {"script function",
         [] { return call("scale", id("v"), id("v"), id("v"), id("v"), id("v")); },
         "scale(Value(v).asLong(), Value(v).asString(), v, Value(v).asFloat(), "
         "Value(v).asBool())"},
        {"script function with fitting arguments",
         [] { return call("scale", id("n"), str("a"), num(1), num(2), lit(Value(true))); },
         "scale(n, std::string(\"a\"), 1, 2, true)"},
        {"more arguments than parameters",
         [] { return call("scale", num(1), str("a"), num(1), num(2), num(3), id("v")); },
         "scale(1, std::string(\"a\"), 1, 2, 3, v)"},
        {"unknown function", [] { return call("other", id("v")); }, "other(v)"},
        {"method", [] { return callOn(mem(id("p"), "move"), id("v"), num(2)); },
         "Point__move(p, Value(v).asLong(), 2)"},
        {"broadcast method", [] { return callOn(mem(mem(id("xs"), "all"), "draw"), id("v")); },
         "([&]() { auto& _arr = xs; for (auto& _e : _arr.items()) { if (_e.is("
         "\"Shape\")) Shape__draw(_e, Value(v).asString()); } })()"},
    };
    expectAll(*this, cases, [this](const Expr* e) { return exprText(e); });
}

// Creating the object, running the constructor and returning the object take three statements, so
// a lambda called on the spot packs them into one expression.
TEST_F(CoreTypedTest, ClassNameCallRunsTheConstructorOnANewObject) {
    EXPECT_EQ(exprText(call("Point", id("v"), num(2)).get()),
              "([&]() -> Value { Value _o = Value::makeObject(\"Point\"); Point__Point(_o, "
              "Value(v).asLong(), 2); return _o; })()");
    // A class without a constructor is called like any function.
    EXPECT_EQ(exprText(call("Shape", num(1)).get()), "Shape(1)");
    std::set<std::string> called;
    auto ctor = call("Point", call("helper"));
    core.collectCalls(ctor.get(), called);
    EXPECT_EQ(called, (std::set<std::string>{"Point", "helper"}));
}

// The same call is translated before, inside and after the method body. Inside it, move becomes
// Point__move with _this in front; helper isn't a method of Point and draw belongs to Shape, so
// both stay ordinary calls.
TEST_F(CoreTypedTest, BareMethodNameInsideAMethodCallsItOnThis) {
    EXPECT_EQ(exprText(call("move", num(1)).get()), "move(1)");
    {
        CodeGeneratorCore::BodyScope scope(core, "void", "Point");
        EXPECT_EQ(exprText(call("move", id("v"), num(2)).get()),
                  "Point__move(_this, Value(v).asLong(), 2)");
        EXPECT_EQ(exprText(call("helper", num(1)).get()), "helper(1)");
        EXPECT_EQ(exprText(call("draw").get()), "draw()");
        // The constructor's name still makes a new object.
        EXPECT_EQ(exprText(call("Point", num(1), num(2)).get()),
                  "([&]() -> Value { Value _o = Value::makeObject(\"Point\"); Point__Point(_o, 1, "
                  "2); return _o; })()");
        EXPECT_EQ(exprText(call("print", id("x")).get()),
                  "std::cout << Value(x).toString() << std::endl");
    }
    EXPECT_EQ(core.currentClass, "");
    EXPECT_EQ(exprText(call("move", num(1)).get()), "move(1)");
}

// The same trees are translated again under each return type, so translating must leave them
// intact. The literal 1 fits long long but is converted for std::string; outside a body and under
// Value nothing is converted.
TEST_F(CoreTypedTest, ReturnIsConvertedToTheFunctionsType) {
    auto fromValue = ret(id("v"));
    auto fromLiteral = ret(num(1));
    auto fromString = ret(str("a"));
    EXPECT_EQ(stmtText(fromValue.get()), "return v;\n");
    {
        CodeGeneratorCore::BodyScope scope(core, "long long");
        EXPECT_EQ(stmtText(fromValue.get()), "return Value(v).asLong();\n");
        EXPECT_EQ(stmtText(fromLiteral.get()), "return 1;\n");
        {
            CodeGeneratorCore::BodyScope inner(core, "std::string");
            EXPECT_EQ(stmtText(fromValue.get()), "return Value(v).asString();\n");
            EXPECT_EQ(stmtText(fromString.get()), "return std::string(\"a\");\n");
            EXPECT_EQ(stmtText(fromLiteral.get()), "return Value(1).asString();\n");
        }
        EXPECT_EQ(core.currentReturnType, "long long");
    }
    {
        CodeGeneratorCore::BodyScope scope(core, "Value");
        EXPECT_EQ(stmtText(fromValue.get()), "return v;\n");
    }
    EXPECT_EQ(core.currentReturnType, "");
}

TEST_F(CoreTypedTest, DeclarationsTrackTypedVariablesPerBody) {
    auto global = varDecl("int", "total", num(0));
    // Run for its effect on typedVariables; the text is dropped.
    stmtText(global.get());
    auto assignTotal = exprStmt(bin(id("total"), "=", id("v")));
    auto assignLocal = exprStmt(bin(id("n"), "=", id("v")));
    {
        CodeGeneratorCore::BodyScope scope(core, "void");
        EXPECT_EQ(stmtText(assignTotal.get()), "(total = Value(v).asLong());\n");
        auto local = varDecl("double", "n", num(1));
        stmtText(local.get());
        EXPECT_EQ(stmtText(assignLocal.get()), "(n = Value(v).asFloat());\n");
        // A later untyped declaration of the same name makes it a Value again.
        auto untyped = varDecl("value", "n", num(1));
        stmtText(untyped.get());
        EXPECT_EQ(stmtText(assignLocal.get()), "(n = v);\n");
        // Gives n a type again just before the scope ends, so the check after it can only pass if
        // the body's entry is dropped.
        auto local2 = varDecl("string", "n", str("a"));
        stmtText(local2.get());
    }
    // The body's variables are gone; the global stays.
    EXPECT_EQ(stmtText(assignLocal.get()), "(n = v);\n");
    EXPECT_EQ(stmtText(assignTotal.get()), "(total = Value(v).asLong());\n");
}

// Point has a field x, and inside its methods the bare name means that field, a Value, so the type
// of the global x must not apply.
TEST_F(CoreTypedTest, FieldsHideTypedGlobalsInsideMethods) {
    core.typedVariables["x"] = "long long";
    auto assignX = exprStmt(bin(id("x"), "=", id("v")));
    {
        CodeGeneratorCore::BodyScope scope(core, "void", "Point");
        EXPECT_EQ(stmtText(assignX.get()), "(x = v);\n");
    }
    EXPECT_EQ(stmtText(assignX.get()), "(x = Value(v).asLong());\n");
}

// The loop's int hides the outer string while its body is translated, then the old entry comes
// back. An untyped loop variable leaves no entry behind.
TEST_F(CoreTypedTest, TypedLoopVariableLivesInTheLoopOnly) {
    core.typedVariables["i"] = "std::string";
    auto loop = forEach("int", "i", id("xs"), stmts(exprStmt(bin(id("i"), "=", id("v")))));
    EXPECT_NE(stmtText(loop.get()).find("(i = Value(v).asLong());\n"), std::string::npos);
    EXPECT_EQ(core.typedVariables.at("i"), "std::string");
    auto untypedLoop = forEach("", "j", id("xs"), stmts(exprStmt(bin(id("j"), "=", id("v")))));
    EXPECT_NE(stmtText(untypedLoop.get()).find("(j = v);\n"), std::string::npos);
    EXPECT_EQ(core.typedVariables.count("j"), 0u);
}

// The filter's signature decides how the element is passed: a declared int takes
// Value(_cur).asLong(), an untyped parameter takes _cur itself.
TEST_F(CoreTypedTest, RangeFilterGetsTheElementAsItsParameterType) {
    core.scriptSignatures["even"] = {"bool", {"int"}};
    core.scriptSignatures["any"] = {"bool", {""}};
    EXPECT_NE(exprText(range(num(1), num(4), nullptr, "even").get())
                  .find("        if (!(bool)(even(Value(_cur).asLong()))) continue;\n"),
              std::string::npos);
    EXPECT_NE(exprText(range(num(1), num(4), nullptr, "any").get())
                  .find("        if (!(bool)(any(_cur))) continue;\n"),
              std::string::npos);
}

TEST(CoreSignatures, RegisteredFromBothScripts) {
    AST ast;
    ast.script = std::make_unique<Script>();
    auto f = std::make_unique<FuncDef>();
    f->name = "twice";
    f->returnType = "int";
    // Here a pair is name first, type second, the reverse of the pairs given to addMethod.
    f->params = {{"x", "int"}, {"y", ""}};
    ast.script->functions.push_back(std::move(f));
    ast.kelvo = std::make_unique<Kelvo>();
    ast.kelvo->script = std::make_unique<Script>();
    auto g = std::make_unique<FuncDef>();
    g->name = "show";
    ast.kelvo->script->functions.push_back(std::move(g));

    TextBuffer mainOut, headerOut;
    int indent = 0;
    CodeGeneratorCore core(mainOut, headerOut, indent);
    // Must disappear: the count of 2 below holds only if registering starts from an empty table.
    core.scriptSignatures["stale"] = {};
    core.registerScriptFunctions(ast);
    ASSERT_EQ(core.scriptSignatures.size(), 2u);
    EXPECT_EQ(core.scriptSignatures.at("twice").returnType, "int");
    EXPECT_EQ(core.scriptSignatures.at("twice").paramTypes, (std::vector<std::string>{"int", ""}));
    EXPECT_TRUE(core.scriptSignatures.at("show").paramTypes.empty());
}

} // namespace
} // namespace Kelvo6
