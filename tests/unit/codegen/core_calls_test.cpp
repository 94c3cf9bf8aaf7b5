// The collector of called function names, and translation of very long flat operator chains.
#include "core_test_support.hpp"

namespace Kelvo6 {
namespace {

using namespace build;

using Names = std::set<std::string>;

// The set starts empty for each tree, so the result holds that tree's names alone, and a function
// called several times appears once.
Names callsIn(CodeGeneratorCore& core, const Expr* e) {
    Names names;
    core.collectCalls(e, names);
    return names;
}

// The same for statements. The overload matters for null arguments, which the tests cast to pick
// one of the two.
Names callsIn(CodeGeneratorCore& core, const Stmt* s) {
    Names names;
    core.collectCalls(s, names);
    return names;
}

// Nearly every call has a name of its own, so a failed comparison shows which child of which node
// was not visited.
TEST_F(CoreTest, CollectsCallsInEveryExpressionForm) {
    // A call through a callee adds the empty name and the calls of its receiver; the method
    // name only when a library function of that name may be called instead.
    auto method = callOn(mem(call("hidden"), "m"), call("argOfMethod"));
    EXPECT_EQ(callsIn(core, method.get()), (Names{"", "hidden", "argOfMethod"}));

    // The condition's call sits below a negation, so the walk has to go through unary nodes. The
    // loop variable x is a plain name and is not collected.
    auto lc = listComp(call("elem"), "x", call("iter"), un("!", call("cond")));
    EXPECT_EQ(callsIn(core, lc.get()), (Names{"elem", "iter", "cond"}));

    // The fourth argument is a bare function name rather than a call node, yet it counts as
    // called. A range without one must add nothing, not even an empty name.
    auto r = range(call("s"), call("e"), call("st"), "keep");
    EXPECT_EQ(callsIn(core, r.get()), (Names{"s", "e", "st", "keep"}));
    auto plain = range(num(1), num(2));
    EXPECT_EQ(callsIn(core, plain.get()), Names{});

    // The class name P is not collected, only the calls inside the field values.
    auto ctor = std::make_unique<ObjectCtorExpr>("P");
    ctor->fields.emplace_back("x", call("fx"));
    auto mixed = std::make_unique<TernaryExpr>(
        isExpr(call("tested"), "int"),
        std::make_unique<ArrayExpr>(list(call("a1"), index(call("obj"), call("idx")))),
        bin(std::move(ctor), "+", call("print", call("alert"))));
    EXPECT_EQ(callsIn(core, mixed.get()),
              (Names{"tested", "a1", "obj", "idx", "fx", "print", "alert"}));

    // These two nodes hold a function name as text without calling it, so they contribute nothing.
    auto none = bin(std::make_unique<TherebeExpr>("function", "f"), "+",
                    std::make_unique<HaveExpr>("P", "g"));
    EXPECT_EQ(callsIn(core, none.get()), Names{});
    EXPECT_EQ(callsIn(core, static_cast<const Expr*>(nullptr)), Names{});
}

// Covers conditions, both branches, bodies, initial values and case results, each with a distinct
// name.
TEST_F(CoreTest, CollectsCallsInEveryStatementForm) {
    auto ifs = std::make_unique<IfStmt>();
    ifs->condition = call("ifCond");
    ifs->thenBranch = stmts(exprStmt(call("thenCall")));
    ifs->elseBranch = stmts(ret(call("elseCall")));

    auto loop = std::make_unique<WhileStmt>();
    loop->condition = call("whileCond");
    // The second declaration has no initial value, so the walk meets a missing expression here.
    loop->body = stmts(varDecl("int", "v", call("declInit")), varDecl("int", "w"));

    auto tryS = std::make_unique<TryStmt>();
    tryS->tryBody = stmts(std::make_unique<ThrowStmt>(call("thrown")));
    tryS->catchBody = stmts(std::make_unique<DeferStmt>(exprStmt(call("deferred"))));

    // The else case carries a null result, which must be passed over while the case before it is
    // still collected.
    std::vector<WhenCase> cases;
    cases.push_back(WhenCase{"int", call("caseResult")});
    cases.push_back(WhenCase{"else", nullptr});

    // The last three entries are a return without a value, a statement with a null expression and
    // a null statement. None may add a name or stop the walk.
    auto block = std::make_unique<BlockStmt>();
    block->statements = stmts(std::move(ifs), std::move(loop), std::move(tryS),
                              forEach("", "x", call("iterated"), stmts(exprStmt(call("loopBody")))),
                              std::make_unique<ExpectStmt>(call("expectCond"), call("expectMsg")),
                              std::make_unique<WhenStmt>(call("whenTarget"), std::move(cases)),
                              ret(), exprStmt(nullptr), nullptr);

    EXPECT_EQ(
        callsIn(core, block.get()),
        (Names{"ifCond", "thenCall", "elseCall", "whileCond", "declInit", "thrown", "deferred",
               "iterated", "loopBody", "expectCond", "expectMsg", "whenTarget", "caseResult"}));
    EXPECT_EQ(callsIn(core, static_cast<const Stmt*>(nullptr)), Names{});
}

// Takes a left-nested chain apart one link at a time, so the test itself does not recurse.
void dismantle(ExprPtr e) {
    // The left child is moved out before its parent is destroyed, so each destructor finds an
    // empty slot instead of the rest of the chain. Any other kind of node ends the loop and is
    // freed with whatever it still owns.
    while (e) {
        ExprPtr next;
        if (auto* b = dynamic_cast<BinaryExpr*>(e.get()))
            next = std::move(b->left);
        else if (auto* ix = dynamic_cast<IndexExpr*>(e.get()))
            next = std::move(ix->object);
        e = std::move(next);
    }
}

// Large enough that recursion per link fails: at 100 bytes of stack a link, this depth already
// needs 10 MB.
constexpr int chainLength = 100000;

// The chain nests to the left, so all opening brackets come first. Two links would read ((a + f())
// + f()).
TEST_F(CoreTest, LongFlatSumTranslatesWithoutDeepRecursion) {
    ExprPtr e = id("a");
    for (int i = 0; i < chainLength; ++i)
        e = bin(std::move(e), "+", call("f"));
    std::string expected(chainLength, '(');
    expected += "a";
    for (int i = 0; i < chainLength; ++i)
        expected += " + f())";
    EXPECT_EQ(exprText(e.get()), expected);
    // The set reduces all the calls to a single name, but the collector still has to walk the
    // whole depth to find them.
    EXPECT_EQ(callsIn(core, e.get()), Names{"f"});
    dismantle(std::move(e));
}

// Even steps add a member and odd steps a subscript, so the text starts
// a.get("b").at(1).get("b").at(3) and needs no brackets however long it grows.
TEST_F(CoreTest, LongMemberAndSubscriptChainTranslatesWithoutDeepRecursion) {
    ExprPtr e = id("a");
    for (int i = 0; i < chainLength; ++i)
        e = (i % 2) ? index(std::move(e), num(i % 10)) : mem(std::move(e), "b");
    std::string expected = "a";
    for (int i = 0; i < chainLength; ++i)
        expected += (i % 2) ? ".at(" + std::to_string(i % 10) + ")" : std::string(".get(\"b\")");
    EXPECT_EQ(exprText(e.get()), expected);
    dismantle(std::move(e));
}

// The array is bound once as _arr and the whole chain is evaluated per element. With two links the
// right side would be ((_e * _e) * _e).
TEST_F(CoreTest, LongChainInsideABroadcast) {
    // xs.all + xs.all + ... assigned to xs.all: every element access becomes _e.
    ExprPtr sum = mem(id("xs"), "all");
    for (int i = 0; i < chainLength; ++i)
        sum = bin(std::move(sum), "*", mem(id("xs"), "all"));
    auto e = bin(mem(id("xs"), "all"), "=", std::move(sum));
    std::string expected = "([&]() { auto& _arr = xs; for (auto& _e : _arr.items()) { _e = ";
    expected += std::string(chainLength, '(') + "_e";
    for (int i = 0; i < chainLength; ++i)
        expected += " * _e)";
    expected += "; } })()";
    EXPECT_EQ(exprText(e.get()), expected);
    // Only the right operand is deep, so it alone is taken apart. The assignment node and its
    // short left side are freed normally when e goes out of scope.
    auto* assignment = static_cast<BinaryExpr*>(e.get());
    dismantle(std::move(assignment->right));
}

} // namespace
} // namespace Kelvo6
