// Translation of functions as values: anonymous functions and the boxes of the variables they
// capture, named functions and bound methods as values, calls of values.
#include "gen_builders.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

struct GenFunctionValues : GenFixture {
    // The header of the program after the class helpers: the functions' text.
    std::string functionsOf(const std::string& source) {
        tokens = Lexer(source).tokenize();
        Parser parser(tokens);
        ast = parser.parse();
        gen.generate(*ast, "m", "i", false, false);
        const std::string header = headerOut.str();
        const std::size_t at = header.find("// ===== Class helpers generated =====\n");
        return at == std::string::npos ? header : header.substr(at);
    }
    TokenList tokens;
    std::unique_ptr<AST> ast;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(GenFunctionValues, CapturedVariablesAndParametersLiveInBoxes) {
    const std::string text = functionsOf("app.script {\n"
                                         "    make(start) {\n"
                                         "        int step = 2;\n"
                                         "        value other = 1;\n"
                                         "        return fn() { start = start + step; return start; };\n"
                                         "    }\n"
                                         "}\n");
    EXPECT_TRUE(contains(text, "Value make(Value start) {\n"
                               "    kelvo_call_record kelvo_record(\"make\");\n"
                               "    auto kelvo_box_start = std::make_shared<Value>(start);\n"
                               "    {\n"
                               "    Value& start = *kelvo_box_start;\n"))
        << text;
    EXPECT_TRUE(contains(text, "    auto kelvo_box_step = std::make_shared<long long>(2); "
                               "long long& step = *kelvo_box_step;\n"))
        << text;
    // A variable no anonymous function uses keeps its plain declaration.
    EXPECT_TRUE(contains(text, "    Value other = \n1;\n")) << text;
    EXPECT_TRUE(contains(text, "return Value::makeFunction(\"\", 0, [=](const ValueArray&) mutable "
                               "-> Value {\n"
                               "        auto& start = *kelvo_box_start;\n"
                               "        auto& step = *kelvo_box_step;\n"))
        << text;
    // The block of the boxed parameters ends before the function does.
    EXPECT_TRUE(contains(text, "    }\n    return {};\n}\n")) << text;
}

TEST_F(GenFunctionValues, ShortFormParametersAndNesting) {
    const std::string text = functionsOf("app.script {\n"
                                         "    adder(int n) {\n"
                                         "        return fn(x) => fn(y) => x + y + n;\n"
                                         "    }\n"
                                         "}\n");
    // x is used by the inner function: the outer one boxes its parameter.
    EXPECT_TRUE(contains(text, "[=](const ValueArray& kelvo_args) mutable -> Value {\n"
                               "        auto& n = *kelvo_box_n;\n"
                               "        auto kelvo_box_x = std::make_shared<Value>(kelvo_args[0]); "
                               "Value& x = *kelvo_box_x;\n"
                               "        return Value::makeFunction(\"\", 1, [=](const ValueArray& "
                               "kelvo_args) mutable -> Value {\n"
                               "            auto& n = *kelvo_box_n;\n"
                               "            auto& x = *kelvo_box_x;\n"
                               "            Value y = kelvo_args[0];\n"))
        << text;
}

TEST_F(GenFunctionValues, NamedFunctionsAndMethodsAsValues) {
    const std::string text = functionsOf("class C {\n"
                                         "    int n;\n"
                                         "    void bump(int k) { n = n + k; }\n"
                                         "}\n"
                                         "app.script {\n"
                                         "    int twice(int v) { return v * 2; }\n"
                                         "    t(f, C c) {\n"
                                         "        value g = twice;\n"
                                         "        value h = c.bump;\n"
                                         "        print(f, c.n);\n"
                                         "        return f(g(1));\n"
                                         "    }\n"
                                         "}\n");
    EXPECT_TRUE(contains(text, "Value g = \nValue::of(twice, \"twice\");\n")) << text;
    EXPECT_TRUE(contains(text, "Value h = \nValue::bind(c, \"bump\", [](Value& kelvo_self, const "
                               "ValueArray& kelvo_args) -> Value { if (kelvo_args.size() == 1) "
                               "return ([&]() -> Value { auto&& _recv = kelvo_self; if "
                               "(_recv.is(\"C\")) { C__bump(_recv, Value(kelvo_args[0]).asLong()); "
                               "return Value(); } return Value::noMethod(\"bump\", _recv); })(); "
                               "Value::noMethod(\"bump\", kelvo_self); });\n"))
        << text;
    // A parameter is no function value; a field read stays a read; a call of a parameter is a
    // call of its value.
    EXPECT_TRUE(contains(text, "std::cout << Value(f).toString() << \" \" << Value(c.fieldIn(C__class, 0, \"n\", 10).asLong())"))
        << text;
    EXPECT_TRUE(contains(text, "return f(g(1));")) << text;
}

TEST_F(GenFunctionValues, GlobalsCaptureNothing) {
    // A global's first value may be an anonymous function: at namespace scope it captures
    // nothing.
    functionsOf("value f = fn(x) => x;\napp.script { t() { value v = 1; return v; } }\n");
    EXPECT_TRUE(contains(headerOut.str(), "Value f = \nValue::makeFunction(\"\", 1, [](const "
                                          "ValueArray& kelvo_args) mutable -> Value {\n"))
        << headerOut.str();
    EXPECT_TRUE(contains(headerOut.str(), "    Value v = \n1;\n")) << headerOut.str();
}

} // namespace
} // namespace Kelvo6
