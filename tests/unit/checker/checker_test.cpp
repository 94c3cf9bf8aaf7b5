// The checker on small programs: what it accepts, and the message and place of what it refuses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ast/name_distance.hpp"
#include "checker/checker.hpp"
#include "checker/shipped_functions.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {
namespace {

// "line:column: message" of every error, notes after their error as "  note line:column".
std::vector<std::string> check(const std::string& source,
                               const ReplacementTable& library = ReplacementTable(),
                               const LibraryOfFunction& shipped = nullptr) {
    Lexer lexer(source);
    TokenList tokens = lexer.tokenize();
    Parser parser(tokens);
    std::unique_ptr<AST> ast = parser.parse();
    std::vector<std::string> out;
    for (const CheckError& error : checkProgram(*ast, library, shipped)) {
        out.push_back(std::to_string(error.line) + ":" + std::to_string(error.column) + ": " +
                      error.message);
        for (const CheckNote& note : error.notes)
            out.push_back("  note " + std::to_string(note.line) + ":" +
                          std::to_string(note.column));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(Checker, AcceptsWhatResolves) {
    // Locals in their scopes, parameters, globals, functions called before their definition,
    // overloads by number, fields and methods in a class, controls and the window in handlers.
    EXPECT_EQ(check("int count = 0;\n"
                    "class P { int x; P(x) { } int twice() { return dbl(x); } int dbl(v) { return "
                    "v * 2; } }\n"
                    "kelvo Main { button go { on click { go.text = \"x\"; Main.close(); } } }\n"
                    "Main.script {\n"
                    "  f(a) { return g(a, 1) + count; }\n"
                    "  g(a, b) { for (x : {1, 2}) { a = a + x; } try { } catch (e) { print(e); }\n"
                    "    value xs = [y * 2 for y in {1} where y > 0]; return a; }\n"
                    "  g(a) { P p = P(1); return p.twice() + P { x = 2 }.x; }\n"
                    "  on go.dblclick { f(1); }\n"
                    "}"),
              Lines());
}

TEST(Checker, NamesOutOfScopeAreUnknown) {
    EXPECT_EQ(check("s.script { f() { if (true) { int inner = 1; } return inner; } }"),
              Lines{"1:54: unknown name 'inner'"});
    EXPECT_EQ(check("s.script { f() { int total = 1; return totl; } }"),
              Lines{"1:40: unknown name 'totl'; did you mean 'total'?"});
}

TEST(Checker, CallsAndArguments) {
    EXPECT_EQ(check("s.script {\n f(a) { }\n t() { f(1, 2); nope(); int k = 1; k(2); } }"),
              (Lines{"3:8: the function 'f' takes 1 argument, not 2", "  note 2:2",
                     "3:17: unknown function 'nope'", "3:36: cannot call a int"}));
    // A variable, parameter or global that may hold a function is called; a value of a known
    // type that is no function cannot be.
    EXPECT_EQ(check("string g = \"x\";\nvalue h = 1;\ns.script { t(f) { value v = f; f(1); v(); h(); "
                    "g(); (\"s\")(1); make()(2); fn(x) => x(1); } make() { } }"),
              (Lines{"3:48: cannot call a string", "3:54: cannot call a string"}));
    // An anonymous function sees the names around it, and its parameters are its own.
    EXPECT_EQ(check("s.script { t() { int n = 1; value f = fn(int k) { return n + k + m; }; k; } }"),
              (Lines{"1:66: unknown name 'm'", "1:72: unknown name 'k'"}));
    // Overloads: a call must match one of the definitions.
    EXPECT_EQ(check("s.script { f(a) { } f(a, b) { } t() { f(1); f(1, 2); f(); } }"),
              (Lines{"1:54: the function 'f' has no definition that takes 0 arguments",
                     "  note 1:12", "  note 1:21"}));
    // A library may define the name for other numbers of arguments.
    ReplacementTable library;
    library.add(FunctionEntry{"f", "value", {"a", "b", "c"}, {"", "", ""}, ""});
    library.add(FunctionEntry{"upper", "string", {"t"}, {""}, ""});
    EXPECT_EQ(check("s.script { f(a) { } t() { f(1, 2, 3); upper(\"a\"); } }", library), Lines());
    // In a class, a bare call whose arguments fit no method goes to the function of the name;
    // without one it is refused as before.
    library.add(FunctionEntry{"pop", "value", {"&items"}, {""}, ""});
    EXPECT_EQ(check("class S { value items; value pop() { return pop(items); } }", library),
              Lines());
    EXPECT_EQ(check("class S { value items; value top() { return top(items); } }", library),
              (Lines{"1:45: the method 'top' takes 0 arguments, not 1", "  note 1:30"}));
}

TEST(Checker, LibraryHintForAFunctionNotImported) {
    const LibraryOfFunction shipped = [](const std::string& name) {
        return name == "upper" ? std::string("string.kslib") : std::string();
    };
    EXPECT_EQ(check("s.script { t() { upper(\"a\"); } }", ReplacementTable(), shipped),
              Lines{"1:18: unknown function 'upper'; 'upper' is in string.kslib: add 'import "
                    "\"string.kslib\";'"});
}

TEST(Checker, DefinitionsMadeTwice) {
    EXPECT_EQ(check("class A { int x; int x; }\nclass A { }\ns.script { f() { } f() { } }"),
              (Lines{"1:22: the class 'A' has two fields named 'x'", "  note 1:15",
                     "2:7: the class 'A' is defined twice", "  note 1:7",
                     "3:20: the function 'f' is defined twice with 0 parameters", "  note 3:12"}));
}

TEST(Checker, TypesKnownFromTheText) {
    EXPECT_EQ(check("s.script { t() { if (n = 1) { } int k = \"a\"; string s = 5; print(\"1\" * 2); "
                    "print(k[0]); var v = 1; } }"),
              (Lines{"1:22: unknown name 'n'",
                     "1:24: '=' assigns, where a condition is expected; did you mean '=='?",
                     "1:41: 'k' is declared int, but its initial value is a string",
                     "1:70: '*' needs numbers, and its left operand is a string",
                     "1:82: an int cannot be indexed",
                     "1:89: unknown type 'var'; declare the variable with 'value' or a type word"}));
}

TEST(Checker, WindowSettingsEventsAndScripts) {
    EXPECT_EQ(check("kelvo Main { titel = \"t\"; button b { width = \"w\"; on clik { } } }\n"
                    "Mian.script { on c.click { } on b.tick { } on Main.load { } }"),
              (Lines{"1:14: the window has no setting 'titel'; did you mean 'title'?",
                     "1:46: 'width' takes a number, not a string",
                     "1:54: the button 'b' has no event 'clik'; did you mean 'click'?",
                     "2:1: no window is named 'Mian'; the window is 'Main'",
                     "2:18: the window has no control named 'c'"}));
}

TEST(Checker, ReportsAtMostTwenty) {
    std::string body;
    for (int i = 0; i < 30; ++i)
        body += "print(missing" + std::to_string(i) + ");\n";
    Lexer lexer("s.script { t() {\n" + body + "} }");
    TokenList tokens = lexer.tokenize();
    Parser parser(tokens);
    std::unique_ptr<AST> ast = parser.parse();
    std::size_t total = 0;
    const std::vector<CheckError> errors = checkProgram(*ast, ReplacementTable(), nullptr, &total);
    ASSERT_EQ(errors.size(), MAX_CHECK_ERRORS);
    EXPECT_EQ(total, 30u);
    EXPECT_EQ(errors.front().line, 2);
    EXPECT_EQ(errors.back().line, 21);
}

TEST(NameDistance, EditsUpToTheLimit) {
    EXPECT_EQ(nameDistance("total", "totl", 2), 1u);
    EXPECT_EQ(nameDistance("clik", "click", 2), 1u);
    EXPECT_EQ(nameDistance("improt", "import", 2), 1u); // two letters swapped
    EXPECT_EQ(nameDistance("abc", "xyz", 2), 3u);       // past the limit: limit + 1
    EXPECT_FALSE(isNearName("x", "yz"));
    EXPECT_TRUE(isNearName("kelov", "kelvo"));
    EXPECT_FALSE(isNearName("same", "same"));
}

TEST(ShippedFunctions, NamesAtTheHeadsOfALibraryText) {
    EXPECT_EQ(functionNamesOfLibraryText("int length(x) {\n    return f(x);\n}\n"
                                         "string upper(text) {\n}\nimport \"a.kslib\";\n"),
              (std::vector<std::string>{"length", "upper"}));
}

} // namespace
} // namespace Kelvo6
