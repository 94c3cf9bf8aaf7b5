// Class helpers written into the header.
#include "gen_builders.hpp"

#include <stdexcept>

namespace Kelvo6 {
namespace {

using namespace gen;

using GenClasses = GenFixture;

// Checks how class definitions become free functions in the header, named class, two underscores,
// method, with the object passed as a leading _this reference. The tests build class trees, run
// generateAllClasses and compare the header text exactly, then look at the class table the same
// run leaves behind. That table also decides how a method call on a typed name is written, so the
// last test generates the classes first and the call afterwards.
std::unique_ptr<ClassMethod> method(const std::string& name, const std::string& returnType,
                                    std::vector<std::pair<std::string, std::string>> params,
                                    StmtList body = {}, bool ctor = false) {
    auto m = std::make_unique<ClassMethod>();
    m->name = name;
    m->returnType = returnType;
    m->params = std::move(params);
    m->body = std::move(body);
    m->isConstructor = ctor;
    return m;
}

// The fields are declared y before x so that the x, y order in the expected text shows sorting by
// name rather than declaration order. The parameters of label try out the type words: both
// spellings of string become std::string, bool and double stay as they are, and value, a class
// name and an empty type all become Value.
std::unique_ptr<ClassDef> pointClass() {
    auto c = std::make_unique<ClassDef>();
    c->name = "Point";
    c->fields.push_back({"int", "y"});
    c->fields.push_back({"int", "x"});
    // The parameter x deliberately shares its name with a field, which would clash with a local
    // reference of that name.
    c->methods.push_back(method("Point", "", {{"int", "x"}}, {}, true));
    c->methods.push_back(
        method("move", "value", {{"int", "dx"}}, stmts(std::make_unique<ReturnStmt>(ident("x")))));
    c->methods.push_back(method("reset", "", {}));
    c->methods.push_back(method("label", "string",
                                {{"String", "a"},
                                 {"value", "b"},
                                 {"Point", "c"},
                                 {"bool", "d"},
                                 {"double", "e"},
                                 {"string", "f"},
                                 {"", "g"}}));
    return c;
}

TEST_F(GenClasses, HelpersPerMethodWithFieldBindings) {
    AST ast;
    ast.classes.push_back(pointClass());
    gen.nameTypes = &gen.componentTypes;
    gen.generateAllClasses(ast);
    EXPECT_EQ("// ===== Class helpers generated =====\n"
              "void Point__Point(Value& _this, long long x) {\n"
              "kelvo_call_record kelvo_record(\"Point\");\n"
              "auto& y = _this.slotIn(Point__class, 1, \"y\");\n"
              "_this.slotIn(Point__class, 0, \"x\") = x;\n"
              "}\n\n"
              "Value Point__move(Value& _this, long long dx) {\n"
              "kelvo_call_record kelvo_record(\"Point.move\");\n"
              "auto& x = _this.slotIn(Point__class, 0, \"x\");\n"
              "auto& y = _this.slotIn(Point__class, 1, \"y\");\n"
              "return x;\n"
              "}\n\n"
              "void Point__reset(Value& _this) {\n"
              "kelvo_call_record kelvo_record(\"Point.reset\");\n"
              "auto& x = _this.slotIn(Point__class, 0, \"x\");\n"
              "auto& y = _this.slotIn(Point__class, 1, \"y\");\n"
              "}\n\n"
              "Value Point__label(Value& _this, std::string a, Value b, Value c, bool d, double e, "
              "std::string f, Value g) {\n"
              "kelvo_call_record kelvo_record(\"Point.label\");\n"
              "auto& x = _this.slotIn(Point__class, 0, \"x\");\n"
              "auto& y = _this.slotIn(Point__class, 1, \"y\");\n"
              "return {};\n"
              "}\n\n",
              headerOut.str());
    EXPECT_EQ("", mainOut.str());

    ASSERT_NE(nullptr, gen.classInfos.find("Point"));
    const ClassInfo& info = *gen.classInfos.find("Point");
    EXPECT_EQ((std::vector<std::string_view>{"x", "y"}),
              std::vector<std::string_view>(info.fields.begin(), info.fields.end()));
    ASSERT_EQ(4u, info.methods.size());
    EXPECT_TRUE(info.methods.at("Point").isConstructor);
    EXPECT_EQ("value", info.methods.at("move").returnType);
    using Params = std::vector<std::pair<std::string, std::string>>;
    const ParamList params = info.methods.at("move").params;
    EXPECT_EQ((Params{{"int", "dx"}}), Params(params.begin(), params.end()));
}

TEST_F(GenClasses, NoClassesStillWriteTheSectionLine) {
    AST ast;
    gen.generateAllClasses(ast);
    EXPECT_EQ("// ===== Class helpers generated =====\n", headerOut.str());
}

TEST_F(GenClasses, LaterClassOfSameNameWinsAndMissingMethodRaisesMapAt) {
    AST ast;
    auto first = std::make_unique<ClassDef>();
    first->name = "A";
    first->fields.push_back({"int", "old"});
    first->methods.push_back(method("m", "", {}));
    auto second = std::make_unique<ClassDef>();
    second->name = "A";
    second->fields.push_back({"int", "fresh"});
    second->methods.push_back(method("m", "int", {}));
    ast.classes.push_back(std::move(first));
    ast.classes.push_back(std::move(second));
    gen.generateAllClasses(ast);
    // Both helpers bind the later class's fields.
    EXPECT_EQ("// ===== Class helpers generated =====\n"
              "void A__m(Value& _this) {\n"
              "kelvo_call_record kelvo_record(\"A.m\");\n"
              "auto& fresh = _this.slotIn(A__class, 0, \"fresh\");\n"
              "}\n\n"
              "Value A__m(Value& _this) {\n"
              "kelvo_call_record kelvo_record(\"A.m\");\n"
              "auto& fresh = _this.slotIn(A__class, 0, \"fresh\");\n"
              "return {};\n"
              "}\n\n",
              headerOut.str());

    ast.classes[0]->methods.push_back(method("gone", "", {}));
    try {
        gen.generateAllClasses(ast);
        FAIL() << "no error raised";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("map::at", e.what());
    }
}

TEST_F(GenClasses, MethodCallsResolveThroughTheRebuiltTable) {
    AST ast;
    ast.classes.push_back(pointClass());
    gen.classTable = &gen.classInfos;
    gen.nameTypes = &gen.componentTypes;
    gen.generateAllClasses(ast);
    // nameTypes points at this same map, so an entry added after the pointer was set is still
    // seen. It leads from p to Point, and classInfos leads from Point to move.
    gen.componentTypes["p"] = "Point";
    // A method call is a call whose callee is a "." expression. The left side ends up as the first
    // argument, ahead of the 2.
    auto callee = std::make_unique<BinaryExpr>(ident("p"), ".", ident("move"));
    auto c = std::make_unique<CallExpr>(std::move(callee));
    c->args.push_back(num(2));
    gen.generateExpr(c.get());
    EXPECT_EQ("Point__move(p, 2)", mainOut.str());
}

} // namespace
} // namespace Kelvo6
