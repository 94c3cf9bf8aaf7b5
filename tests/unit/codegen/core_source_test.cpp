// Translation of statements parsed from source text, as the generator meets them: a free
// function's body translated at level 1.
#include "core_test_support.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {
namespace {

// Parses `source` (one free function) and translates its body at level 1.
std::string translateBody(const std::string& source) {
    Lexer lexer(source);
    TokenList tokens = lexer.tokenize();
    Parser parser(tokens);
    std::unique_ptr<AST> ast = parser.parse();
    TextBuffer mainOut, headerOut;
    int indent = 1;
    // The core works on indent by reference, so the check after the loop sees whether the
    // translation closed each level it opened.
    CodeGeneratorCore core(mainOut, headerOut, indent);
    // The core receives only the address of the alias table inside ast, so ast has to outlive the
    // last generateStmt call.
    core.typeAliases = &ast->usings;
    NameTypes names;
    core.nameTypes = &names;
    // at(0) throws if the source held no function. One core takes the statements in order, so what
    // a declaration records in names is there for the statements after it.
    for (const auto& s : ast->script->functions.at(0)->body)
        core.generateStmt(s.get());
    EXPECT_EQ(indent, 1);
    return mainOut.str();
}

TEST(CoreFromSource, PrecedenceAndAssignment) {
    // Parentheses in the output show how the tree was grouped: b * c binds first, then a is added,
    // then d is subtracted. The double pair after ! comes from the negation and the comparison
    // each writing its own.
    EXPECT_EQ(translateBody("f() { x = a + b * c - d; o.k = !(y < 2); }"),
              "(x = ((a + (b * c)) - d));\n"
              "(o[\"k\"] = !((y < 2)));\n");
}

TEST(CoreFromSource, DeclarationsBranchesAndLoops) {
    // Num resolves to int, hence long long. The parsed literal is written as a bare 5, whereas the
    // hand-built num(5) in core_stmt_test.cpp yields Value(5).asLong().
    EXPECT_EQ(translateBody("using type Num = int;\n"
                            "f() {\n"
                            "  Num n = 5;\n"
                            "  if (n > 1) { print(n); } else if (n == 0) return; \n"
                            "  while (n > 0) { n = n - 1; }\n"
                            "  for (int i : xs) alert(i);\n"
                            "}"),
              "    long long n = \n"
              "5;\n"
              "    if ((n > 1)) {\n"
              "        {\n"
              "std::cout << Value(n).toString() << std::endl;\n"
              "        }\n"
              "    }\n"
              "    else {\n"
              "        if ((n == 0)) {\n"
              "            return;\n"
              "        }\n"
              "    }\n"
              "    while ((n > 0)) {\n"
              "(n = (n - 1));\n"
              "    }\n"
              "    {\n"
              "        Value _it = xs;\n"
              "        auto& _arr = _it.loopElements();\n"
              "        for (size_t _k = 0; _k < _arr.size(); ++_k) {\n"
              "            Value _e = _arr[_k];\n"
              "long long i = (long long)(_e);\n"
              "MessageBoxW(NULL, utf8_to_wide(Value(i).toString()).c_str(), L\"Kelvo6\", "
              "MB_OK);\n"
              "        }\n"
              "    }\n");
}

TEST(CoreFromSource, AliasCycleEnds) {
    // Neither name reaches a built-in type, so both variables become Value. Without an
    // initializer, j starts as nullptr.
    EXPECT_EQ(translateBody("using type A = B;\nusing type B = A;\nf() { A k = 1; B j; }"),
              "    Value k = \n1;\n    Value j = \nnullptr;\n");
}

} // namespace
} // namespace Kelvo6
