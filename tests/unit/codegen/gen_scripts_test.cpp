// Script functions and library function definitions.
#include "gen_builders.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

using GenScripts = GenFixture;

// The whole output is compared, blank lines included. int becomes long long, string becomes
// std::string, bool and double stay, while value, Point and the empty word come out as Value. area
// ends in its own return and noop is void, so only plain gets the added return.
TEST_F(GenScripts, FunctionsWithMappedTypesAndBlankLineAfterEach) {
    Script s;
    auto f = function("area", stmts(std::make_unique<ReturnStmt>(ident("w"))));
    f->returnType = "int";
    f->params = {{"w", "int"},    {"h", ""},      {"name", "string"}, {"ok", "bool"},
                 {"r", "double"}, {"v", "value"}, {"p", "Point"}};
    s.functions.push_back(std::move(f));
    auto g = function("noop");
    g->returnType = "void";
    s.functions.push_back(std::move(g));
    s.functions.push_back(function("plain", stmts(callStmt("noop"))));
    // Parameters are entered in the table nameTypes points at. The stale entry shows that old
    // entries go when functions are generated, so names of one function do not type names in the
    // next.
    gen.nameTypes = &gen.componentTypes;
    gen.componentTypes["stale"] = "x";
    gen.generateScript(&s);
    EXPECT_EQ("long long area(long long w, Value h, std::string name, bool ok, double r, Value v, "
              "Value p) {\n"
              "    return w;\n"
              "}\n"
              "\n"
              "void noop() {\n"
              "}\n"
              "\n"
              "Value plain() {\n"
              "noop();\n"
              "    return {};\n"
              "}\n"
              "\n",
              mainOut.str());
    // The shared indentation level must be back at 0, or later output would start too far right.
    EXPECT_EQ(0, indent);
    // The last function had no parameters: the table was emptied for it.
    EXPECT_TRUE(gen.componentTypes.empty());
}

// A function that returns a value must not run off its end in C++ (the generated program
// would crash), so such a body gets a final return unless it already ends in one.
TEST_F(GenScripts, ValueFunctionsWithoutFinalReturnGetOne) {
    Script s;
    auto v = function("v", stmts(callStmt("a")));
    v->returnType = "void";
    s.functions.push_back(std::move(v));
    auto n = function("n");
    n->returnType = "int";
    s.functions.push_back(std::move(n));
    // A return without a value is written as return {}; and already ends the body, so no second
    // one follows it.
    auto r = function("r", stmts(callStmt("a"), std::make_unique<ReturnStmt>(nullptr)));
    s.functions.push_back(std::move(r));
    gen.generateScript(&s);
    EXPECT_EQ("void v() {\n"
              "a();\n"
              "}\n"
              "\n"
              "long long n() {\n"
              "    return {};\n"
              "}\n"
              "\n"
              "Value r() {\n"
              "a();\n"
              "    return {};\n"
              "}\n"
              "\n",
              mainOut.str());
}

TEST_F(GenScripts, ParametersAreEnteredWithTheirTypeWords) {
    Script s;
    auto f = function("f");
    f->params = {{"p", "Point"}, {"q", ""}};
    s.functions.push_back(std::move(f));
    gen.nameTypes = &gen.componentTypes;
    gen.generateScript(&s);
    // The table keeps type words, not C++ types: Point stays Point though signatures show it as
    // Value, and the empty word is entered as value.
    const NameTypes expected = {{"p", "Point"}, {"q", "value"}};
    EXPECT_EQ(expected, gen.componentTypes);
}

TEST_F(GenScripts, NullOrEmptyScriptWritesNothing) {
    Script empty;
    gen.generateScript(nullptr);
    gen.generateScript(&empty);
    EXPECT_EQ("", mainOut.str());
}

TEST_F(GenScripts, LibraryFunctionText) {
    EXPECT_EQ("Value twice(const Value& x) {\n"
              "    return x * 2;\n"
              "}\n\n",
              gen.generateFunctionCode(entry("twice", "return x * 2;", {"x"})));
    EXPECT_EQ("int none() {\n"
              "}\n\n",
              gen.generateFunctionCode(entry("none", "", {}, "int")));
    FunctionEntry mixed = entry("f", "  a();\n\n\tb();\r\nc();\n", {"a", "b"}, "string");
    mixed.paramTypes = {"int", "value"};
    EXPECT_EQ("string f(int a, const Value& b) {\n"
              "      a();\n"
              "    \n"
              "    \tb();\r\n"
              "    c();\n"
              "}\n\n",
              gen.generateFunctionCode(mixed));
}

TEST_F(GenScripts, PrototypeLines) {
    EXPECT_EQ("Value clamp(const Value& x, const Value& lo, const Value& hi);\n",
              CodeGenerator::prototypeLine(entry("clamp", "", {"x", "lo", "hi"})));
    EXPECT_EQ("bool ready();\n", CodeGenerator::prototypeLine(entry("ready", "", {}, "bool")));
    FunctionEntry odd = entry("g", "", {"a"}, "");
    odd.paramTypes = {"Value"};
    EXPECT_EQ(" g(Value a);\n", CodeGenerator::prototypeLine(odd));
}

} // namespace
} // namespace Kelvo6
