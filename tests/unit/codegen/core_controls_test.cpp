// Translation inside window code: control properties that act on the control, calls of
// functions that a control of the same name hides, return statements inside handlers, and
// the returns and parameters of the bodies that handlers are not.
#include "core_test_support.hpp"

#include <functional>

namespace Kelvo6 {
namespace {

using namespace build;

// Adds a table of names and their type words to the base fixture. The tests also use ok as a
// button, a name that is not entered here and so comes from the base.
class CoreControlsTest : public CoreTest {
protected:
    // The names must be filled in before attachViews is called. Tests that add names of their own
    // call it again before they translate anything.
    CoreControlsTest() {
        names["lbl"] = "text";
        names["agree"] = "checkbox";
        names["opt"] = "radio";
        names["sld"] = "slider";
        names["bar"] = "progress";
        names["ed"] = "entry";
        // These two are deliberately no controls: plain is an ordinary value variable, and aliased
        // has a type word that only leads to slider through the alias table.
        names["plain"] = "value";
        names["aliased"] = "Knob";
        aliases["Knob"] = "slider";
        attachViews();
    }
};

// The tree is built by a function because expression pointers can only be moved, while a vector
// filled from a braced list copies its elements. Each tree therefore exists only while its own
// case runs.
struct TextCase {
    const char* what;
    std::function<ExprPtr()> make;
    std::string expected;
};

// A property on the left of an assignment becomes the setter call that replaces the whole
// assignment, and the same property anywhere else becomes the getter. Cases such as the toggle
// hold both at once, so the two sides must be told apart.
TEST_F(CoreControlsTest, PropertiesOfControlsBecomeHelperCalls) {
    const std::vector<TextCase> cases = {
        {"assign text", [] { return bin(mem(id("lbl"), "text"), "=", str("changed")); },
         "kelvo_set_control_text(lbl, std::string(\"changed\"))"},
        {"assign text of any control", [] { return bin(mem(id("ok"), "text"), "=", id("v")); },
         "kelvo_set_control_text(ok, v)"},
        {"assign computed text",
         [] { return bin(mem(id("lbl"), "text"), "=", bin(str("n: "), "+", id("n"))); },
         "kelvo_set_control_text(lbl, (std::string(\"n: \") + n))"},
        {"read check box", [] { return mem(id("agree"), "checked"); }, "kelvo_get_checked(agree)"},
        {"read radio button", [] { return mem(id("opt"), "checked"); }, "kelvo_get_checked(opt)"},
        {"assign check state", [] { return bin(mem(id("agree"), "checked"), "=", id("on")); },
         "kelvo_set_checked(agree, on)"},
        {"toggle",
         [] { return bin(mem(id("opt"), "checked"), "=", un("!", mem(id("opt"), "checked"))); },
         "kelvo_set_checked(opt, !(kelvo_get_checked(opt)))"},
        {"read slider", [] { return mem(id("sld"), "value"); }, "kelvo_get_slider_pos(sld)"},
        {"read progress bar", [] { return mem(id("bar"), "value"); },
         "kelvo_get_progress_pos(bar)"},
        {"slider follows itself",
         [] {
             return bin(mem(id("sld"), "value"), "=", bin(mem(id("sld"), "value"), "+", num(10)));
         },
         "kelvo_set_slider_pos(sld, (kelvo_get_slider_pos(sld) + 10))"},
        {"progress follows slider",
         [] { return bin(mem(id("bar"), "value"), "=", mem(id("sld"), "value")); },
         "kelvo_set_progress_pos(bar, kelvo_get_slider_pos(sld))"},
        {"position as a subscript", [] { return index(id("xs"), mem(id("sld"), "value")); },
         "xs.at(kelvo_get_slider_pos(sld))"},
        {"member of a position", [] { return mem(mem(id("sld"), "value"), "x"); },
         "kelvo_get_slider_pos(sld).get(\"x\")"},
        {"position in a comparison chain",
         [] { return bin(bin(mem(id("sld"), "value"), "*", num(2)), ">", num(5)); },
         "((kelvo_get_slider_pos(sld) * 2) > 5)"},
    };
    // The case's description is printed on failure, since all cases share this one check.
    for (const auto& c : cases) {
        ExprPtr e = c.make();
        EXPECT_EQ(exprText(e.get()), c.expected) << c.what;
    }
}

// The counterpart of the previous test: without a matching control property, a read becomes
// .get("name") and an assignment target becomes ["name"]. Reading the text of lbl stays a plain
// access too, although assigning it calls a helper.
TEST_F(CoreControlsTest, OtherMembersStayMemberAccesses) {
    const std::vector<TextCase> cases = {
        {"read text", [] { return mem(id("lbl"), "text"); }, "lbl.get(\"text\")"},
        {"text of an object", [] { return bin(mem(id("p"), "text"), "=", str("a")); },
         "(p[\"text\"] = std::string(\"a\"))"},
        {"text of a value variable", [] { return bin(mem(id("plain"), "text"), "=", num(1)); },
         "(plain[\"text\"] = 1)"},
        {"unknown name", [] { return mem(id("w"), "checked"); }, "w.get(\"checked\")"},
        // The type word is taken as written, like the choice of the runtime helpers.
        {"aliased control type", [] { return mem(id("aliased"), "value"); }, "aliased.get(\"value\")"},
        {"property of a member", [] { return bin(mem(mem(id("w"), "lbl"), "text"), "=", num(1)); },
         "(w[\"lbl\"][\"text\"] = 1)"},
    };
    for (const auto& c : cases) {
        ExprPtr e = c.make();
        EXPECT_EQ(exprText(e.get()), c.expected) << c.what;
    }
}

// The first argument depends on the kind of owner. Controls are passed as variables, the window is
// not passed at all, and a timer is passed as its name in quotes, as in
// kelvo_timer_start("clock").
TEST_F(CoreControlsTest, MembersOfControlsWindowAndTimersBecomeHelperCalls) {
    names["todo"] = "listbox";
    names["pick"] = "combobox";
    names["pad"] = "canvas";
    names["Main"] = "window";
    names["clock"] = "timer";
    const std::vector<TextCase> cases = {
        {"disable", [] { return bin(mem(id("ok"), "enabled"), "=", lit(Value(false))); },
         "kelvo_set_enabled(ok, false)"},
        {"read visibility", [] { return mem(id("lbl"), "visible"); }, "kelvo_get_visible(lbl)"},
        {"focus", [] { return callOn(mem(id("ed"), "focus")); }, "kelvo_focus(ed)"},
        {"add", [] { return callOn(mem(id("todo"), "add"), id("t")); }, "kelvo_list_add(todo, t)"},
        {"insert", [] { return callOn(mem(id("pick"), "insert"), num(0), str("a")); },
         "kelvo_list_insert(pick, 0, std::string(\"a\"))"},
        {"remove selected",
         [] { return callOn(mem(id("todo"), "remove"), mem(id("todo"), "selectedIndex")); },
         "kelvo_list_remove(todo, kelvo_get_selected_index(todo))"},
        {"clear", [] { return callOn(mem(id("todo"), "clear")); }, "kelvo_list_clear(todo)"},
        {"count", [] { return mem(id("todo"), "count"); }, "kelvo_list_count(todo)"},
        {"select", [] { return bin(mem(id("pick"), "selectedIndex"), "=", num(-1)); },
         "kelvo_set_selected_index(pick, -1)"},
        {"selected text", [] { return mem(id("pick"), "selectedText"); },
         "kelvo_get_selected_text(pick)"},
        {"items read and indexed", [] { return index(mem(id("todo"), "items"), num(0)); },
         "kelvo_get_items(todo).at(0)"},
        {"items replaced", [] { return bin(mem(id("todo"), "items"), "=", id("xs")); },
         "kelvo_set_items(todo, xs)"},
        {"read only", [] { return bin(mem(id("ed"), "readOnly"), "=", lit(Value(true))); },
         "kelvo_set_read_only(ed, true)"},
        {"redraw", [] { return callOn(mem(id("pad"), "redraw")); }, "kelvo_redraw(pad)"},
        {"window title", [] { return bin(mem(id("Main"), "title"), "=", str("Saved")); },
         "kelvo_window_set_title(std::string(\"Saved\"))"},
        {"window size", [] { return mem(id("Main"), "width"); }, "kelvo_window_width()"},
        {"window close", [] { return callOn(mem(id("Main"), "close")); }, "kelvo_window_close()"},
        {"timer interval", [] { return bin(mem(id("clock"), "interval"), "=", num(250)); },
         "kelvo_timer_set_interval(\"clock\", 250)"},
        {"timer enabled", [] { return bin(mem(id("clock"), "enabled"), "=", lit(Value(false))); },
         "kelvo_timer_set_enabled(\"clock\", false)"},
        {"timer start", [] { return callOn(mem(id("clock"), "start")); },
         "kelvo_timer_start(\"clock\")"},
        {"timer stop", [] { return callOn(mem(id("clock"), "stop")); }, "kelvo_timer_stop(\"clock\")"},
    };
    // The names added above are registered after the fixture's constructor has run, so the views
    // have to be attached again before the first translation.
    attachViews();
    for (const auto& c : cases) {
        ExprPtr e = c.make();
        EXPECT_EQ(exprText(e.get()), c.expected) << c.what;
    }
}

// Refusals name the type, the owner and the member. Misuse of an existing member has its own
// messages: reading a method explains how to call it, and assigning count says it can only be
// read, but calling count is reported as a missing method.
TEST_F(CoreControlsTest, MembersTheOwnerDoesNotHaveStopTheTranslation) {
    names["todo"] = "listbox";
    names["Main"] = "window";
    names["clock"] = "timer";
    attachViews();
    const std::vector<TextCase> cases = {
        {"checked of a button", [] { return mem(id("ok"), "checked"); },
         "the button 'ok' has no member 'checked'"},
        {"value of an entry", [] { return bin(mem(id("ed"), "value"), "=", num(1)); },
         "the entry 'ed' has no member 'value'"},
        {"other member of a slider", [] { return mem(id("sld"), "max"); },
         "the slider 'sld' has no member 'max'"},
        {"unknown method", [] { return callOn(mem(id("todo"), "push"), num(1)); },
         "the listbox 'todo' has no method 'push'"},
        {"property called", [] { return callOn(mem(id("todo"), "count")); },
         "the listbox 'todo' has no method 'count'"},
        {"method read", [] { return mem(id("todo"), "clear"); },
         "the listbox 'todo' member 'clear' is a method: call it as todo.clear()"},
        {"read-only member", [] { return bin(mem(id("todo"), "count"), "=", num(1)); },
         "the listbox 'todo' member 'count' can only be read"},
        {"argument count", [] { return callOn(mem(id("todo"), "add")); },
         "the listbox 'todo' method 'add' takes 1 argument, not 0"},
        {"window", [] { return mem(id("Main"), "colour"); },
         "the window 'Main' has no member 'colour'"},
        {"timer", [] { return callOn(mem(id("clock"), "pause")); },
         "the timer 'clock' has no method 'pause'"},
    };
    for (const auto& c : cases) {
        ExprPtr e = c.make();
        // Translation has to throw for every case. A case that returns normally is recorded as a
        // failure and the loop goes on, while an exception of another type leaves the loop and
        // fails the whole test.
        try {
            exprText(e.get());
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(c.expected, error.what()) << c.what;
        }
    }
}

// With no table, the very names that gave helper calls before are translated like ordinary
// variables. The call of sld also loses its leading ::, because nothing is known to hide the
// function.
TEST_F(CoreControlsTest, WithoutANameTableNothingIsAControl) {
    core.nameTypes = nullptr;
    auto assign = bin(mem(id("lbl"), "text"), "=", str("a"));
    EXPECT_EQ(exprText(assign.get()), "(lbl[\"text\"] = std::string(\"a\"))");
    auto read = mem(id("sld"), "value");
    EXPECT_EQ(exprText(read.get()), "sld.get(\"value\")");
    auto hidden = call("sld");
    EXPECT_EQ(exprText(hidden.get()), "sld()");
}

// Helper results are wrapped in Value and converted to the type of the place that receives them:
// asLong for the long long variable n, asBool for a bool declaration. In the other direction, n
// goes to the text helper without conversion.
TEST_F(CoreControlsTest, ControlPropertiesMeetTypedPlaces) {
    core.typedVariables["n"] = "long long";
    auto assign = bin(id("n"), "=", mem(id("sld"), "value"));
    EXPECT_EQ(exprText(assign.get()), "(n = Value(kelvo_get_slider_pos(sld)).asLong())");
    auto decl = varDecl("bool", "on", mem(id("agree"), "checked"));
    EXPECT_EQ(stmtText(decl.get()), "bool on = \nValue(kelvo_get_checked(agree)).asBool();\n");
    auto statement = exprStmt(bin(mem(id("lbl"), "text"), "=", id("n")));
    EXPECT_EQ(stmtText(statement.get()), "kelvo_set_control_text(lbl, n);\n");
}

// Inside window code a control is a C++ variable that hides a global function of the same name, so
// the call needs a leading :: to reach the function. Other variables, such as p and plain, get no
// prefix.
TEST_F(CoreControlsTest, CallsOfNamesThatAControlHidesNameTheGlobalFunction) {
    // The signature is stored under the bare name. The int parameter must still be found when the
    // call is written as ::sld, so v becomes Value(v).asLong().
    core.scriptSignatures["sld"] = {"", {"int"}};
    const std::vector<TextCase> cases = {
        {"component name", [] { return call("ok"); }, "::ok()"},
        {"with arguments", [] { return call("lbl", num(1), id("x")); }, "::lbl(1, x)"},
        {"arguments still converted", [] { return call("sld", id("v")); },
         "::sld(Value(v).asLong())"},
        {"ordinary function", [] { return call("helper", id("x")); }, "helper(x)"},
        {"class-typed variable", [] { return call("p"); }, "p()"},
        {"value variable", [] { return call("plain"); }, "plain()"},
        {"print stays", [] { return call("print", id("ok")); },
         "std::cout << Value(ok).toString() << std::endl"},
    };
    for (const auto& c : cases) {
        ExprPtr e = c.make();
        EXPECT_EQ(exprText(e.get()), c.expected) << c.what;
    }
}

// Builds an if without an else branch; the tests use it to place a return one level deeper.
StmtPtr ifStmt(ExprPtr condition, StmtList then) {
    auto s = std::make_unique<IfStmt>();
    s->condition = std::move(condition);
    s->thenBranch = std::move(then);
    return s;
}

// A handler has to return 0 to end its message. A returned value has nowhere to go, but its
// expression may have effects, so it is written as a statement of its own before the return 0.
TEST_F(CoreControlsTest, ReturnInsideAHandlerEndsTheMessage) {
    auto bare = ret();
    auto withValue = ret(call("f", num(1)));
    auto nested = ifStmt(id("c"), stmts(ret(id("x"))));
    {
        CodeGeneratorCore::BodyScope scope(core, std::string());
        // Set after the scope is opened, since opening one clears the flag, as the inner scope
        // below shows.
        core.inHandler = true;
        // Two levels give the eight spaces expected here, and the body of the nested if gets
        // twelve.
        indent = 2;
        EXPECT_EQ(stmtText(bare.get()), "        return 0;\n");
        EXPECT_EQ(stmtText(withValue.get()), "        f(1);\n        return 0;\n");
        EXPECT_EQ(stmtText(nested.get()),
                  "        if (c) {\n            x;\n            return 0;\n        }\n");
        {
            // A function body translated meanwhile is no handler.
            CodeGeneratorCore::BodyScope inner(core, "Value");
            // The same statement that became two lines in the handler is now an ordinary return
            // with its value.
            EXPECT_FALSE(core.inHandler);
            EXPECT_EQ(stmtText(withValue.get()), "        return f(1);\n");
        }
        // Closing the inner scope brings the flag back, so the rest of the handler is translated
        // as a handler again.
        EXPECT_TRUE(core.inHandler);
    }
    EXPECT_FALSE(core.inHandler);
    // The level was set by hand and is not reset with the scope, so it is cleared here before the
    // unindented text is compared.
    indent = 0;
    EXPECT_EQ(stmtText(bare.get()), "return;\n");
}

// A deferred statement becomes the body of a lambda, so a return in it leaves only that lambda. It
// must stay a plain return whatever surrounds it, both in a handler and in a function that returns
// a value.
TEST_F(CoreControlsTest, ReturnInsideADeferredStatementStaysAsWritten) {
    auto deferred = std::make_unique<DeferStmt>(ret());
    const std::string expected = "// defer: scheduled cleanup\n"
                                 "auto __dcleanup_0 = [&]() {\n"
                                 "    return;\n"
                                 "};\n"
                                 "auto __dguard_0 = std::shared_ptr<void>((void*)1, "
                                 "[__dcleanup_0](void*) { __dcleanup_0(); });\n"
                                 "(void)__dguard_0;\n";
    {
        CodeGeneratorCore::BodyScope scope(core, std::string());
        core.inHandler = true;
        EXPECT_EQ(stmtText(deferred.get()), expected);
        // After the deferred statement, returns end the message again.
        auto bare = ret();
        // The handler flag must survive the deferred statement; otherwise later returns in the
        // same handler would lose their 0.
        EXPECT_EQ(stmtText(bare.get()), "return 0;\n");
    }
    {
        // A bare return directly in this body would be written return {}; but a lambda cannot
        // deduce its return type from empty braces.
        CodeGeneratorCore::BodyScope scope(core, "Value");
        const std::string text = stmtText(deferred.get());
        // Only the lambda's body is searched for, so the check does not depend on the number used
        // in the generated names.
        EXPECT_NE(text.find("[&]() {\n    return;\n};"), std::string::npos) << text;
    }
}

// Empty braces give the zero value of whatever type the function returns, so one text serves
// Value, numbers, strings and bool. For void and for an empty return type, a value would not
// compile and the return stays bare.
TEST_F(CoreControlsTest, BareReturnInAFunctionThatReturnsSomethingReturnsTheZeroValue) {
    auto bare = ret();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Value", "return {};\n"}, {"long long", "return {};\n"}, {"std::string", "return {};\n"},
        {"bool", "return {};\n"},  {"void", "return;\n"},         {"", "return;\n"},
    };
    // A fresh scope per case sets the return type that the statement is translated against.
    for (const auto& c : cases) {
        CodeGeneratorCore::BodyScope scope(core, c.first);
        EXPECT_EQ(stmtText(bare.get()), c.second) << "return type '" << c.first << "'";
    }
}

// Parameter types decide the conversions in the body: an int parameter takes asLong, a String
// asString and a double asFloat. An expression already known to be an int, such as k + 1, is
// assigned without conversion.
TEST_F(CoreControlsTest, MethodParametersAreVariablesOfTheMethodBody) {
    core.typedVariables["tag"] = "long long"; // a typed global of the same name as a parameter
    const std::vector<std::pair<std::string, std::string>> params{
        {"int", "k"}, {"", "tag"}, {"String", "s"}, {"double", "d"}};
    CodeGeneratorCore::ClassMethodInfo method{"int", params, false};
    {
        CodeGeneratorCore::BodyScope scope(core, "int", "Point");
        // Called after the scope is opened, so that closing the scope also undoes what the
        // parameters changed in the table of typed variables.
        core.enterMethodParameters(method);
        const std::vector<TextCase> cases = {
            {"int parameter", [] { return bin(id("k"), "=", id("v")); }, "(k = Value(v).asLong())"},
            {"int parameter from int", [] { return bin(id("k"), "=", bin(id("k"), "+", num(1))); },
             "(k = (k + 1))"},
            {"untyped parameter hides the typed global",
             [] { return bin(id("tag"), "=", id("v")); }, "(tag = v)"},
            {"String parameter", [] { return bin(id("s"), "=", num(5)); },
             "(s = Value(5).asString())"},
            {"double parameter", [] { return bin(id("d"), "=", id("v")); },
             "(d = Value(v).asFloat())"},
        };
        for (const auto& c : cases) {
            ExprPtr e = c.make();
            EXPECT_EQ(exprText(e.get()), c.expected) << c.what;
        }
    }
    // After the scope, k is gone and the global tag has its long long type back, although the
    // untyped parameter hid it inside the method.
    EXPECT_EQ(core.typedVariables.count("k"), 0u);
    EXPECT_EQ(core.typedVariables.at("tag"), "long long");
}

} // namespace
} // namespace Kelvo6
