// Tree shapes of every expression form, and the expression errors.

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"

namespace Kelvo6 {
namespace test {
namespace {

// Parses single expressions and compares each tree, printed as text in prefix form, with the
// expected string, then does the same for the reports of sources that must fail. ShapeCase rows
// run through ExpressionShape and parseExpr; ErrorCase rows run through ExpressionError and
// parseFailure. The instantiations group the rows by grammar area, so a new form needs only a new
// row in the fitting group. The printed tree is the whole check: grouping, operand order and node
// kind all show in it.
struct ShapeCase {
    const char* source;
    const char* tree;
};

class ExpressionShape : public testing::TestWithParam<ShapeCase> {};

// The source is added to the failure text because the struct has no printer of its own and the
// trees alone may not tell which row failed.
TEST_P(ExpressionShape, ParsesToTree) {
    EXPECT_EQ(parseExpr(GetParam().source), GetParam().tree) << GetParam().source;
}

// A character literal becomes its number, so 'A' gives 65 and leaves no trace of having been a
// character. Doubles print with six decimals, hence 2.500000 for 2.5.
INSTANTIATE_TEST_SUITE_P(Literals, ExpressionShape,
                         testing::Values(ShapeCase{"42", "42"}, ShapeCase{"2.5", "double:2.500000"},
                                         ShapeCase{"\"hi\"", "\"hi\""}, ShapeCase{"'A'", "65"},
                                         ShapeCase{"#ff0000", "color:#ff0000"},
                                         ShapeCase{"true", "true"}, ShapeCase{"false", "false"},
                                         ShapeCase{"null", "null"}));

// Arithmetic operators group to the left and assignment to the right: "a - b - c" is (a - b) - c,
// but "x = y = 3" assigns y first. Comparisons such as "<" bind tighter than "==" and "!=". In
// "a----b * c" the first minus is the binary one and the other three negate b before the
// multiplication. "a + 1 = 2" also gives a tree, so the parser accepts a left side that is not a
// name, and code that walks the tree must expect one.
INSTANTIATE_TEST_SUITE_P(
    PrecedenceLadder, ExpressionShape,
    testing::Values(ShapeCase{"a + b * c", "(+ a (* b c))"},
                    ShapeCase{"a - b - c", "(- (- a b) c)"},
                    ShapeCase{"a * b / c % d", "(% (/ (* a b) c) d)"},
                    ShapeCase{"a < b == c > d", "(== (< a b) (> c d))"},
                    ShapeCase{"a <= b != c >= d", "(!= (<= a b) (>= c d))"},
                    ShapeCase{"-a * b", "(* (- a) b)"}, ShapeCase{"- - x", "(- (- x))"},
                    // "--" between or before operands stays two minus signs.
                    ShapeCase{"--x", "(- (- x))"}, ShapeCase{"a--b", "(- a (- b))"},
                    ShapeCase{"a---b", "(- a (- (- b)))"},
                    ShapeCase{"a----b * c", "(- a (* (- (- (- b))) c))"},
                    ShapeCase{"a * --b", "(* a (- (- b)))"},
                    ShapeCase{"a < --b", "(< a (- (- b)))"},
                    ShapeCase{"!ok", "(! ok)"}, ShapeCase{"(a + b) * c", "(* (+ a b) c)"},
                    ShapeCase{"x = y = 3", "(= x (= y 3))"},
                    ShapeCase{"a + 1 = 2", "(= (+ a 1) 2)"}, ShapeCase{"c ? 1 : 2", "(? c 1 2)"},
                    ShapeCase{"a ? b ? 1 : 2 : x = 3", "(? a (? b 1 2) (= x 3))"},
                    // || is looser than &&, both are looser than the comparisons and tighter
                    // than ?: and assignment.
                    ShapeCase{"a || b && c", "(|| a (&& b c))"},
                    ShapeCase{"a && b || c && d", "(|| (&& a b) (&& c d))"},
                    ShapeCase{"a && b && c", "(&& (&& a b) c)"},
                    ShapeCase{"a || b || c", "(|| (|| a b) c)"},
                    ShapeCase{"a < b && c == d", "(&& (< a b) (== c d))"},
                    ShapeCase{"!a && -b < c", "(&& (! a) (< (- b) c))"},
                    ShapeCase{"a && b ? 1 : 2", "(? (&& a b) 1 2)"},
                    ShapeCase{"x = a || b", "(= x (|| a b))"},
                    ShapeCase{"(a || b) && c", "(&& (|| a b) c)"}));

// A call of a bare name prints as "call" with the name, while any other callee prints as "callx"
// with the callee's tree first. So "obj.run(1)" is a member access that is then called, not a
// separate kind of method call. A name followed by "{" starts an object with named fields, which
// may be empty.
INSTANTIATE_TEST_SUITE_P(
    NameLedForms, ExpressionShape,
    testing::Values(ShapeCase{"f()", "(call f)"}, ShapeCase{"f(1, x)", "(call f 1 x)"},
                    ShapeCase{"obj.run(1)", "(callx (. obj run) 1)"},
                    ShapeCase{"a.b.c", "(. (. a b) c)"}, ShapeCase{"obj.size", "(. obj size)"},
                    ShapeCase{"level.value", "(. level value)"},
                    ShapeCase{"a.b[i]", "(index (. a b) i)"}, ShapeCase{"xs[0]", "(index xs 0)"},
                    ShapeCase{"f(x).y", "(. (call f x) y)"},
                    ShapeCase{"a[i].y", "(. (index a i) y)"},
                    ShapeCase{"a + f(x).y", "(+ a (. (call f x) y))"},
                    ShapeCase{"Point { x = 1, y = 2 }", "(new Point x=1 y=2)"},
                    ShapeCase{"Point {}", "(new Point)"}));

// Postfix chains of any length, after any primary; they bind tighter than every operator.
INSTANTIATE_TEST_SUITE_P(
    PostfixChains, ExpressionShape,
    testing::Values(
        ShapeCase{"grid[i][j]", "(index (index grid i) j)"},
        ShapeCase{"grid[i][j] = 0", "(= (index (index grid i) j) 0)"},
        ShapeCase{"pts[0].get()", "(callx (. (index pts 0) get))"},
        ShapeCase{"make(5).x", "(. (call make 5) x)"},
        ShapeCase{"rows[i].cells[j].text", "(. (index (. (index rows i) cells) j) text)"},
        ShapeCase{"a.b(1).c[2].d(3)", "(callx (. (index (. (callx (. a b) 1) c) 2) d) 3)"},
        ShapeCase{"f(1)[2]", "(index (call f 1) 2)"},
        ShapeCase{"f().size", "(. (call f) size)"},
        ShapeCase{"x = f().y", "(= x (. (call f) y))"},
        ShapeCase{"-f().y * 2", "(* (- (. (call f) y)) 2)"},
        ShapeCase{"!p.ok()", "(! (callx (. p ok)))"},
        ShapeCase{"(p).x + 1", "(+ (. p x) 1)"},
        ShapeCase{"(a + b).c", "(. (+ a b) c)"},
        ShapeCase{"\"abc\"[1]", "(index \"abc\" 1)"},
        ShapeCase{"{1, 2}[0]", "(index (array 1 2) 0)"},
        ShapeCase{"[1..3][0]", "(index (range 1 3) 0)"},
        ShapeCase{"Point { x = 1 }.x", "(. (new Point x=1) x)"},
        ShapeCase{"c ? f().x : g()[0]", "(? c (. (call f) x) (index (call g) 0))"}));

// The number of elements decides what square brackets mean: one, two or four values make an array,
// but exactly three make a range, so "[1, 2, 3]" runs from 1 to 2 with step 3. After "1..10" a
// call without arguments is a filter kept by name, and a call with arguments is an ordinary step
// expression. In braces a colon right after a key makes a map; "{a ? b : c}" stays an array
// because its colon belongs to the ternary. "{}" is the empty array, so the empty map needs "{:}".
INSTANTIATE_TEST_SUITE_P(
    BracketForms, ExpressionShape,
    testing::Values(ShapeCase{"{}", "(array)"}, ShapeCase{"{1, 2, 3}", "(array 1 2 3)"},
                    ShapeCase{"[1]", "(array 1)"}, ShapeCase{"[1, 2]", "(array 1 2)"},
                    ShapeCase{"[1, 2, 3]", "(range 1 2 step=3)"},
                    ShapeCase{"[1, 2, 3, 4]", "(array 1 2 3 4)"},
                    ShapeCase{"[1..10]", "(range 1 10)"},
                    ShapeCase{"[1..10, 2]", "(range 1 10 step=2)"},
                    ShapeCase{"[1..10, isEven()]", "(range 1 10 filter=isEven)"},
                    ShapeCase{"[1..10, isEven(1)]", "(range 1 10 step=(call isEven 1))"},
                    ShapeCase{"[x * 2 for x in xs]", "(listcomp (* x 2) x xs)"},
                    ShapeCase{"[x for x in xs where x > 1]", "(listcomp x x xs where=(> x 1))"},
                    ShapeCase{"{:}", "(map)"},
                    ShapeCase{"{\"a b\": 1, c: {d: 2}}", "(map a b:1 c:(map d:2))"},
                    ShapeCase{"{if: 1, text: 2}", "(map if:1 text:2)"},
                    ShapeCase{"{a ? b : c}", "(array (? a b c))"}));

// The second argument of is() is a type word, the word class or a name, not an expression. have()
// keeps the dot in its tree, so ".x" and "x" remain two different questions for whatever reads the
// tree.
INSTANTIATE_TEST_SUITE_P(
    CompileTimeTests, ExpressionShape,
    testing::Values(
        ShapeCase{"is(v, int)", "(is v int)"}, ShapeCase{"is(v, class)", "(is v class)"},
        ShapeCase{"is(v, button)", "(is v button)"}, ShapeCase{"is(v, Point)", "(is v Point)"},
        ShapeCase{"therebe(class, Point)", "(therebe class Point)"},
        ShapeCase{"therebe(function, run)", "(therebe function run)"},
        ShapeCase{"therebe(able, Shape)", "(therebe able Shape)"},
        ShapeCase{"have(C, .x)", "(have C .x)"}, ShapeCase{"have(C, x)", "(have C x)"}));

// Parameters of fn are stored name first, so "int a" prints as a:int, the reverse of a class
// method. The body after "=>" is a whole expression and reaches as far right as it can, which is
// why "fn(x) => fn(y) => x + y" nests. For the same reason an anonymous function must be wrapped
// in parentheses to be called: without them the "(1)" would belong to the body's x.
INSTANTIATE_TEST_SUITE_P(
    FunctionValues, ExpressionShape,
    testing::Values(
        ShapeCase{"fn(x) => x * 2", "(fn x: => (* x 2))"},
        ShapeCase{"fn() => 1", "(fn => 1)"},
        ShapeCase{"fn(int a, b) { return a + b; }", "(fn a:int b: {(return (+ a b))})"},
        ShapeCase{"fn(x) => fn(y) => x + y", "(fn x: => (fn y: => (+ x y)))"},
        // Calls of values: of a call, of an element, of an anonymous function, of parentheses.
        ShapeCase{"make()(3)", "(callx (call make) 3)"},
        ShapeCase{"fs[0](1, 2)", "(callx (index fs 0) 1 2)"},
        ShapeCase{"(fn(x) => x)(1)", "(callx (fn x: => x) 1)"},
        ShapeCase{"(a + b)(1)", "(callx (+ a b) 1)"},
        ShapeCase{"obj.run", "(. obj run)"},
        // fn is an ordinary name where no body follows its parentheses; map before "(" is a
        // function.
        ShapeCase{"fn(x)", "(call fn x)"}, ShapeCase{"fn", "fn"},
        ShapeCase{"map(xs, f)", "(call map xs f)"}, ShapeCase{"xs.map(f)", "(callx (. xs map) f)"}));

struct ErrorCase {
    const char* source;
    const char* console; // the [PARSER ERROR] line, or "" for a direct failure
    const char* message;
};

class ExpressionError : public testing::TestWithParam<ErrorCase> {};

// Entry::Expression starts the parser at a single expression, so the report comes from the
// expression rules and not from those for declarations or statements.
TEST_P(ExpressionError, ReportsAndRaises) {
    const ParseFailure failure = parseFailure(GetParam().source, Entry::Expression);
    // A source that parses raises nothing, and the two comparisons below would then only add
    // noise.
    ASSERT_TRUE(failure.threw) << GetParam().source;
    EXPECT_EQ(failure.console, GetParam().console);
    EXPECT_EQ(failure.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    ConsumeFailures, ExpressionError,
    testing::Values(
        ErrorCase{"(a & b)", "[PARSER ERROR] Expected 72, got 79 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"},
        ErrorCase{"\n\n\n\n\n\n(a;", "[PARSER ERROR] Expected 72, got 75 at line 7: Expected ')'\n",
                  "Expected ')' at line 7"},
        ErrorCase{"is x", "[PARSER ERROR] Expected 71, got 44 at line 1: Expected '(' after 'is'\n",
                  "Expected '(' after 'is' at line 1"},
        ErrorCase{"is(x int)",
                  "[PARSER ERROR] Expected 76, got 5 at line 1: Expected ',' in is()\n",
                  "Expected ',' in is() at line 1"},
        ErrorCase{"is(x, int",
                  "[PARSER ERROR] Expected 72, got 78 at line 1: Expected ')' after "
                  "is() arguments\n",
                  "Expected ')' after is() arguments at line 1"},
        ErrorCase{"therebe(class Point)",
                  "[PARSER ERROR] Expected 76, got 44 at line 1: Expected ',' in therebe()\n",
                  "Expected ',' in therebe() at line 1"},
        ErrorCase{"therebe(class, 3)",
                  "[PARSER ERROR] Expected 44, got 45 at line 1: Expected name in therebe()\n",
                  "Expected name in therebe() at line 1"},
        ErrorCase{"have(1, x)",
                  "[PARSER ERROR] Expected 44, got 45 at line 1: Expected class name\n",
                  "Expected class name at line 1"},
        ErrorCase{"have(C, .(",
                  "[PARSER ERROR] Expected 44, got 71 at line 1: Expected member name\n",
                  "Expected member name at line 1"},
        ErrorCase{"have(C, x",
                  "[PARSER ERROR] Expected 72, got 78 at line 1: Expected ')' after "
                  "have()\n",
                  "Expected ')' after have() at line 1"},
        ErrorCase{"P { 1 = 2 }",
                  "[PARSER ERROR] Expected 44, got 45 at line 1: Expected field name\n",
                  "Expected field name at line 1"},
        ErrorCase{"P { x : 2 }", "[PARSER ERROR] Expected 50, got 77 at line 1: Expected '='\n",
                  "Expected '=' at line 1"},
        ErrorCase{"{1, 2", "[PARSER ERROR] Expected 70, got 78 at line 1: Expected '}'\n",
                  "Expected '}' at line 1"},
        ErrorCase{"xs[1", "[PARSER ERROR] Expected 74, got 78 at line 1: Expected ']'\n",
                  "Expected ']' at line 1"},
        ErrorCase{"fn(1) => 2",
                  "[PARSER ERROR] Expected 44, got 45 at line 1: Expected param name\n",
                  "Expected param name at line 1"},
        ErrorCase{"fn(x) => ", "", "Expected expression at line 1"},
        ErrorCase{
            "c ? 1 ; 2",
            "[PARSER ERROR] Expected 77, got 75 at line 1: Expected ':' in ternary expression\n",
            "Expected ':' in ternary expression at line 1"},
        ErrorCase{"[x for x in xs",
                  "[PARSER ERROR] Expected 74, got 78 at line 1: Expected ']' at "
                  "end of list comprehension\n",
                  "Expected ']' at end of list comprehension at line 1"},
        ErrorCase{"[1..2, 3, 4]",
                  "[PARSER ERROR] Expected 74, got 76 at line 1: Expected ']' at end of range\n",
                  "Expected ']' at end of range at line 1"},
        ErrorCase{"grid[i][j", "[PARSER ERROR] Expected 74, got 78 at line 1: Expected ']'\n",
                  "Expected ']' at line 1"},
        ErrorCase{"p.get(1", "[PARSER ERROR] Expected 72, got 78 at line 1: Expected ')'\n",
                  "Expected ')' at line 1"}));

INSTANTIATE_TEST_SUITE_P(
    DirectFailures, ExpressionError,
    testing::Values(
        ErrorCase{"{a: 1, 2: 3}", "", "Expected a map key (a string or a name) at line 1"},
        ErrorCase{"{a: 1 b: 2}",
                  "[PARSER ERROR] Expected 70, got 44 at line 1: Expected '}' after map entries\n",
                  "Expected '}' after map entries at line 1"},
        ErrorCase{"is(x, 1)", "", "Expected type name as second argument to is() at line 1"},
        ErrorCase{"therebe(1, x)", "", "Expected kind (class/function) in therebe() at line 1"},
        ErrorCase{"\n[\n]", "", "Expected expression at line 3"},
        ErrorCase{"", "", "Expected expression at line 1"},
        ErrorCase{"a.1", "", "Expected member name at line 1"},
        ErrorCase{"f().1", "", "Expected member name at line 1"},
        ErrorCase{"xs[0].(1)", "", "Expected member name at line 1"},
        ErrorCase{"[x for 1 in xs]", "",
                  "Expected variable name after 'for' in list comprehension at line 1"},
        ErrorCase{"[x for x of xs]", "", "Expected 'in' in list comprehension at line 1"},
        ErrorCase{"{1, }", "", "Expected expression at line 1"},
        ErrorCase{"else", "", "Expected expression at line 1"}));

TEST(ExpressionValues, LiteralKeepsTheTokenValue) {
    // This is the largest signed 32-bit value, the upper edge for a literal that has to fit in
    // one.
    EXPECT_EQ(parseExpr("2147483647"), "2147483647");
    // The script text holds a backslash and an n; the tree holds a real line break. The escape is
    // thus resolved before printing, and the printer does not put it back.
    EXPECT_EQ(parseExpr("\"a\\nb\""), "\"a\nb\"");
}

} // namespace
} // namespace test
} // namespace Kelvo6
