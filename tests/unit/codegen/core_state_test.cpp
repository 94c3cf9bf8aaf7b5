// State that translation keeps across statements: the when and defer counters, variable types
// recorded in the name table, and type alias resolution.
#include "core_test_support.hpp"

namespace Kelvo6 {
namespace {

using namespace build;

// One typed case and no else, so the generated chain has a single if and the result keeps its
// default Value when the target is not an int.
std::vector<WhenCase> oneIntCase() {
    std::vector<WhenCase> cases;
    cases.push_back(WhenCase{"int", num(1)});
    return cases;
}

TEST_F(CoreTest, WhenAndDeferCountersAreIndependentAndNeverReset) {
    auto when = std::make_unique<WhenStmt>(id("x"), oneIntCase());
    auto defer = std::make_unique<DeferStmt>(ret());

    // stmtText clears only the output buffer. The core and its counters live on in the fixture,
    // which is what lets the numbers grow from call to call.
    const std::string first = stmtText(when.get());
    EXPECT_NE(first.find("Value __when_result_0;\n"), std::string::npos);
    EXPECT_NE(first.find("Value __when_target_0 = \n"), std::string::npos);

    // The defer still gets 0 although a when was translated before it, so the two counters do not
    // share numbers.
    const std::string d0 = stmtText(defer.get());
    EXPECT_NE(d0.find("auto __dcleanup_0 = [&]() {\n"), std::string::npos);
    EXPECT_NE(d0.find("(void)__dguard_0;\n"), std::string::npos);

    // The same tree is translated a second time and gets number 1: the number belongs to the
    // translation, not to the node.
    const std::string second = stmtText(when.get());
    EXPECT_NE(second.find("Value __when_result_1;\n"), std::string::npos);
    EXPECT_NE(second.find("__when_target_1.is(\"int\")"), std::string::npos);
    EXPECT_NE(second.find("    __when_result_1 = \n"), std::string::npos);
    // No name ending in 0 may be left over, or the second when would read or write the variables
    // of the first.
    EXPECT_EQ(second.find("_0"), std::string::npos);

    // The guard's deleter captures its own cleanup lambda by copy, so the number has to match in
    // the declaration, the capture and the call.
    const std::string d1 = stmtText(defer.get());
    EXPECT_NE(d1.find("auto __dguard_1 = std::shared_ptr<void>((void*)1, [__dcleanup_1](void*) "
                      "{ __dcleanup_1(); });\n"),
              std::string::npos);

    // Each counter holds the next free number: two translations used 0 and 1, which leaves 2.
    EXPECT_EQ(core.whenCounter, 2);
    EXPECT_EQ(core.deferCounter, 2);
}

TEST_F(CoreTest, NestedWhenInsideDeferTakesTheNextNumbers) {
    auto inner = std::make_unique<WhenStmt>(id("x"), oneIntCase());
    auto outer = std::make_unique<DeferStmt>(std::move(inner));
    // Starting at 7 shows that the nested when takes its number from this field, while the defer
    // around it still starts at 0.
    core.whenCounter = 7;
    const std::string text = stmtText(outer.get());
    // The inner statement is written inside the lambda, one level deeper than the defer itself, so
    // its first line has four spaces.
    EXPECT_NE(text.find("auto __dcleanup_0 = [&]() {\n    Value __when_result_7;\n"),
              std::string::npos);
    EXPECT_EQ(core.whenCounter, 8);
    EXPECT_EQ(core.deferCounter, 1);
}

TEST_F(CoreTest, DeclarationsRecordValueTypedVariables) {
    // Declarations are recorded through core.nameTypes, so the name table must be attached before
    // the first one is translated.
    attachViews();
    auto point = varDecl("Point", "r", std::make_unique<ObjectCtorExpr>("Point"));
    EXPECT_EQ(stmtText(point.get()),
              "Value r = \n([&]() -> Value { Value _o = Value::makeObject(\"Point\");return _o; "
              "})();\n");
    // The C++ type is just Value, so the table is the one place where the script type of r is
    // kept.
    EXPECT_EQ(names["r"], "Point");
    // Later code, in any function, resolves methods on the recorded variable.
    auto move = callOn(mem(id("r"), "move"));
    // With r known to be a Point, the call goes straight to Point__move and needs no type test at
    // run time.
    EXPECT_EQ(exprText(move.get()), "Point__move(r)");

    // An int becomes a plain long long, which has no script methods to resolve, so it gets no
    // entry. The returned text is ignored; only the effect on the table counts.
    auto n = varDecl("int", "count", num(1));
    stmtText(n.get());
    EXPECT_EQ(names.count("count"), 0u);

    // The general type is recorded too, under the name value, even though it is not a class.
    auto v = varDecl("value", "w");
    stmtText(v.get());
    EXPECT_EQ(names["w"], "value");
}

TEST_F(CoreTest, ClassTypedLoopVariableResolvesOnlyInsideTheLoop) {
    attachViews();
    names["p"] = "Shape"; // an earlier entry is dropped, not restored, after the loop
    auto loop = forEach("Point", "p", id("ps"), stmts(exprStmt(callOn(mem(id("p"), "move")))));
    // Inside the body p counts as a Point, not as the earlier Shape, so move is called directly.
    EXPECT_EQ(stmtText(loop.get()), "{\n"
                                    "    Value _it = ps;\n"
                                    "    auto& _arr = _it.loopElements();\n"
                                    "    for (size_t _k = 0; _k < _arr.size(); ++_k) {\n"
                                    "        Value _e = _arr[_k];\n"
                                    "Value p = _e;\n"
                                    "Point__move(p);\n"
                                    "    }\n"
                                    "}\n");
    EXPECT_EQ(names.count("p"), 0u);
    // With no entry for p, the call tests the receiver at run time. Point is the sole class in the
    // table with a move method, so it is the one test written before the noMethod fallback.
    auto after = callOn(mem(id("p"), "move"), num(1), num(2));
    EXPECT_EQ(exprText(after.get()),
              "([&]() -> Value { auto&& _recv = p; if (_recv.is(\"Point\")) { "
              "Point__move(_recv, 1, 2); return Value(); } return Value::noMethod(\"move\", "
              "_recv); })()");

    // Built-in typed loop variables leave the table alone.
    names["i"] = "Point";
    // The loop variable is a long long here, so the entry set just above must survive the loop
    // unchanged.
    auto ints = forEach("int", "i", id("xs"), StmtList{});
    stmtText(ints.get());
    EXPECT_EQ(names["i"], "Point");
}

TEST_F(CoreTest, NestedLoopsKeepTheirOwnScopes) {
    auto inner = forEach("", "y", id("x"), stmts(ret(id("y"))));
    auto outer = forEach("", "x", id("xs"), stmts(std::move(inner)));
    // Both loops use the same helper names. The inner ones sit in their own braces and hide the
    // outer ones, which works because the inner _it is initialized from x and not from an outer
    // helper.
    EXPECT_EQ(stmtText(outer.get()), "{\n"
                                     "    Value _it = xs;\n"
                                     "    auto& _arr = _it.loopElements();\n"
                                     "    for (size_t _k = 0; _k < _arr.size(); ++_k) {\n"
                                     "        Value _e = _arr[_k];\n"
                                     "Value x = _e;\n"
                                     "        {\n"
                                     "            Value _it = x;\n"
                                     "            auto& _arr = _it.loopElements();\n"
                                     "            for (size_t _k = 0; _k < _arr.size(); ++_k) {\n"
                                     "                Value _e = _arr[_k];\n"
                                     "Value y = _e;\n"
                                     "                return y;\n"
                                     "            }\n"
                                     "        }\n"
                                     "    }\n"
                                     "}\n");
    EXPECT_EQ(indent, 0);
}

TEST_F(CoreTest, AliasesResolveThroughChains) {
    // The table covers a chain of two steps (Num, Whole, int), an alias that names itself, and a
    // single step. A name without an entry resolves to itself.
    const std::map<std::string, std::string> table{
        {"Num", "Whole"}, {"Whole", "int"}, {"Self", "Self"}, {"Text", "string"}};
    EXPECT_EQ(core.resolveType("Num", table), "int");
    EXPECT_EQ(core.resolveType("Self", table), "Self");
    EXPECT_EQ(core.resolveType("other", table), "other");
    // The tables are passed as arguments here, so the test needs no attachViews.
    EXPECT_EQ(core.generateVarDeclType("Num", table), "long long");
    EXPECT_EQ(core.generateVarDeclType("Text", table), "std::string");
    EXPECT_EQ(core.generateVarDeclType("bool", table), "bool");
    EXPECT_EQ(core.generateVarDeclType("double", table), "double");
    // Four resolved types have a C++ type of their own: int, bool, double and string. The names
    // tried here, the empty one included, fall back to Value.
    for (const char* other : {"value", "array", "container", "map", "button", "Point", "Self", ""})
        EXPECT_EQ(core.generateVarDeclType(other, table), "Value") << other;
}

TEST_F(CoreTest, AliasCyclesStopAtTheFirstRepeatedName) {
    const std::map<std::string, std::string> pair{{"A", "B"}, {"B", "A"}};
    // From A the walk goes to B and back to A, the first name seen twice, so the result depends on
    // where the walk starts.
    EXPECT_EQ(core.resolveType("A", pair), "A");
    EXPECT_EQ(core.resolveType("B", pair), "B");
    // X leads into the cycle but is not part of it: the walk is X, Y, Z, Y, so Y is the first
    // repeat.
    const std::map<std::string, std::string> tail{{"X", "Y"}, {"Y", "Z"}, {"Z", "Y"}};
    EXPECT_EQ(core.resolveType("X", tail), "Y");
    EXPECT_EQ(core.generateVarDeclType("X", tail), "Value");
}

// Long chains: a cycle back to an early or a late name of the chain, and a chain that ends.
TEST_F(CoreTest, LongAliasChainsResolveAndStopAtTheirCycle) {
    // The loop links A0 to A1 and so on up to A39 to A40. The entry for A40 then decides how the
    // chain ends.
    std::map<std::string, std::string> chain;
    for (int i = 0; i < 40; ++i)
        chain["A" + std::to_string(i)] = "A" + std::to_string(i + 1);
    chain["A40"] = "A5";
    EXPECT_EQ(core.resolveType("A0", chain), "A5");
    chain["A40"] = "A30";
    EXPECT_EQ(core.resolveType("A0", chain), "A30");
    // Starting inside the cycle, the walk runs from A35 to A40, jumps to A30 and climbs back to
    // A35, which is the first name met again.
    EXPECT_EQ(core.resolveType("A35", chain), "A35");
    chain["A40"] = "int";
    EXPECT_EQ(core.resolveType("A0", chain), "int");
    EXPECT_EQ(core.generateVarDeclType("A0", chain), "long long");
}

TEST_F(CoreTest, DeclarationsUseAttachedAliases) {
    attachViews();
    // The core holds a pointer to this map, so filling it after attachViews still takes effect.
    aliases = {{"Num", "int"}, {"A", "B"}, {"B", "A"}, {"Pt", "Point"}};
    auto k = varDecl("Num", "k", num(2));
    // The alias decides both the C++ type and the asLong conversion of the initializer.
    EXPECT_EQ(stmtText(k.get()), "long long k = \nValue(2).asLong();\n");
    auto cyc = varDecl("A", "a", num(1));
    // The cycle leaves no built-in type, so the initializer is written without a conversion.
    EXPECT_EQ(stmtText(cyc.get()), "Value a = \n1;\n");
    EXPECT_EQ(names["a"], "A");
    // The recorded type is the name as written, not the resolved one.
    auto pt = varDecl("Pt", "pt", id("p"));
    EXPECT_EQ(stmtText(pt.get()), "Value pt = \np;\n");
    EXPECT_EQ(names["pt"], "Pt");
}

TEST_F(CoreTest, DeclarationsWithoutAliasTableIgnoreAliases) {
    // With attachViews not called, Num is just an unknown type name and is declared as Value.
    auto k = varDecl("Num", "k", num(2));
    EXPECT_EQ(stmtText(k.get()), "Value k = \n2;\n");
}

} // namespace
} // namespace Kelvo6
