// Expression translation: every expression form and its exact C++ text.
#include <functional>

#include "core_test_support.hpp"

namespace Kelvo6 {
namespace {

using namespace build;

// Pins down the exact C++ text that expression trees turn into, so that even a moved blank or
// bracket fails a check. The bulk runs from a table: a row pairs a label and a function that
// builds a tree with the text it must yield, and one loop sends the rows through a single fixture
// whose views of classes and functions have been attached first. Separate tests take what the
// table does not hold: null children, look-ups with no views attached, doubles at the edges of
// their range, and the string escaper called directly on raw bytes.
struct ExprCase {
    const char* what;
    // A factory instead of a finished tree. The table is filled from an initializer list, which
    // copies its rows; a std::function can be copied, while a tree with a single owner cannot. The
    // tree is built when its row runs and is gone before the next one.
    std::function<ExprPtr()> make;
    // Compared character by character. An empty string is a real expectation too: the unknown
    // unary operator must write nothing. The text may differ in value from the input, as with
    // 4294967297, which is 2^32 + 1 and comes out as 1, its low 32 bits.
    std::string expected;
};

// Takes the fields by value and moves them into the node, so the caller gives up the trees inside.
// In the table, field x of Point is written as slot(0) on an object made from Point__class, while
// E goes by its name in quotes.
ExprPtr objectCtor(const std::string& cls, std::vector<std::pair<std::string, ExprPtr>> fields) {
    auto o = std::make_unique<ObjectCtorExpr>(cls);
    o->fields = std::move(fields);
    return o;
}

// Builds the list with emplace_back because a braced list of pairs would have to copy the
// expression out of the initializer list, and an owning pointer can only be moved.
std::vector<std::pair<std::string, ExprPtr>> oneField(const std::string& name, ExprPtr v) {
    std::vector<std::pair<std::string, ExprPtr>> fields;
    fields.emplace_back(name, std::move(v));
    return fields;
}

// An expression kind the translator does not know.
struct StrangeExpr : Expr {};

// The rows fix some pairs of forms that are easy to mix up. A subscript or member that is read
// becomes .at(i) or .get("x"), but as the target of an assignment it becomes [i] or ["x"]. For
// methods, p is known to be a Point, so p.move(1, 2) becomes the direct call Point__move(p, 1, 2).
// The type of q is not known, so the text tests for Point at run time; with no arguments q.move()
// matches no method of that name and goes to Value::callMember.
const std::vector<ExprCase>& exprCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the whole loop.
    static const std::vector<ExprCase> cases = {
        // literals
        {"int", [] { return num(42); }, "42"},
        {"int cut to 32 bits", [] { return lit(Value(4294967297LL)); }, "1"},
        {"whole double keeps its point", [] { return lit(Value(2.0)); }, "2.0"},
        {"fraction", [] { return lit(Value(0.1)); }, "0.1"},
        {"half", [] { return lit(Value(2.5)); }, "2.5"},
        {"every digit that matters", [] { return lit(Value(3.14159265)); }, "3.14159265"},
        {"no exponent form for seven digits", [] { return lit(Value(1234567.891)); },
         "1234567.891"},
        {"whole hundred", [] { return lit(Value(100.0)); }, "100.0"},
        {"small exponent", [] { return lit(Value(1e-7)); }, "1e-07"},
        {"large double", [] { return lit(Value(1e20)); }, "1e+20"},
        {"true", [] { return lit(Value(true)); }, "true"},
        {"false", [] { return lit(Value(false)); }, "false"},
        {"null", [] { return lit(Value()); }, "nullptr"},
        {"plain string", [] { return str("hi"); }, "std::string(\"hi\")"},
        {"quote backslash newline", [] { return str("\"\\\n"); }, "std::string(\"\\\"\\\\\\n\")"},
        {"control bytes",
         [] {
             // Seven bytes: a, 01, tab, carriage return, 00, 1b, b. The length is passed because a
             // plain literal would stop at the zero byte. The literal is split before b because b
             // is a hex digit and would otherwise join the \x1b escape; the expected text is split
             // at the same place for the same reason.
             return str(std::string("a\x01\t\r\0\x1b"
                                    "b",
                                    7));
         },
         "std::string(\"a\\x01\\t\\r\\0\\x1b\" \"b\", 7)"},
        {"string holding a NUL keeps its length", [] { return str(std::string("a\0b", 3)); },
         "std::string(\"a\\0b\", 3)"},
        {"utf8 passes", [] { return str("h\xc3\xa9llo"); }, "std::string(\"h\xc3\xa9llo\")"},
        {"colour unescaped", [] { return lit(Value("color", "#FF\"80")); },
         "std::string(\"#FF\"80\")"},
        {"identifier", [] { return id("count"); }, "count"},
        // operators
        {"addition", [] { return bin(id("x"), "+", num(1)); }, "(x + 1)"},
        {"right nested", [] { return bin(id("a"), "+", bin(id("b"), "*", id("c"))); },
         "(a + (b * c))"},
        {"left nested", [] { return bin(bin(id("a"), "-", id("b")), "<=", id("c")); },
         "((a - b) <= c)"},
        {"and reads truth values", [] { return bin(id("a"), "&&", id("b")); },
         "((bool)(a) && (bool)(b))"},
        {"or of and",
         [] { return bin(id("a"), "||", bin(bin(id("b"), "<", num(2)), "&&", un("!", id("c")))); },
         "((bool)(a) || (bool)(((bool)((b < 2)) && (bool)(!(c)))))"},
        {"left nested and",
         [] { return bin(bin(id("a"), "&&", id("b")), "&&", id("c")); },
         "((bool)(((bool)(a) && (bool)(b))) && (bool)(c))"},
        {"string operand read as a Value", [] { return bin(str("s"), "||", id("b")); },
         "((bool)Value(std::string(\"s\")) || (bool)(b))"},
        {"assignment", [] { return bin(id("x"), "=", num(3)); }, "(x = 3)"},
        // postfix chains
        {"subscript of a subscript", [] { return index(index(id("grid"), id("i")), id("j")); },
         "grid.at(i).at(j)"},
        {"assignment through subscripts",
         [] { return bin(index(index(id("grid"), id("i")), id("j")), "=", num(0)); },
         "(grid[i][j] = 0)"},
        {"member of a call result", [] { return mem(call("make", num(5)), "x"); },
         "make(5).get(\"x\")"},
        {"members and subscripts mixed",
         [] { return mem(index(mem(index(id("rows"), id("i")), "cells"), id("j")), "text"); },
         "rows.at(i).get(\"cells\").at(j).get(\"text\")"},
        {"subscript of a call result", [] { return index(call("f", num(1)), num(2)); }, "f(1).at(2)"},
        {"member assignment", [] { return bin(mem(id("a"), "b"), "=", num(3)); }, "(a[\"b\"] = 3)"},
        {"member of sum", [] { return mem(bin(id("a"), "+", id("b")), "c"); }, "(a + b).get(\"c\")"},
        {"member not named", [] { return bin(id("a"), ".", num(1)); }, "a.get(\"\")"},
        {"all outside a broadcast", [] { return mem(id("xs"), "all"); }, "xs"},
        {"broadcast assignment",
         [] {
             // On the left, .all names the array to loop over; on the right, .all of that same
             // array means the current element, hence _e = (_e * 2). Prices of 1 and 2 become 2
             // and 4. Outside a broadcast, .all adds nothing and leaves just the array.
             return bin(mem(id("prices"), "all"), "=", bin(mem(id("prices"), "all"), "*", num(2)));
         },
         "([&]() { auto& _arr = prices; for (auto& _e : _arr.items()) { _e = (_e * 2); } })()"},
        {"broadcast of another array",
         [] { return bin(mem(id("prices"), "all"), "=", mem(id("other"), "all")); },
         "([&]() { auto& _arr = prices; for (auto& _e : _arr.items()) { _e = other; } })()"},
        {"broadcast over a member array",
         [] {
             return bin(mem(mem(id("obj"), "items"), "all"), "=",
                        mem(mem(id("obj"), "items"), "all"));
         },
         "([&]() { auto& _arr = obj.get(\"items\"); for (auto& _e : _arr.items()) { _e = "
         "obj.get(\"items\"); } })()"},
        {"nested broadcasts restore the array",
         [] {
             // Inside this inner loop the array being walked is b, so a.all must be written as a.
             // Writing _e would pick up the inner _e, an element of b, because the inner lambda
             // hides the outer names.
             auto inner = bin(mem(id("b"), "all"), "=", mem(id("a"), "all"));
             // The last a.all is translated after the inner broadcast has finished, and it must be
             // _e again. If the outer array were not put back as the current one, it would come
             // out as plain a.
             return bin(mem(id("a"), "all"), "=", bin(std::move(inner), "+", mem(id("a"), "all")));
         },
         "([&]() { auto& _arr = a; for (auto& _e : _arr.items()) { _e = (([&]() { auto& _arr = "
         "b; for (auto& _e : _arr.items()) { _e = a; } })() + _e); } })()"},
        {"negation", [] { return un("-", id("x")); }, "(-x)"},
        {"not", [] { return un("!", id("x")); }, "!(x)"},
        {"unknown unary", [] { return un("~", id("x")); }, ""},
        // calls
        {"alert", [] { return call("alert", str("hi"), num(2)); },
         "MessageBoxW(NULL, utf8_to_wide(Value(std::string(\"hi\")).toString()).c_str(), "
         "L\"Kelvo6\", MB_OK)"},
        {"alert without argument", [] { return call("alert"); },
         "MessageBoxW(NULL, utf8_to_wide(Value().toString()).c_str(), L\"Kelvo6\", MB_OK)"},
        {"print of one argument", [] { return call("print", id("a")); },
         "std::cout << Value(a).toString() << std::endl"},
        {"print puts one blank between arguments",
         [] { return call("print", id("a"), num(2), str("c")); },
         "std::cout << Value(a).toString() << \" \" << Value(2).toString() << \" \" << "
         "Value(std::string(\"c\")).toString() << std::endl"},
        {"print without argument", [] { return call("print"); },
         "std::cout << Value().toString() << std::endl"},
        {"call by name", [] { return call("f", num(1), id("x")); }, "f(1, x)"},
        {"call without arguments", [] { return call("g"); }, "g()"},
        {"method of a known class", [] { return callOn(mem(id("p"), "move"), num(1), num(2)); },
         "Point__move(p, 1, 2)"},
        {"method without arguments", [] { return callOn(mem(id("p"), "move")); }, "Point__move(p)"},
        // Without a class known to have the method, the call is dispatched at run time.
        {"method no class has", [] { return callOn(mem(id("p"), "jump")); },
         "Value::callMember(p, \"jump\", ValueArray{})"},
        {"class not in the table",
         [] { return callOn(mem(id("q"), "move"), num(1), num(2)); },
         "([&]() -> Value { auto&& _recv = q; if (_recv.is(\"Point\")) { "
         "Point__move(_recv, 1, 2); return Value(); } return Value::noMethod(\"move\", _recv); "
         "})()"},
        {"class whose method takes other arguments", [] { return callOn(mem(id("q"), "move")); },
         "Value::callMember(q, \"move\", ValueArray{})"},
        {"receiver without type", [] { return callOn(mem(id("obj"), "f"), num(1)); },
         "Value::callMember(obj, \"f\", ValueArray{1})"},
        {"component method", [] { return callOn(mem(id("ok"), "focus")); }, "kelvo_focus(ok)"},
        {"receiver not a name",
         [] { return callOn(mem(index(id("ps"), num(0)), "move"), num(1), num(2)); },
         "([&]() -> Value { auto&& _recv = ps.at(0); if (_recv.is(\"Point\")) { "
         "Point__move(_recv, 1, 2); return Value(); } return Value::noMethod(\"move\", _recv); "
         "})()"},
        // A callee that is no member: its value is called.
        {"callee not a member", [] { return callOn(index(id("fs"), num(0)), num(1)); },
         "Value(fs.at(0)).call(ValueArray{1})"},
        {"broadcast call",
         [] { return callOn(mem(mem(id("shapes"), "all"), "draw"), num(1), id("y")); },
         "([&]() { auto& _arr = shapes; for (auto& _e : _arr.items()) { if (_e.is("
         "\"Shape\")) Shape__draw(_e, 1, y); } })()"},
        {"broadcast call no class answers", [] { return callOn(mem(mem(id("xs"), "all"), "fly")); },
         "([&]() { auto& _arr = xs; for (auto& _e : _arr.items()) { (void)_e; } })()"},
        // containers and access
        {"array", [] { return std::make_unique<ArrayExpr>(list(num(1), id("x"))); },
         "std::vector<Value>{1, x}"},
        {"empty array", [] { return std::make_unique<ArrayExpr>(ExprList{}); },
         "std::vector<Value>{}"},
        {"subscript", [] { return index(id("a"), num(0)); }, "a.at(0)"},
        {"subscript chain",
         [] { return index(mem(index(id("a"), num(0)), "k"), bin(id("i"), "+", num(1))); },
         "a.at(0).get(\"k\").at((i + 1))"},
        {"object constructor", [] { return objectCtor("Point", oneField("x", num(1))); },
         "([&]() -> Value { Value _o = Value::makeObject(Point__class); _o.slot(0) = 1; return _o; "
         "})()"},
        {"object constructor without fields", [] { return objectCtor("E", {}); },
         "([&]() -> Value { Value _o = Value::makeObject(\"E\"); return _o; })()"},
        {"ternary", [] { return std::make_unique<TernaryExpr>(id("c"), num(1), str("n")); },
         "((bool)(c) ? (Value)(1) : (Value)(std::string(\"n\")))"},
        // compile-time tests
        {"is a type", [] { return isExpr(id("v"), "int"); },
         "(Value)(((Value)(v)).is(\"int\"))"},
        {"is a class name", [] { return isExpr(bin(id("a"), "+", id("b")), "Point"); },
         "(Value)(((Value)((a + b))).is(\"Point\"))"},
        {"therebe class", [] { return std::make_unique<TherebeExpr>("class", "Point"); },
         "(Value)(true) /* therebe(class, Point) */"},
        {"therebe missing class", [] { return std::make_unique<TherebeExpr>("class", "Foo"); },
         "(Value)(false) /* therebe(class, Foo) */"},
        {"therebe method", [] { return std::make_unique<TherebeExpr>("function", "draw"); },
         "(Value)(true) /* therebe(function, draw) */"},
        {"therebe script function",
         [] { return std::make_unique<TherebeExpr>("function", "helper"); },
         "(Value)(true) /* therebe(function, helper) */"},
        {"therebe nothing", [] { return std::make_unique<TherebeExpr>("able", "nothing"); },
         "(Value)(false) /* therebe(able, nothing) */"},
        {"have field with dot", [] { return std::make_unique<HaveExpr>("Point", ".x"); },
         "(Value)(true) /* have(Point, .x) */"},
        {"have field", [] { return std::make_unique<HaveExpr>("Point", "x"); },
         "(Value)(true) /* have(Point, x) */"},
        {"have method", [] { return std::make_unique<HaveExpr>("Point", "move"); },
         "(Value)(true) /* have(Point, move) */"},
        {"have missing member", [] { return std::make_unique<HaveExpr>("Point", "z"); },
         "(Value)(false) /* have(Point, z) */"},
        {"have missing class", [] { return std::make_unique<HaveExpr>("Ghost", "x"); },
         "(Value)(false) /* have(Ghost, x) */"},
        {"unknown kind", [] { return std::make_unique<StrangeExpr>(); }, "/* unknown expr */"},
        // left-to-right order: forced only where an operand may call or assign
        {"operands without effects keep their text",
         [] { return bin(bin(id("a"), "+", index(id("b"), id("i"))), "*", num(2)); },
         "((a + b.at(i)) * 2)"},
        {"a call beside a constant keeps its text", [] { return bin(call("f"), "+", num(1)); },
         "(f() + 1)"},
        {"two calls: the left one first",
         [] { return bin(call("f", str("a")), "+", call("f", str("b"))); },
         "([&]() -> decltype(auto) { auto kelvo_left = f(std::string(\"a\")); return "
         "(kelvo_left + f(std::string(\"b\"))); })()"},
        {"a variable read before an assignment in the right operand",
         [] { return bin(id("n"), "<", bin(id("n"), "=", num(3))); },
         "([&]() -> decltype(auto) { auto kelvo_left = n; return (kelvo_left < (n = 3)); })()"},
        {"only the link that needs it is forced",
         [] { return bin(bin(id("a"), "+", id("b")), "-", call("g")); },
         "([&]() -> decltype(auto) { auto kelvo_left = (a + b); return (kelvo_left - g()); })()"},
        {"logical operators keep their own order",
         [] { return bin(call("f"), "&&", call("g")); }, "((bool)(f()) && (bool)(g()))"},
        {"target subscript before the value",
         [] { return bin(index(id("arr"), id("k")), "=", bin(id("k"), "=", num(2))); },
         "([&]() -> decltype(auto) { auto kelvo_key1 = k; return (arr[kelvo_key1] = (k = 2)); "
         "})()"},
        {"constant subscripts need no temporary",
         [] { return bin(index(id("arr"), num(0)), "=", call("f")); }, "(arr[0] = f())"},
        {"arguments in order where one calls",
         [] { return call("f", id("x"), call("g")); },
         "([&]() -> decltype(auto) { auto kelvo_arg1 = x; auto kelvo_arg2 = g(); return "
         "f(kelvo_arg1, kelvo_arg2); })()"},
        {"one call among constants keeps its text", [] { return call("f", num(1), call("g")); },
         "f(1, g())"},
    };
    // The rows on evaluation order show when a temporary is needed. C++ does not fix which operand
    // of < is evaluated first, so for n < (n = 3) the old n is saved in kelvo_left: with n at 1
    // the test is 1 < 3, not 3 < 3. In arr[k] = (k = 2) the key is saved as kelvo_key1, so with k
    // at 1 the write goes to arr[1], not arr[2]. Constants cannot change and need no copy, and &&
    // and || already run left to right.
    return cases;
}

TEST_F(CoreTest, ExpressionForms) {
    // Must come before the loop: rows such as Point__move(p) or therebe(function, helper) depend
    // on look-ups that fail without the views.
    attachViews();
    // The rows share one fixture, so state left behind by one row would reach the next. That is
    // why indent and broadcastVar are checked after each row and not once at the end.
    for (const auto& c : exprCases()) {
        ExprPtr e = c.make();
        // EXPECT and not ASSERT, so one failing row does not hide the rest; the label tells which
        // row it was.
        EXPECT_EQ(exprText(e.get()), c.expected) << c.what;
        EXPECT_EQ(indent, 0) << c.what;
        // A broadcast that ends without clearing this would make a later .all of the same array
        // come out as _e outside any loop.
        EXPECT_TRUE(core.broadcastVar.empty()) << c.what;
    }
    // Checked once for the whole table: expressions add nothing to the header output, not even the
    // ones that expand to lambdas.
    EXPECT_EQ(headerOut.str(), "");
}

// A missing child gives empty text while the brackets, operator and blanks around it are still
// written, so the translator must test for null before it looks at a node's kind.
TEST_F(CoreTest, NullChildrenWriteNothing) {
    EXPECT_EQ(exprText(nullptr), "");
    // The unnamed tree lives until the full expression ends, so the raw pointer from get() stays
    // valid while exprText runs.
    EXPECT_EQ(exprText(bin(nullptr, "+", id("b")).get()), "( + b)");
    EXPECT_EQ(exprText(index(id("a"), nullptr).get()), "a.at()");
}

// With views attached, p.move() is written as a direct call to Point__move. Here the type of p is
// unknown as well, so the call falls back to dispatch by name at run time.
TEST_F(CoreTest, DetachedViewsFindNothing) {
    // No views attached: every look-up answers "not found".
    EXPECT_EQ(exprText(callOn(mem(id("p"), "move"), num(1)).get()),
              "Value::callMember(p, \"move\", ValueArray{1})");
    // Foo is absent with views attached too, so this line shows only that the look-up copes with
    // having no view. The next two checks are the ones whose answer turns from true to false.
    EXPECT_EQ(exprText(std::make_unique<TherebeExpr>("class", "Foo").get()),
              "(Value)(false) /* therebe(class, Foo) */");
    EXPECT_EQ(exprText(std::make_unique<TherebeExpr>("function", "helper").get()),
              "(Value)(false) /* therebe(function, helper) */");
    EXPECT_EQ(exprText(std::make_unique<HaveExpr>("Point", ".x").get()),
              "(Value)(false) /* have(Point, .x) */");
}

// The text reads back as the same double however many digits that takes, and the output
// keeps no formatting state of its own that could shorten it.
TEST_F(CoreTest, FloatTextReadsBackAsTheSameDouble) {
    // The sum is not the double nearest to 0.3, so the shorter text 0.3 would read back as a
    // different value; all 17 significant digits are needed.
    EXPECT_EQ(exprText(lit(Value(0.1 + 0.2)).get()), "0.30000000000000004");
    // The smallest positive double. One digit is enough to identify it, so a fixed count of 17
    // digits would fail here.
    EXPECT_EQ(exprText(lit(Value(5e-324)).get()), "5e-324");
    // The largest finite double. Rounded to 16 digits it would be 1.797693134862316e+308, which is
    // already too large and no longer reads back as a finite value.
    EXPECT_EQ(exprText(lit(Value(1.7976931348623157e308)).get()), "1.7976931348623157e+308");
    // A short value after the long ones must still come out short, without padding zeros.
    EXPECT_EQ(exprText(lit(Value(2.5)).get()), "2.5");
}

// An escape is closed (the literal ends and a new one starts) only where the next byte would
// otherwise be read as part of it.
TEST(CoreEscape, EscapesAreClosedBeforeDigitsThatWouldExtendThem) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A hex escape takes in as many hex digits as follow, so \x01 is closed before a, F and 9 but
    // not before g. An octal escape takes at most three digits from 0 to 7, so \0 is closed before
    // 7 but not before 8 or a. Closing works because escapes are read before neighbouring literals
    // are joined. Inputs holding a zero byte pass their length, or they would end there.
    const std::vector<Case> cases = {
        {"\x01"
         "a",
         "\\x01\" \"a"},
        {"\x01"
         "F",
         "\\x01\" \"F"},
        {"\x01"
         "9",
         "\\x01\" \"9"},
        {"\x01"
         "g",
         "\\x01g"},
        {"\x01\x02", "\\x01\\x02"},
        {"\x1f", "\\x1f"},
        {std::string("\0"
                     "7",
                     2),
         "\\0\" \"7"},
        {std::string("\0"
                     "8",
                     2),
         "\\08"},
        {std::string("\0"
                     "a",
                     2),
         "\\0a"},
        {std::string("x\0", 2), "x\\0"},
        {"\t"
         "1",
         "\\t1"},
    };
    // The cases carry no label, so the expected text itself marks the one that failed.
    for (const auto& c : cases)
        EXPECT_EQ(CodeGeneratorCore::escapeString(c.in), c.out) << c.out;
}

TEST(CoreEscape, EveryByteClass) {
    // The result has no quotes around it; the caller adds them, as the std::string("hi") row
    // shows.
    EXPECT_EQ(CodeGeneratorCore::escapeString(""), "");
    EXPECT_EQ(CodeGeneratorCore::escapeString(std::string("\0", 1)), "\\0");
    // Only bytes below 0x20 get a hex escape: 0x1f is escaped, while 0x7f and the blank pass
    // through unchanged.
    EXPECT_EQ(CodeGeneratorCore::escapeString("\x1f\x7f "), "\\x1f\x7f ");
    // Bytes from 0x80 up pass as they are, which keeps UTF-8 text whole. Where char is signed they
    // are negative, so a plain signed comparison with 0x20 would take them for control bytes.
    EXPECT_EQ(CodeGeneratorCore::escapeString("\xff\x80"), "\xff\x80");
    // The letters d, e and f after \n, \r and \t are hex digits, yet nothing is closed: these
    // escapes are one letter long and cannot grow.
    EXPECT_EQ(CodeGeneratorCore::escapeString("a\"b\\c\nd\re\tf"), "a\\\"b\\\\c\\nd\\re\\tf");
}

} // namespace
} // namespace Kelvo6
