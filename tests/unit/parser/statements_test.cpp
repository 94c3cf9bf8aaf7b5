// Tree shapes of every statement form, and the statement errors.

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"

namespace Kelvo6 {
namespace test {
namespace {

// One statement and the text its tree must print as. The source has to be exactly one statement,
// because parseStmt reports a failure when tokens remain after it.
struct ShapeCase {
    const char* source;
    // Compared character for character. An expression used as a statement prints with a ";" after
    // its closing parenthesis, as in "(= x 1);", while a declaration such as "(var int x)" has
    // none. Braces enclose a list of statements, and "_" holds the place of an omitted loop type
    // or for clause, so "for (x : items)" starts with "(for _ x items". A variable without an
    // initial value has nothing after its name.
    const char* tree;
};

// An empty fixture shared by several instantiations below. The prefix given to each one keeps its
// generated test names apart, so a new group needs a prefix not yet used with this fixture.
class StatementShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(StatementShape, ParsesToTree) {
    // The source is streamed as well because the generated test names hold only an index, which
    // does not tell which row failed. Leftover input is reported separately, inside parseStmt, so
    // one row can fail twice.
    EXPECT_EQ(parseStmt(GetParam().source), GetParam().tree) << GetParam().source;
}

// Declarations have to be told from expression statements that start with the same words. Two
// names in a row declare, so "Point p;" gives a variable, while "p = Point { x = 2 };" is an
// assignment whose right side builds a new object. The printed tree shows only the outer word of a
// generic type: "array<int> xs" prints "array", so these rows do not check the element type. The
// map row has two type lists closing together in ">>", which must end both of them.
INSTANTIATE_TEST_SUITE_P(
    Declarations, StatementShape,
    testing::Values(ShapeCase{"int x;", "(var int x)"},
                    ShapeCase{"int size = 3;", "(var int size 3)"},
                    ShapeCase{"button b;", "(var button b)"},
                    ShapeCase{"array<int> xs = {1, 2};", "(var array xs (array 1 2))"},
                    ShapeCase{"map<string, array<int>> m;", "(var map m)"},
                    ShapeCase{"Point p = Point { x = 1 };", "(var Point p (new Point x=1))"},
                    ShapeCase{"Point p;", "(var Point p)"},
                    ShapeCase{"p = Point { x = 2 };", "(= p (new Point x=2));"},
                    ShapeCase{"run();", "(call run);"},
                    // A type word followed by "(" calls a function of that name.
                    ShapeCase{"rect(0, 0, 5, 5);", "(call rect 0 0 5 5);"},
                    ShapeCase{"x = font(12) + 1;", "(= x (+ (call font 12) 1));"}));

// An else belongs to the nearest if: in "if (a) if (b) x(); else y();" the else prints inside the
// inner if. A braced if body stays a block within the body list, hence the double braces in
// "{{(call x); (call y);}}", whereas a while body is unwrapped to a single pair. In a when, "1, 2
// -> 2" is one case with two values, an else may come before other cases, and a case whose body is
// a block takes no ";" after it. A when on the right of "=" prints as "when-value" instead.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, StatementShape,
    testing::Values(
        ShapeCase{"if (a) x = 1; else if (b) x = 2; else x = 3;",
                  "(if a {(= x 1);} else {(if b {(= x 2);} else {(= x 3);})})"},
        ShapeCase{"if (a) { x(); y(); }", "(if a {{(call x); (call y);}})"},
        ShapeCase{"if (a) if (b) x(); else y();", "(if a {(if b {(call x);} else {(call y);})})"},
        ShapeCase{"while (c) { }", "(while c {})"},
        ShapeCase{"while (c) x = x - 1;", "(while c {(= x (- x 1));})"},
        ShapeCase{"while (c) { a(); b(); }", "(while c {(call a); (call b);})"},
        ShapeCase{"for (x : items) { f(x); }", "(for _ x items {(call f x);})"},
        ShapeCase{"for (int x : items) f(x);", "(for int x items {(call f x);})"},
        ShapeCase{"for (Point p : points) { }", "(for Point p points {})"},
        ShapeCase{"return;", "(return)"}, ShapeCase{"return x + 1;", "(return (+ x 1))"},
        ShapeCase{"throw \"bad\";", "(throw \"bad\")"},
        ShapeCase{"try { f(); } catch (e) { g(e); }", "(try {(call f);} catch e {(call g e);})"},
        ShapeCase{"defer { close(); }", "(defer {(call close);})"},
        ShapeCase{"defer close();", "(defer (call close);)"},
        ShapeCase{"expect n > 0;", "(expect (> n 0))"},
        ShapeCase{"expect n > 0, \"positive\";", "(expect (> n 0) \"positive\")"},
        ShapeCase{"when (v) { is int -> 1; is string -> 2; else -> 0; }",
                  "(when v [int 1] [string 2] [else 0])"},
        ShapeCase{"when (v) { else -> 0; is void -> 1; is Point -> 2; is button -> 3; }",
                  "(when v [else 0] [void 1] [Point 2] [button 3])"},
        ShapeCase{"when (v) { }", "(when v)"},
        ShapeCase{"when (v) { \"idle\" -> 1; 1, 2 -> 2; in 3..9 -> 3; else -> 0; }",
                  "(when v [\"idle\" 1] [1,2 2] [in 3..9 3] [else 0])"},
        ShapeCase{"when (v) { 1 -> return 2; 2 -> { f(); } else -> x = 1; }",
                  "(when v [1 (return 2)] [2 {(call f);}] [else (= x 1)])"},
        ShapeCase{"y = when (v) { 1 -> 2; else -> 3; };",
                  "(= y (when-value v [1 2] [else 3]));"},
        ShapeCase{"{ a(); { b(); } }", "{(call a); {(call b);}}"}));

// The three-clause form prints as "for3" with four places: first clause, condition, step and body.
// A first clause that is an expression is a statement and keeps its ";", while the step does not:
// "i = 0" prints "(= i 0);" but "i++" prints "(= i (+ i 1))". An omitted clause still prints "_",
// so the later ones keep their places. In the last row the break comes after an inner while has
// ended and must still count as inside the outer loop, so leaving a loop body has to restore the
// surrounding state.
INSTANTIATE_TEST_SUITE_P(
    Loops, StatementShape,
    testing::Values(
        ShapeCase{"for (int i = 0; i < n; i = i + 1) { f(i); }",
                  "(for3 (var int i 0) (< i n) (= i (+ i 1)) {(call f i);})"},
        ShapeCase{"for (;;) { }", "(for3 _ _ _ {})"},
        ShapeCase{"for (i = 0; ; ) x();", "(for3 (= i 0); _ _ {(call x);})"},
        ShapeCase{"for (; i < 3; i++) { }", "(for3 _ (< i 3) (= i (+ i 1)) {})"},
        ShapeCase{"for (Point p = make(); p.ok; p = p.next) { }",
                  "(for3 (var Point p (call make)) (. p ok) (= p (. p next)) {})"},
        ShapeCase{"for (value v; ; v -= 2) { }", "(for3 (var value v) _ (= v (- v 2)) {})"},
        // A ";" inside the iterable's brackets does not make clauses.
        ShapeCase{"for (x : f(a, [1, 2])) { }", "(for _ x (call f a (array 1 2)) {})"},
        ShapeCase{"while (c) { break; }", "(while c {(break)})"},
        ShapeCase{"while (c) if (d) continue; else break;",
                  "(while c {(if d {(continue)} else {(break)})})"},
        ShapeCase{"for (x : xs) { try { break; } catch (e) { continue; } }",
                  "(for _ x xs {(try {(break)} catch e {(continue)})})"},
        ShapeCase{"for (;;) { while (a) { } break; }", "(for3 _ _ _ {(while a {}) (break)})"}));

// Compound assignments and steps are read as their long forms.
INSTANTIATE_TEST_SUITE_P(
    Updates, StatementShape,
    testing::Values(ShapeCase{"x += 1;", "(= x (+ x 1));"},
                    ShapeCase{"p.x -= d * 2;", "(= (. p x) (- (. p x) (* d 2)));"},
                    ShapeCase{"xs[i + 1] *= 3;", "(= (index xs (+ i 1)) (* (index xs (+ i 1)) 3));"},
                    ShapeCase{"x /= 2;", "(= x (/ x 2));"}, ShapeCase{"x %= 2;", "(= x (% x 2));"},
                    ShapeCase{"a = b += 2;", "(= a (= b (+ b 2)));"},
                    ShapeCase{"x += y -= 1;", "(= x (+ x (= y (- y 1))));"},
                    ShapeCase{"x += c ? 1 : 2;", "(= x (+ x (? c 1 2)));"},
                    ShapeCase{"x++;", "(= x (+ x 1));"}, ShapeCase{"x--;", "(= x (- x 1));"},
                    ShapeCase{"p.count++;", "(= (. p count) (+ (. p count) 1));"},
                    ShapeCase{"xs[i]--;", "(= (index xs i) (- (index xs i) 1));"},
                    ShapeCase{"a - -b;", "(- a (- b));"}, ShapeCase{"a--b;", "(- a (- b));"},
                    ShapeCase{"grid[i][j] -= 1;",
                              "(= (index (index grid i) j) (- (index (index grid i) j) 1));"},
                    ShapeCase{"rows[i].cells[j].n++;",
                              "(= (. (index (. (index rows i) cells) j) n) "
                              "(+ (. (index (. (index rows i) cells) j) n) 1));"},
                    ShapeCase{"make(1).count += 2;",
                              "(= (. (call make 1) count) (+ (. (call make 1) count) 2));"}));

// A statement that must fail, with everything the failure leaves behind. An empty console text is
// itself a requirement: the error has to be raised without printing.
struct ErrorCase {
    const char* source;
    // The whole captured output, including the final newline, not just a part to search for.
    const char* console;
    const char* message;
};

// Separate from the shape fixture because its rows carry different data and are checked through
// the failure helper.
class StatementError : public testing::TestWithParam<ErrorCase> {};

TEST_P(StatementError, ReportsAndRaises) {
    // The entry must be named, since the default parses a whole program. This helper does not
    // check for leftover tokens, so a source whose first statement parses would come back with
    // threw false.
    const ParseFailure failure = parseFailure(GetParam().source, Entry::Statement);
    // Fatal, because without an exception the message is empty and the comparisons below would
    // only add noise.
    ASSERT_TRUE(failure.threw) << GetParam().source;
    EXPECT_EQ(failure.console, GetParam().console);
    EXPECT_EQ(failure.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    ConsumeFailures, StatementError,
    testing::Values(
        ErrorCase{"x = 1", "[PARSER ERROR] Expected 75, got 78 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        ErrorCase{"{ a();\n", "[PARSER ERROR] Expected 70, got 78 at line 2: Expected '}'\n",
                  "Expected '}' at line 2"},
        ErrorCase{"if a", "[PARSER ERROR] Expected 71, got 44 at line 1: Expected '('\n",
                  "Expected '(' at line 1"},
        ErrorCase{"while (a b", "[PARSER ERROR] Expected 72, got 44 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"Point p 3;", "[PARSER ERROR] Expected 75, got 45 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        ErrorCase{
            "for (int 3 : xs) { }",
            "[PARSER ERROR] Expected 44, got 45 at line 1: Expected variable name after type\n",
            "Expected variable name after type at line 1"},
        ErrorCase{"for (x in xs) { }",
                  "[PARSER ERROR] Expected 77, got 24 at line 1: Expected ':' in for-each\n",
                  "Expected ':' in for-each at line 1"},
        ErrorCase{"for (int i = 0; i < 3, i++) { }",
                  "[PARSER ERROR] Expected 75, got 76 at line 1: Expected ';' after the "
                  "condition of for\n",
                  "Expected ';' after the condition of for at line 1"},
        ErrorCase{"for (i = 0; i < 3; i++ { }",
                  "[PARSER ERROR] Expected 72, got 69 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"for (i = 0 i < 3; i++) { }",
                  "[PARSER ERROR] Expected 75, got 44 at line 1: Expected ';' after the first "
                  "clause of for\n",
                  "Expected ';' after the first clause of for at line 1"},
        ErrorCase{"while (c) { break }",
                  "[PARSER ERROR] Expected 75, got 70 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        // A loop around an anonymous function is not one its body could leave.
        ErrorCase{"while (c) { f = fn() { break; }; }", "", "'break' outside a loop at line 1"},
        // A literal cannot be called (a call, an element or parentheses can).
        ErrorCase{"3(2);", "[PARSER ERROR] Expected 75, got 71 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        // A step is a whole statement, never part of an expression.
        ErrorCase{"f(x++);", "[PARSER ERROR] Expected 72, got 85 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"x++ + 1;", "[PARSER ERROR] Expected 75, got 51 at line 1: Expected ';'\n",
                  "Expected ';' at line 1"},
        ErrorCase{"xs[i++] = 2;", "[PARSER ERROR] Expected 74, got 85 at line 1: Expected ']'\n",
                  "Expected ']' at line 1"},
        ErrorCase{"try { } finally { }",
                  "[PARSER ERROR] Expected 27, got 44 at line 1: Expected 'catch'\n",
                  "Expected 'catch' at line 1"},
        ErrorCase{"try { } catch (Error e) { }",
                  "[PARSER ERROR] Expected 72, got 44 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"try { } catch (1) { }",
                  "[PARSER ERROR] Expected 44, got 45 at line 1: Expected catch variable\n",
                  "Expected catch variable at line 1"},
        ErrorCase{"try f();", "[PARSER ERROR] Expected 69, got 44 at line 1: Expected '{'\n",
                  "Expected '{' at line 1"},
        ErrorCase{"expect a b;",
                  "[PARSER ERROR] Expected 75, got 44 at line 1: Expected ';' after expect\n",
                  "Expected ';' after expect at line 1"},
        ErrorCase{"when v { }",
                  "[PARSER ERROR] Expected 71, got 44 at line 1: Expected '(' after 'when'\n",
                  "Expected '(' after 'when' at line 1"},
        ErrorCase{"when (v x) { }",
                  "[PARSER ERROR] Expected 72, got 44 at line 1: Expected ')' "
                  "after when condition\n",
                  "Expected ')' after when condition at line 1"},
        ErrorCase{"when (v) is int -> 1;",
                  "[PARSER ERROR] Expected 69, got 18 at line 1: Expected '{' after when\n",
                  "Expected '{' after when at line 1"},
        ErrorCase{"when (v) { is int 1; }",
                  "[PARSER ERROR] Expected 68, got 45 at line 1: Expected '->' in when case\n",
                  "Expected '->' in when case at line 1"},
        ErrorCase{"when (v) { is int -> 1 }",
                  "[PARSER ERROR] Expected 75, got 70 at line 1: Expected ';' after when case\n",
                  "Expected ';' after when case at line 1"},
        ErrorCase{"when (v) { in 1 -> 2; }",
                  "[PARSER ERROR] Expected 66, got 68 at line 1: Expected '..' in when range\n",
                  "Expected '..' in when range at line 1"},
        ErrorCase{"x = when (v) { 1 -> return 2; };", "",
                  "Expected expression at line 1"},
        ErrorCase{"when (v) { is int -> 1;",
                  "[PARSER ERROR] Expected 70, got 78 at line 1: Expected '}' after when\n",
                  "Expected '}' after when at line 1"}));

INSTANTIATE_TEST_SUITE_P(
    DirectFailures, StatementError,
    testing::Values(ErrorCase{"int 3;", "", "Expected variable name at line 1"},
                    ErrorCase{"\n\nfor (5 : xs) { }", "",
                              "Expected type keyword or variable name at line 3 (got '5' type=45)"},
                    ErrorCase{"when (v) { is 3 -> 1; }", "",
                              "Expected type name after 'is' in when statement at line 1"},
                    ErrorCase{"when (v) { is class -> 1; }", "",
                              "Expected type name after 'is' in when statement at line 1"},
                    ErrorCase{"when (v) { int -> 1; }", "",
                              "Expected 'is' or 'else' in when statement at line 1"},
                    ErrorCase{"else x();", "", "Expected expression at line 1"},
                    ErrorCase{"\nbreak;", "", "'break' outside a loop at line 2"},
                    ErrorCase{"if (a) continue;", "", "'continue' outside a loop at line 1"},
                    ErrorCase{"while (a) { defer break; }", "",
                              "'break' outside a loop at line 1"},
                    ErrorCase{"x + 1 += 2;", "",
                              "Expected a variable, member or element before '+=' at line 1"},
                    ErrorCase{"f() -= 2;", "",
                              "Expected a variable, member or element before '-=' at line 1"},
                    ErrorCase{"(a + b)++;", "",
                              "Expected a variable, member or element before '++' at line 1"},
                    ErrorCase{"xs[i += 1] += 2;", "",
                              "The target of '+=' cannot hold another update at line 1"},
                    ErrorCase{"y = x--;", "",
                              "Expected a variable, member or element before '--' at line 1"},
                    ErrorCase{"function f() { }", "", "Expected expression at line 1"},
                    ErrorCase{"void f() { }", "", "Expected expression at line 1"}));

} // namespace
} // namespace test
} // namespace Kelvo6
