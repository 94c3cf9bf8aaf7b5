// The loops that write their items on several threads give the text and the error of one thread:
// every program of the table is generated with jobs forced (one item a job, several threads)
// and on one thread, plain and with #line directives, and with the texts handed on to sinks
// as the jobs finish (as the compiler writes its files meanwhile).
#include "gen_builders.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

#include <stdexcept>

namespace Kelvo6 {
namespace {

struct Outcome {
    std::string main;
    std::string header;
    std::string error;
};

// Keeps what a buffer hands over, in order; gives no room back.
class CollectingSink : public TextSink {
public:
    void take(TextBuffer& text) override {
        taken += text.view();
        ++pieces;
        TextBuffer().swapText(text);
    }
    std::string taken;
    int pieces = 0;
};

Outcome generateWith(const std::string& source, bool debug, unsigned threads,
                     bool sinks = false) {
    TokenList tokens = Lexer(source).tokenize();
    Parser parser(tokens);
    const std::unique_ptr<AST> ast = parser.parse();
    ReplacementTable table;
    TextBuffer mainOut;
    TextBuffer headerOut;
    int indent = 0;
    CollectingSink mainSink;
    CollectingSink headerSink;
    if (sinks) {
        mainOut.setSink(&mainSink);
        headerOut.setSink(&headerSink);
    }
    CodeGenerator generator(table, mainOut, headerOut, indent);
    generator.parallelThreshold = 0;
    generator.parallelThreads = threads;
    if (debug) generator.lineDirectiveFile = "/src/program.kelvo";
    Outcome outcome;
    try {
        generator.generate(*ast, "main.cpp", "import.hpp", debug, false);
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    outcome.main = mainSink.taken + mainOut.str();
    outcome.header = headerSink.taken + headerOut.str();
    // The sinks follow their texts while the generator trades them around.
    EXPECT_EQ(mainOut.sink(), sinks ? &mainSink : nullptr);
    EXPECT_EQ(headerOut.sink(), sinks ? &headerSink : nullptr);
    if (sinks && threads > 1 && outcome.error.empty()) {
        EXPECT_GT(mainSink.pieces + headerSink.pieces, 0);
    }
    return outcome;
}

// Script functions, each a job: some number defer and when statements, whose numbers count on
// through the program, and some name the window's controls.
const char* const FUNCTIONS = R"(
app.script {
    value f0(value k) { value t = k + 1; return t; }
    value f1(value k) { defer print("one"); return k; }
    int f2(int n) { int m = n * 2; return m; }
    value f3(value k) { when (k) { is int -> 1; else -> 2; } return k; }
    value f4(value k) { defer print("four"); when (k) { is string -> 3; } return k; }
    value f5(value k) { return f0(k) + f2(3); }
    value f6(value k) { for (value x : [1..3]) { k = k + x; } return k; }
    value f7(value k) { defer print("seven"); return k; }
}
)";

// Class helpers: a variable declared with a class type in one method is still known by its class
// in the methods after it, so each job must start with what the methods before it left.
const char* const CLASSES = R"(
class Shape {
    int width;
    Shape(w) { width = w; }
    int area() { return width * 2; }
}
class User {
    string name;
    User(n) { name = n; }
    void make() { Shape s = Shape(3); s.area(); }
    value use() { return s.area(); }
    void loop(value list) { for (Shape t : list) { t.area(); } }
    value after() { return t.area(); }
    void counted() { for (Shape u = Shape(1); u.area() < 3; u = Shape(4)) { } }
    value later() { return u.area(); }
}
)";

// Command handlers of the window: several of one control share its case, and a target that is
// no control gets its identifier from the dispatcher. The components are created in jobs too,
// with the identifiers of the menu's entries between theirs.
const char* const HANDLERS = R"(
kelvo Win {
    text shown { text = "Shown"; }
    menu bar { items = {"Open", "|", "Quit"}; }
    timer tick { interval = 100; on tick { shown.text = "tick"; } }
    button a { text = "A"; on click { shown.text = "a"; } }
    button b { text = "B"; on click { value n = 1; defer print("b"); shown.text = "b" + n; } }
    edit e { text = "E"; on change { when (e.text) { is string -> 1; } } }
}
Win.script {
    on a.click { shown.text = "again"; }
    on b.dblclick { print("double"); }
    value helper() { shown.text = "helper"; return 1; }
    on a.click { helper(); }
    on bar_Open.click { shown.text = "open"; }
    on ghost.click { print("no such control"); }
    on ghost.change { print("nor here"); }
}
)";

// What the window code asks of every component: colours of several kinds of control, controls
// painted on the window's brush, the controls whose events are forwarded, and the components
// that get no handle.
const char* const COLOURS = R"(
kelvo Win {
    text t { text = "T"; color = "red"; }
    entry e { text = "E"; background = "#00ff00"; }
    combobox c { items = {"a", "b"}; color = "blue"; }
    listbox l { items = {"x"}; }
    slider s { min = 0; max = 10; on scroll { print("s"); } }
    tab pages { items = {"One", "Two"}; on select { print("t"); } }
    radio r { text = "R"; }
    menu bar { items = {"Open"}; }
    timer tick { interval = 10; }
}
)";
// The same window without colours, so that its statics take the window's background.
const char* const PLAIN_WINDOW = R"(
kelvo Win {
    button a { text = "A"; }
    checkbox k { text = "K"; }
    slider s { min = 0; max = 10; }
}
)";
// A menu gives its entries identifiers under names that a later component may have as well.
const char* const MENU_NAMES = R"(
kelvo Win {
    button first { text = "1"; on click { print("1"); } }
    menu bar { items = {"Open", "|", "Quit"}; }
    button bar_Open { text = "named as an entry"; }
    button last { text = "L"; on click { print("l"); } }
}
)";
// A second component of one name is reported at that component.
const char* const NAMED_TWICE = R"(
kelvo Win {
    button a { text = "A"; }
    button b { text = "B"; }
    text a { text = "again"; }
    text b { text = "and again"; }
}
)";

// A mixed program with the errors of its items: the first failing item in order is reported.
const char* const EARLY_ERROR = R"(
app.script {
    value f0(value k) { int n = 1; n.size = 2; return k; }
    value f1(value k) { return k; }
    value f2(value k) { int m = 1; m.other = 3; return k; }
}
)";
const char* const LATE_ERROR = R"(
app.script {
    value f0(value k) { return k; }
    value f1(value k) { defer print("x"); return k; }
    value f2(value k) { return k; }
    value f3(value k) { int m = 1; m.late = 3; return k; }
}
)";
const char* const METHOD_ERROR = R"(
class C {
    int v;
    C(x) { v = x; }
    int good() { return v; }
    int bad() { int n = 1; n.gone = 2; return n; }
    int worse() { int n = 1; n.also = 2; return n; }
}
)";
const char* const HANDLER_ERROR = R"(
kelvo Win {
    button a { text = "A"; on click { print("a"); } }
    button b { text = "B"; on click { b.nosuch = 1; } }
    button c { text = "C"; on click { c.another = 1; } }
}
)";

// Calls converted to the declared types of the functions they call, entered on the threads.
const char* const TYPED_CALLS = R"(
app.script {
    int twice(int n) { return n * 2; }
    string named(string s) { return s; }
    value any(value v) { return v; }
    value use(value k) { return twice(k) + named(k) + any(k); }
}
)";

// Functions of one name (overloads) and a class declared again: the tables of names that are
// entered on the threads when all names differ are entered one by one here.
const char* const SAME_NAMES = R"(
app.script {
    value f(value a) { return a; }
    value f(value a, value b) { return a + b; }
    int g(int n) { return f(n) + f(n, 1); }
    string f(string s) { return s; }
}
class A { int v; A(x) { v = x; } int get() { return v; } }
class B { B() { } int use() { A a = A(1); return a.get(); } }
class A { int w; A(x) { w = x; } int get() { return w * 2; } }
)";

TEST(GenParallel, JobsGiveTheTextAndTheErrorOfOneThread) {
    const struct {
        const char* name;
        const char* source;
        bool fails;
    } cases[] = {
        {"functions", FUNCTIONS, false},       {"classes", CLASSES, false},
        {"handlers", HANDLERS, false},         {"early error", EARLY_ERROR, true},
        {"late error", LATE_ERROR, true},      {"method error", METHOD_ERROR, true},
        {"handler error", HANDLER_ERROR, true},
        {"colours", COLOURS, false},           {"plain window", PLAIN_WINDOW, false},
        {"named twice", NAMED_TWICE, true},    {"menu names", MENU_NAMES, false},
        {"typed calls", TYPED_CALLS, false},   {"same names", SAME_NAMES, false},
    };
    for (const auto& c : cases)
        for (const bool debug : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (debug ? " (debug)" : ""));
            const Outcome one = generateWith(c.source, debug, 1);
            EXPECT_EQ(c.fails, !one.error.empty()) << one.error;
            for (const unsigned threads : {2u, 5u})
                for (const bool sinks : {false, true}) {
                    SCOPED_TRACE(sinks ? "with sinks" : "without sinks");
                    const Outcome many = generateWith(c.source, debug, threads, sinks);
                    EXPECT_EQ(one.error, many.error);
                    EXPECT_EQ(one.header, many.header);
                    EXPECT_EQ(one.main, many.main);
                }
        }
}

} // namespace
} // namespace Kelvo6
