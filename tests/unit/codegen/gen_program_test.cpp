// Program-wide pieces of the header: prototypes, the control handles of script functions,
// the control property helpers, calls collected from methods, and the check of component
// names.
#include "codegen/runtime/prelude.hpp"
#include "gen_builders.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

#include <stdexcept>

namespace Kelvo6 {
namespace {

using namespace gen;

// Runs a source through lexer, parser and generator and returns the header, the part these tests
// look at. A test may call generateHeader() repeatedly, as the one for the property helpers does,
// and each result is judged by itself.
struct GenProgram : GenFixture {
    // Generates the program of `source` and returns import.hpp.
    std::string generateHeader(const std::string& source) {
        tokens = Lexer(source).tokenize();
        Parser parser(tokens);
        ast = parser.parse();
        gen.generate(*ast, "m", "i", false, false);
        return headerOut.str();
    }
    TokenList tokens;
    std::unique_ptr<AST> ast;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Marks where the class helpers begin. The tests use it as a fixed point to show what stands
// directly before it.
const char* CLASS_HELPERS = "// ===== Class helpers generated =====\n";
// Just the beginning of the comment line that opens the property helpers, enough to find the
// block.
const char* PROPERTY_HELPERS_START = "// Control properties:";

TEST_F(GenProgram, PrototypesComeRightBeforeTheClassHelpersWithoutGlobals) {
    const std::string header = generateHeader("class P {\n"
                                              "    int x;\n"
                                              "    P(x) { }\n"
                                              "    value move(int dx) { return x; }\n"
                                              "    void show(string label, value other) { }\n"
                                              "}\n"
                                              "app.script {\n"
                                              "    first() { return later(1); }\n"
                                              "    int later(int n, double f, bool b) {\n"
                                              "        return n;\n"
                                              "    }\n"
                                              "    string none() { return \"\"; }\n"
                                              "}\n");
    EXPECT_TRUE(contains(header, "Value first();\n"
                                 "long long later(long long n, double f, bool b);\n"
                                 "std::string none();\n"
                                 "void P__P(Value& _this, Value x);\n"
                                 "Value P__move(Value& _this, long long dx);\n"
                                 "void P__show(Value& _this, std::string label, Value other);\n"
                                 "\n"
                                 "static const ClassRecord* const P__class = "
                                 "ClassRecord::define(\"P\", {{\"x\", 0}});\n"
                                 "\n" +
                                     std::string(CLASS_HELPERS)))
        << header;
}

TEST_F(GenProgram, PrototypesComeBeforeTheGlobalsSoInitialisersMayCallFunctions) {
    const std::string header = generateHeader("value base = triple(7);\n"
                                              "app.script {\n"
                                              "    triple(x) { return x * 3; }\n"
                                              "}\n");
    const size_t prototype = header.find("Value triple(Value x);\n\n"
                                           "static const bool kelvo_globals_start = kelvo_initializing = true;\n"
                                           "static const int kelvo_global_line_0 = kelvo_line = 1;\n"
                                           "Value base = ");
    ASSERT_NE(std::string::npos, prototype) << header;
    EXPECT_LT(prototype, header.find(CLASS_HELPERS));
}

TEST_F(GenProgram, GlobalInitialisersWithLambdasAreWrappedForNamespaceScope) {
    const std::string header = generateHeader("class P { int x; }\n"
                                              "value p = P { x = 1 };\n"
                                              "value n = 2;\n");
    EXPECT_TRUE(contains(header, "Value p = \n"
                                 "[]() { return ([&]() -> Value { Value _o = "
                                 "Value::makeObject(P__class); _o.slot(0) = 1; return _o; })(); }();\n"
                                 "Value n = \n"
                                 "2;\n"
                                 "static const bool kelvo_globals_done = kelvo_initializing = false;\n" +
                                     std::string(CLASS_HELPERS)))
        << header;
}

TEST_F(GenProgram, WindowScriptFunctionsFollowTheGlobalOnesInThePrototypes) {
    const std::string header = generateHeader("app.script { a() { } }\n"
                                              "kelvo W { }\n"
                                              "W.script { b() { } }\n");
    EXPECT_TRUE(contains(header, "Value a();\nValue b();\n\n" + std::string(CLASS_HELPERS)))
        << header;
}

TEST_F(GenProgram, CallsInMethodBodiesSelectIncludesAndHelpers) {
    const std::string header = generateHeader("class G {\n"
                                              "    void hello() { print(\"hi\"); }\n"
                                              "    void warn() { alert(\"careful\"); }\n"
                                              "}\n");
    EXPECT_TRUE(contains(header, "#include <commctrl.h>\n#include <iostream>\n\n"));
    EXPECT_TRUE(contains(header, utf8ToAcpText() + errorReportText() + utf8ToWideText() + "\n" + streamOperatorText()));
}

TEST_F(GenProgram, FunctionsThatNameControlsSeeThemLikeHandlers) {
    const std::string header = generateHeader("kelvo W {\n"
                                              "    text total { }\n"
                                              "    menu bar { items = {\"File\"}; }\n"
                                              "    button ok { }\n"
                                              "    entry name { }\n"
                                              "    checkbox agree { }\n"
                                              "}\n"
                                              "W.script {\n"
                                              "    update(name) {\n"
                                              "        value agree = 1;\n"
                                              "        ok.text;\n"
                                              "        x.total;\n"
                                              "        bar;\n"
                                              "        print(total.text + name + agree);\n"
                                              "    }\n"
                                              "    plain() { return 1; }\n"
                                              "}\n");
    // The handles are declared once, before the prototypes, in declaration order.
    EXPECT_TRUE(contains(header, "extern HWND h_total;\n"
                                 "extern HWND h_ok;\n"
                                 "Value update(Value name);\n"))
        << header;
    // A parameter or a local of the control's name hides it; a member name or a menu does
    // not count.
    EXPECT_TRUE(contains(header, "Value update(Value name) {\n"
                                 "    kelvo_call_record kelvo_record(\"update\");\n"
                                 "    Value total = Value::makeHandle((void*)h_total);\n"
                                 "    Value ok = Value::makeHandle((void*)h_ok);\n"
                                 "    kelvo_line = 10;\n"
                                 "    Value agree = "))
        << header;
    EXPECT_FALSE(contains(header, "h_name"));
    EXPECT_FALSE(contains(header, "h_agree"));
    EXPECT_FALSE(contains(header, "h_bar"));
    EXPECT_TRUE(contains(header, "Value plain() {\n"
                                 "    kelvo_call_record kelvo_record(\"plain\");\n"
                                 "    kelvo_line = 16;\n"
                                 "    return 1;\n}\n"));
}

// In total() the name is that of a called function, not of the control, so neither the extern
// declaration nor the handle may appear.
TEST_F(GenProgram, FunctionsWithoutControlsDeclareNoHandles) {
    const std::string header = generateHeader("kelvo W { text total { } }\n"
                                              "W.script { f() { total(); } }\n");
    EXPECT_FALSE(contains(header, "extern HWND"));
    EXPECT_FALSE(contains(header, "makeHandle((void*)h_total)"));
}

TEST_F(GenProgram, PropertyHelpersOnlyForProgramsThatUseControlProperties) {
    struct Case {
        const char* source;
        bool helpers;
    };
    const Case cases[] = {
        {"kelvo W { text lbl { } button b { on click { lbl.text = \"x\"; } } }", true},
        {"kelvo W { checkbox agree { } }\nW.script { f() { return agree.checked; } }", true},
        {"kelvo W { slider s { on scroll { print(s.value); } } }", true},
        {"kelvo W { progress p { } }\nW.script { on p.click { p.value = 5; } }", true},
        {"app.script { f() { checkbox c = 1; c.checked = true; } }", true},
        {"checkbox g;\nclass C { void m() { g.checked = true; } }", true},
        {"slider s;\nvalue v = s.value;", true},
        // Reading the text stays as it is; other names and members are not controls.
        {"kelvo W { entry e { on change { print(e.text); } } }", false},
        {"kelvo W { entry e { } }\nW.script { f(x) { x.value = 1; x.text = 2; } }", false},
        {"kelvo W { }\nW.script { f() { value v = 1; v.checked = true; } }", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string header = generateHeader(c.source);
        const size_t at = header.find(PROPERTY_HELPERS_START);
        if (!c.helpers) {
            EXPECT_EQ(std::string::npos, at);
            continue;
        }
        // Right after the conversion helpers, followed by the blank line that ends them.
        ASSERT_NE(std::string::npos, at);
        const std::string before = utf8ToAcpText() + errorReportText();
        ASSERT_GE(at, before.size());
        EXPECT_EQ(before, header.substr(at - before.size(), before.size()));
        for (const char* signature :
             {"inline void kelvo_set_control_text(const Value& control, const Value& text) {",
              "inline Value kelvo_get_checked(const Value& control) {",
              "inline void kelvo_set_checked(const Value& control, const Value& on) {",
              "inline Value kelvo_get_slider_pos(const Value& control) {",
              "inline void kelvo_set_slider_pos(const Value& control, const Value& pos) {",
              "inline Value kelvo_get_progress_pos(const Value& control) {",
              "inline void kelvo_set_progress_pos(const Value& control, const Value& pos) {"})
            EXPECT_TRUE(contains(header.substr(at), signature)) << signature;
        const size_t end = header.find("}\n\n", header.find("kelvo_set_progress_pos", at));
        EXPECT_NE(std::string::npos, end);
    }
}

TEST_F(GenProgram, MethodsReturnTheirDeclaredScalarType) {
    const std::string header = generateHeader("class C {\n"
                                              "    int n;\n"
                                              "    int get() { return n; }\n"
                                              "    value any() { return n; }\n"
                                              "}\n");
    EXPECT_TRUE(contains(header, "Value C__get(Value& _this) {\n"
                                 "kelvo_call_record kelvo_record(\"C.get\");\n"
                                 "auto& n = _this.slotIn(C__class, 0, \"n\");\n"
                                 "kelvo_line = 3;\n"
                                 "return Value(n).asLong();\n"
                                 "}\n"))
        << header;
    EXPECT_TRUE(contains(header, "Value C__any(Value& _this) {\n"
                                 "kelvo_call_record kelvo_record(\"C.any\");\n"
                                 "auto& n = _this.slotIn(C__class, 0, \"n\");\n"
                                 "kelvo_line = 4;\n"
                                 "return n;\n"
                                 "}\n"));
}

// The names clash between different kinds of component, a button and a menu, with another
// component between them. The kind makes no difference to the check.
TEST_F(GenProgram, TwoComponentsOfOneNameEndGeneration) {
    try {
        generateHeader("kelvo W { button ok { } text other { } menu ok { } }");
        // Reached when generation accepts the program, which would otherwise look like success.
        FAIL() << "no error raised";
    } catch (const std::runtime_error& e) {
        // The message must contain the name in quotes; the rest of its wording is left open.
        EXPECT_TRUE(contains(e.what(), "'ok'")) << e.what();
    }
}

} // namespace
} // namespace Kelvo6
