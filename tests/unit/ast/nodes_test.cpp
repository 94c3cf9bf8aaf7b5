// Ownership of syntax-tree nodes and declaration records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ast/ast.hpp"

namespace Kelvo6 {
namespace {

// A leaf that counts its live instances, to see that every node is released exactly once.
int liveLeaves = 0;

// Goes wherever the tree takes an expression. The count rises in the constructor and falls in the
// destructor, so a leaked node leaves it above zero and a node released twice would push it below.
class CountedLeaf : public Expr {
public:
    CountedLeaf() { ++liveLeaves; }
    ~CountedLeaf() override { --liveLeaves; }
};

// The statement counterpart of CountedLeaf. It shares the same counter, so the totals checked
// below add expressions and statements together.
class CountedStmt : public Stmt {
public:
    CountedStmt() { ++liveLeaves; }
    ~CountedStmt() override { --liveLeaves; }
};

TEST(Nodes, ConstructorsTakeOwnership) {
    ExprPtr left = std::make_unique<IdentifierExpr>("a");
    ExprPtr right = std::make_unique<LiteralExpr>(Value(1));
    // The address is noted before the move, because left is null afterwards. Finding the same
    // address in sum.left shows that the node itself was handed over and not copied.
    Expr* leftRaw = left.get();
    BinaryExpr sum(std::move(left), "+", std::move(right));
    EXPECT_EQ(left, nullptr);
    EXPECT_EQ(right, nullptr);
    EXPECT_EQ(sum.left.get(), leftRaw);
    EXPECT_EQ(sum.op, "+");
}

TEST(Nodes, CallByNameOrByCallee) {
    CallExpr byName("run");
    EXPECT_EQ(byName.name, "run");
    EXPECT_EQ(byName.callee, nullptr);
    EXPECT_TRUE(byName.args.empty());

    // With a callee the name stays empty, and with a name the callee stays null, so a reader of
    // the node can tell the two forms apart by which one is set.
    CallExpr byCallee(std::make_unique<BinaryExpr>(std::make_unique<IdentifierExpr>("obj"), ".",
                                                   std::make_unique<IdentifierExpr>("m")));
    EXPECT_TRUE(byCallee.name.empty());
    EXPECT_NE(byCallee.callee, nullptr);
}

TEST(Nodes, OptionalChildrenStartNull) {
    RangeExpr range(std::make_unique<LiteralExpr>(Value(1)),
                    std::make_unique<LiteralExpr>(Value(9)));
    EXPECT_EQ(range.step, nullptr);
    EXPECT_TRUE(range.filterName.empty());
    ListComprehensionExpr comprehension(std::make_unique<IdentifierExpr>("x"), "x",
                                        std::make_unique<IdentifierExpr>("xs"));
    EXPECT_EQ(comprehension.condition, nullptr);
    // A return without a value is a node with a null value, so code that walks the tree has to
    // test it before following it.
    ReturnStmt bare(nullptr);
    EXPECT_EQ(bare.value, nullptr);
    IfStmt ifStmt;
    EXPECT_EQ(ifStmt.condition, nullptr);
    EXPECT_TRUE(ifStmt.thenBranch.empty() && ifStmt.elseBranch.empty());
}

TEST(Nodes, DestroyingATreeReleasesEveryNodeOnce) {
    // The counter is shared by the tests of this process, so each test that counts starts it from
    // zero.
    liveLeaves = 0;
    {
        auto block = std::make_unique<BlockStmt>();
        std::vector<WhenCase> cases;
        // A case owns its result and can only be moved. The vector is therefore filled by
        // push_back, since an initializer list would have to copy its elements.
        cases.push_back(WhenCase{"int", std::make_unique<CountedLeaf>()});
        cases.push_back(WhenCase{"else", std::make_unique<CountedLeaf>()});
        block->statements.push_back(
            std::make_unique<WhenStmt>(std::make_unique<CountedLeaf>(), std::move(cases)));
        // Builds a chain nested to the left: one leaf to start with and one more on the right of
        // each of the 1000 sums, which makes 1001 leaves.
        ExprPtr chain = std::make_unique<CountedLeaf>();
        for (int i = 0; i < 1000; ++i) {
            chain = std::make_unique<BinaryExpr>(std::move(chain), "+",
                                                 std::make_unique<CountedLeaf>());
        }
        block->statements.push_back(std::make_unique<ExprStmt>(std::move(chain)));
        block->statements.push_back(std::make_unique<DeferStmt>(std::make_unique<CountedStmt>()));
        // Three leaves belong to the when statement (its target and two case results), 1001 to the
        // chain and one counted statement to the defer.
        EXPECT_EQ(liveLeaves, 3 + 1001 + 1);
    }
    // The block was the sole owner of the whole tree, so leaving the scope must have released the
    // nodes at every depth.
    EXPECT_EQ(liveLeaves, 0);
}

TEST(Records, DefaultEmptyAndMoveOnly) {
    AST ast;
    EXPECT_EQ(ast.kelvo, nullptr);
    EXPECT_EQ(ast.script, nullptr);
    EXPECT_TRUE(ast.imports.empty() && ast.usings.empty() && ast.classes.empty() &&
                ast.typeNames.empty() && ast.ables.empty() && ast.globals.empty());
    EXPECT_FALSE(ClassMethod().isConstructor);

    // These are checked while compiling: a record that becomes copyable, or stops being movable,
    // breaks the build of this test rather than failing at run time.
    static_assert(!std::is_copy_constructible<Property>::value, "Property owns its value");
    static_assert(std::is_move_constructible<Property>::value, "Property moves into its list");
    static_assert(std::is_move_constructible<AbleDef>::value, "AbleDef moves into the AST");
    static_assert(std::is_copy_constructible<ClassField>::value, "ClassField is plain text");
}

TEST(Records, DestroyingTheAstReleasesTheWholeTree) {
    liveLeaves = 0;
    {
        AST ast;
        ast.kelvo = std::make_unique<Kelvo>();
        ast.kelvo->properties.push_back(Property{"title", std::make_unique<CountedLeaf>()});
        auto component = std::make_unique<Component>();
        // Indexing by an event name not seen before creates its empty statement list, so there is
        // no separate step to register the event.
        component->events["click"].push_back(std::make_unique<CountedStmt>());
        ast.kelvo->components.push_back(std::move(component));
        ast.kelvo->script = std::make_unique<Script>();
        auto handler = std::make_unique<EventHandler>();
        handler->body.push_back(std::make_unique<CountedStmt>());
        ast.kelvo->script->handlers.push_back(std::move(handler));
        ast.globals.push_back(
            std::make_unique<VarDeclStmt>("int", "n", std::make_unique<CountedLeaf>()));
        // The four are the property's value, the statement of the click event, the statement in
        // the handler's body and the initial value of the global.
        EXPECT_EQ(liveLeaves, 4);
    }
    EXPECT_EQ(liveLeaves, 0);
}

// nodeAs answers as dynamic_cast does for every kind, also from another translation unit's
// objects (the nodes below are made here, the tests of the walks use them from the library).
TEST(NodeTypeTest, NodeAsAgreesWithDynamicCast) {
    std::vector<ExprPtr> exprs;
    exprs.push_back(std::make_unique<LiteralExpr>(Value(1)));
    exprs.push_back(std::make_unique<IdentifierExpr>("x"));
    exprs.push_back(std::make_unique<BinaryExpr>(std::make_unique<IdentifierExpr>("a"), "+",
                                                 std::make_unique<IdentifierExpr>("b")));
    exprs.push_back(std::make_unique<ArrayExpr>(ExprList()));
    // Each node is asked for all four kinds in the list, so every cast is seen to match once and
    // to miss three times. CallExpr matches none of them.
    for (const ExprPtr& e : exprs) {
        const Expr* p = e.get();
        EXPECT_EQ(nodeAs<LiteralExpr>(p), dynamic_cast<const LiteralExpr*>(p));
        EXPECT_EQ(nodeAs<IdentifierExpr>(p), dynamic_cast<const IdentifierExpr*>(p));
        EXPECT_EQ(nodeAs<BinaryExpr>(p), dynamic_cast<const BinaryExpr*>(p));
        EXPECT_EQ(nodeAs<ArrayExpr>(p), dynamic_cast<const ArrayExpr*>(p));
        EXPECT_EQ(nodeAs<CallExpr>(p), nullptr);
    }
    // Agreement alone would also hold if both casts gave null, so this pins down one real match.
    EXPECT_NE(nodeAs<BinaryExpr>(exprs[2].get()), nullptr);
    // A pointer to a mutable node must work as well as the const pointers used in the loop.
    Expr* mutableNode = exprs[1].get();
    EXPECT_EQ(nodeAs<IdentifierExpr>(mutableNode), exprs[1].get());
    // A null node gives null instead of being read, so an optional child can be passed in without
    // a test before it.
    const Expr* none = nullptr;
    EXPECT_EQ(nodeAs<LiteralExpr>(none), nullptr);
    const StmtPtr block = std::make_unique<BlockStmt>();
    EXPECT_EQ(nodeAs<BlockStmt>(block.get()), block.get());
    EXPECT_EQ(nodeAs<ReturnStmt>(block.get()), nullptr);
}

// A literal reads as the Value it was made from did, through the same accessor names.
TEST(LiteralValueTest, ReadsAsItsValue) {
    // The text with an inner zero byte is built with its length of 3, since a plain literal would
    // end after the first letter. The list at the end is a value that no literal kind can hold.
    const Value values[] = {Value(),          Value(42),         Value(-7),
                            Value(2.5),       Value(true),       Value(false),
                            Value("text"),    Value(""),         Value(std::string("a\0b", 3)),
                            Value("color", "#ff0000"),           Value(std::vector<Value>{Value(1)})};
    for (const Value& v : values) {
        SCOPED_TRACE(v.typeName + " " + v.toString());
        const LiteralValue lit = LiteralValue::of(v);
        // Whatever is not an int, float, bool, string or color reads as null, which is what the
        // list must turn into.
        EXPECT_EQ(lit.isNull(), !(v.isInt() || v.isFloat() || v.isBool() || v.isString() || v.isColor()));
        EXPECT_EQ(lit.isInt(), v.isInt());
        EXPECT_EQ(lit.isFloat(), v.isFloat());
        EXPECT_EQ(lit.isBool(), v.isBool());
        EXPECT_EQ(lit.isString(), v.isString());
        EXPECT_EQ(lit.isColor(), v.isColor());
        // The accessors are compared for every value, not just for those of the matching kind, so
        // what asInt gives for 2.5 or for a text must agree too.
        EXPECT_EQ(lit.asInt(), v.asInt());
        EXPECT_EQ(lit.asFloat(), v.asFloat());
        EXPECT_EQ(lit.asBool(), v.asBool());
        EXPECT_EQ(lit.asString(), v.asString());
    }
}

TEST(LiteralValueTest, TextOutlivesItsSourceAndMovesOut) {
    LiteralValue moved;
    {
        std::string source = "a text longer than the short string room";
        // At 40 characters the text exceeds the inline buffer of the common std::string
        // implementations, so it lives in memory that source frees when it goes.
        LiteralValue lit = LiteralValue::ofText(LiteralValue::Kind::String, source);
        // Overwrites the source with as many question marks. A literal that merely pointed into
        // source would now show them.
        source.assign(source.size(), '?');
        moved = std::move(lit);
        // After the move the old literal is null with an empty text, so just one of the two still
        // holds the characters.
        EXPECT_TRUE(lit.isNull());
        EXPECT_EQ(lit.text(), "");
    }
    // Both source and lit are gone by now, so the text must rest on storage that came along with
    // the move.
    EXPECT_EQ(moved.text(), "a text longer than the short string room");
}

TEST(OperatorTextTest, SameTextSameOperator) {
    const char* texts[] = {"=", ".", "+", "-", "==", "&&", "!", "and", "<=>", ""};
    // The list mixes one, two and three character operators, a word and the empty text, all of
    // which must come back unchanged.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const OperatorText op(text);
        EXPECT_EQ(op.text(), text);
        EXPECT_TRUE(op == OperatorText(std::string(text)));
        // Comparison has to work with a plain text on either side and with a std::string, not just
        // between two operators.
        EXPECT_TRUE(op == text && text == op && op == std::string(text));
        EXPECT_FALSE(op != text);
        // The question mark is not in the list above, so it must differ from each entry, the empty
        // one included.
        EXPECT_TRUE(op != "?" && op != OperatorText("?"));
    }
}

} // namespace
} // namespace Kelvo6
