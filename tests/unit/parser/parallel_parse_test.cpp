// The parse on several threads against the parse on one: the same tree, and where it cannot
// take the program, nothing printed and the same failure from the parse on one thread after it.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "lexer/lexer.hpp"
#include "parser/parallel_parse.hpp"
#include "parser/parse_helpers.hpp"
#include "parser/parser.hpp"
#include "parser/tree_printer.hpp"

namespace Kelvo6 {
namespace test {
namespace {

std::string printScript(const Script& script) {
    std::string out = "(script " + script.name;
    for (const auto& function : script.functions)
        out += " " + print(*function);
    for (const auto& handler : script.handlers)
        out += " (on " + handler->target + "." + handler->event + " " + print(handler->body) + ")";
    return out + ")";
}

std::string printProperties(const std::vector<Property>& properties) {
    std::string out;
    for (const Property& property : properties)
        out += " " + property.name + "=" + print(property.value.get()) + "@" +
               std::to_string(property.line) + ":" + std::to_string(property.column);
    return out;
}

// Every part of the tree that the parser fills.
std::string printTree(const AST& ast) {
    std::string out;
    for (const std::string& name : ast.typeNames)
        out += "(typename " + name + ")";
    for (const std::string& path : ast.imports)
        out += "(import " + path + ")";
    for (const auto& entry : ast.usings)
        out += "(using " + entry.first + " " + entry.second + ")";
    for (const auto& global : ast.globals)
        out += print(global.get());
    for (const auto& classDef : ast.classes) {
        out += "(class " + classDef->name;
        for (const ClassField& field : classDef->fields)
            out += " " + field.type + ":" + field.name;
        for (const auto& method : classDef->methods)
            out += " " + print(*method);
        out += ")";
    }
    for (const AbleDef& able : ast.ables) {
        out += "(able " + able.name;
        for (const auto& method : able.methods)
            out += " " + print(*method);
        out += ")";
    }
    if (ast.script) out += printScript(*ast.script);
    if (ast.kelvo) {
        out += "(kelvo " + ast.kelvo->name + printProperties(ast.kelvo->properties);
        for (const auto& component : ast.kelvo->components) {
            out += " (" + component->type + " " + component->name + "@" +
                   std::to_string(component->line) + ":" + std::to_string(component->column) +
                   printProperties(component->properties);
            for (const auto& event : component->events)
                out += " (on " + event.first + " " + print(event.second) + ")";
            out += ")";
        }
        if (ast.kelvo->script) out += " " + printScript(*ast.kelvo->script);
        out += ")";
    }
    return out;
}

// The printed tree, or what the failure printed and raised.
std::string outcome(const std::unique_ptr<AST>& ast, const std::string& console,
                    const std::string& error) {
    return ast ? printTree(*ast) : "failed: " + console + error;
}

// The one-thread parse of `tokens`, with what it printed.
std::string parseTokensOnOneThread(const TokenList& tokens) {
    Parser parser(tokens);
    std::unique_ptr<AST> ast;
    std::string error;
    testing::internal::CaptureStdout();
    try {
        ast = parser.parse();
    } catch (const std::runtime_error& failure) {
        error = failure.what();
    }
    const std::string console = testing::internal::GetCapturedStdout();
    return outcome(ast, console, error);
}

std::string parseOnOneThread(const std::string& source) {
    const TokenList tokens = Lexer(source).tokenize();
    return parseTokensOnOneThread(tokens);
}

// The parse on threads, and where it gives up, the parse on one thread after it.
std::string parseOnThreads(const std::string& source, std::size_t tokensPerJob, bool& tookIt) {
    TokenList tokens = Lexer(source).tokenize();
    ReleaseBehind release(tokens);
    ParallelParseOptions options;
    options.fromTokens = 0;
    options.threads = 4;
    options.tokensPerJob = tokensPerJob;
    bool toldFinished = false;
    testing::internal::CaptureStdout();
    std::unique_ptr<AST> ast = parseInParallel(tokens, options, &release, toldFinished);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << source;
    tookIt = ast != nullptr;
    if (ast) return outcome(ast, "", "");
    if (toldFinished) tokens = Lexer(source).tokenize();
    return parseTokensOnOneThread(tokens);
}

struct Case {
    const char* source;
    // Whether the parse on threads takes the program itself (no fallback).
    bool onThreads;
};

const Case CASES[] = {
    // Every kind of body stepped over, nested bodies, braces in strings and literals.
    {"typename T; import \"a.kslib\"; using key \"v\"; int g = 1;\n"
     "value top(value a, b) { if (a) { while (b) { b = b - 1; if (b == 2) { break; } } }\n"
     "  array xs = {1, {2, 3}, \"}\"}; Point p = Point{x = 1, y = 2}; return \"{\" + a; }\n"
     "void second() { for (value x : [1..3]) { continue; } { nested(); } }",
     true},
    {"app.script { value f(k) { return k + 1; } on ok.click { alert(\"{{\"); }\n"
     "  ok.hover { value n = {}; n = n + 1; } int counter = 0;\n"
     "  class Inner { int v; Inner(a) { v = a; } int get() { return v; } }\n"
     "  value g() { x--; y -= 2; return --z; } }",
     true},
    {"class Shape { int w, h; string name;\n"
     "  Shape(int w, h) { this.w = w; }\n"
     "  int area() { return w * h; } private void grow(array<int> by) { w = w + by[0]; } }\n"
     "class Empty { }\n"
     "able Drawable { void draw(int x); }",
     true},
    {"kelvo Main { title = \"T\"; width = 300;\n"
     "  button ok { text = \"}{\"; x = 1; on click { alert(\"hi\"); } on click { y(); } }\n"
     "  text label { text = \"a\"; stray ; value = 3; }\n"
     "  listbox items { items = {\"a\", \"b\"}; on change { if (x) { z(); } } } }\n"
     "Main.script { ok.click { label.text = \"clicked\"; } value helper() { return 1; } }",
     false},
    // A later window, and later scripts, replace earlier ones (whose bodies are still read).
    {"kelvo A { button a { text = \"a\"; } } kelvo B { button b { on click { f(); } } }\n"
     "B.script { value one() { return 1; } } B.script { value two() { return 2; } }",
     false},
    {"s.script { value one() { return 1; } } t.script { value two() { return 2; } }\n"
     "u.script { on a.b { c(); } } value free() { return 0; } v.script { w.x { } }",
     true},
    // A stray "{" in a component: the body ends before the "}" that matches its "{".
    {"kelvo W { button b { { text = \"x\"; } text t { } } }", false},
    // Unbalanced braces.
    {"value f() { if (a) { return 1; }\nvalue g() { return 2; }", false},
    {"value f() { return 1; } } } value g() { return 2; }", false},
    {"class C { int m() { return 1; }", false},
    // Errors inside bodies: of the expectation kind (printed) and of the direct kind.
    {"value f() { return 1; } value g() { return (2; } value h() { return 3; }", false},
    {"value f() { break; } value g() { x = ; }", false},
    {"kelvo W { button b { on click { f( } } } }", false},
    {"class C { C(a) { v = ; } }", false},
    // An error in the skeleton, after a body with an error of its own.
    {"value f() { return (1; } value g( { }", false},
    {"value f() { return 1; } using ;", false},
    // Functions read whole on the threads, head and body: named by a type word, with a class
    // or type word for return type, with parameters typed and not; and heads that are not.
    {"value f(value a, int b, c) { return a; } text(t) { } Point make(x, y) { return x; }\n"
     "int size() { } s.script { string g() { } value h(k) { x = 1; } on a.b { } size(n) { } }",
     true},
    {"value f(a b c) { } value g() { }", false},
    {"value f(a = {1}) { } value g() { }", false},
    {"s.script { value f(a { } value g() { } }", false},
    {"value f() { } value g() { } } value h() { } int x = 1; value k(;", false},
    // Classes read whole in runs, at the top level and in scripts, broken by other items.
    {"class A { int a; A(x) { a = x; } } class B { } class C { void m() { } } int g = 1;\n"
     "class D { } s.script { class E { } class F { string f; } value h() { } class G { } }\n"
     "class H { } class I { }",
     true},
    {"class A { } class B { int m() { return (1; } } class C { }", false},
    {"class A { } class { } class C { }", false},
    // A stray "{" ends a class early: the run does not end where the skeleton stepped to.
    {"class A { } class B { { } int x; } class C { }", false},
    {"class A { { } class X { } } class C { }", false},
    {"class A { } class B { int x; } } class C { }", false},
    // Windows whose components are read in runs: window properties, stray tokens and a
    // component read by the skeleton itself between runs; the same name twice; type words.
    {"kelvo W { title = \"t\"; button a { text = \"a\"; on click { f(); } on hover { } }\n"
     "  text b { value = 1; } edit a { x = 1 + 2; } width = 3; checkbox n { y = {1, {2}}; }\n"
     "  ; stray button c { } text d { on change { if (x) { g(); } } } height = 4;\n"
     "  listbox e { items = {\"{\", \"}\"}; } button f { } button g { } button h { } int i { } }",
     false},
    {"kelvo A { button a { } text b { } } kelvo B { text c { } button d { on click { e(); } } }",
     false},
    // A component head without its body, and a window of no components.
    {"kelvo W { button a ; text b { x = 1; } button c d { } } kelvo V { title = \"v\"; }", false},
    // A component inside a component ends the outer body early: the run does not end where
    // the skeleton stepped to.
    {"kelvo W { button a { x = 1; } button b { text t { y = 2; } z = 3; } button c { } }", false},
    // An error inside a component in the middle of a run, of either kind.
    {"kelvo W { button a { } button b { x = (1; } button c { } }", false},
    {"kelvo W { button a { } button b { on click { break; } } button c { } }", false},
    {"kelvo W { button a { } button b { on { } } button c { } }", false},
    // The last component's "{" is not closed.
    {"kelvo W { button a { x = 1; } button b { y = 2; ", false},
    {"kelvo W { button a { x = 1; } text b { { y = 2; } }", false},
};

// Sources with tokens that begin no item, or a second window, now fail on one thread as well,
// so the threads do not take them either.
TEST(ParallelParse, SameTreeAndSameFailureAsOneThread) {
    // Every body and component a job of its own, so that a result put in the wrong place
    // shows; then runs of several.
    for (const std::size_t tokensPerJob : {std::size_t{1}, std::size_t{24}}) {
        for (const Case& c : CASES) {
            bool tookIt = false;
            EXPECT_EQ(parseOnThreads(c.source, tokensPerJob, tookIt), parseOnOneThread(c.source))
                << c.source;
            EXPECT_EQ(tookIt, c.onThreads) << c.source;
        }
    }
}

// Many bodies of every kind, so that the threads read some while the skeleton is still
// stepping over the later ones; `ending` is the last item.
std::string manyBodies(const std::string& ending) {
    std::string source;
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        source += "class C" + n + " { int v; C" + n + "(a) { v = a; } int get() { return v; } }\n";
        source += "value f" + n + "(k) { if (k) { return k + " + n + "; } return 0; }\n";
    }
    source += "kelvo W {\n";
    for (int i = 0; i < 300; ++i)
        source += "  button b" + std::to_string(i) + " { text = \"b\"; on click { g(); } }\n";
    source += "}\nW.script { on b1.click { h(); } }\n";
    return source + ending;
}

TEST(ParallelParse, BodiesReadWhileTheSkeletonGoesOn) {
    // The whole program on the threads; a failure of the skeleton at the very end, when the
    // threads are busy with what it recorded before; and a failure in the last body.
    const std::string endings[] = {"value last() { return 1; }", "value last( { }",
                                   "value last() { return (1; }"};
    for (const std::string& ending : endings) {
        const std::string source = manyBodies(ending);
        for (const std::size_t tokensPerJob : {std::size_t{1}, std::size_t{200}}) {
            bool tookIt = false;
            EXPECT_EQ(parseOnThreads(source, tokensPerJob, tookIt), parseOnOneThread(source))
                << ending;
            EXPECT_EQ(tookIt, ending == endings[0]) << ending;
        }
    }
}

} // namespace
} // namespace test
} // namespace Kelvo6
