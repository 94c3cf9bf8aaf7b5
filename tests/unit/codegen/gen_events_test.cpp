// The WM_COMMAND dispatcher over script handlers and component events.
#include "gen_builders.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

using GenEvents = GenFixture;

TEST_F(GenEvents, ScriptHandlersComeFirstAndCasesAscend) {
    Kelvo k;
    k.components.push_back(component("button", "ok"));
    k.components[0]->events["click"] = stmts(callStmt("doIt"));
    k.components.push_back(component("menu", "m"));
    k.components.push_back(component("text", "lbl"));
    k.components.push_back(component("timer", "tick"));
    Script s;
    s.handlers.push_back(handler("ghost", "weird", stmts(callStmt("g"))));
    s.handlers.push_back(
        handler("ok", "dblclick",
                stmts(std::make_unique<VarDeclStmt>("Point", "p", nullptr), callStmt("first"))));
    // Identifiers as CreateControls hands them out before the dispatcher runs.
    gen.getControlId("ok");
    gen.getControlId("m");
    gen.getControlId("lbl");
    gen.getControlId("tick");
    indent = 1;
    gen.componentTypes["stale"] = "int";
    gen.nameTypes = &gen.componentTypes;
    gen.generateEventDispatcher(&k, &s);
    // A body that names no control declares no handle value.
    auto boundary = [](const std::string& label) {
        return "                } catch (...) {\n"
               "                    kelvo_handler_failed(hWnd, \"" +
               label +
               "\");\n"
               "                }\n";
    };
    EXPECT_EQ("        switch (LOWORD(wParam)) {\n"
              "            case 1001: {\n"
              "            if (HIWORD(wParam) == BN_DOUBLECLICKED) {\n"
              "                try {\n"
              "                    kelvo_call_record kelvo_record(\"ok.dblclick\");\n"
              "                    Value p = \n"
              "nullptr;\n"
              "first();\n" +
                  boundary("ok.dblclick") +
                  "            }\n"
                  "            if (HIWORD(wParam) == BN_CLICKED) {\n"
                  "                try {\n"
                  "                    kelvo_call_record kelvo_record(\"ok.click\");\n"
                  "doIt();\n" +
                  boundary("ok.click") +
                  "            }\n"
                  "                break;\n"
                  "            }\n"
                  "            case 1005: {\n"
                  "            if (true) {\n"
                  "                try {\n"
                  "                    kelvo_call_record kelvo_record(\"ghost.weird\");\n"
                  "g();\n" +
                  boundary("ghost.weird") +
                  "            }\n"
                  "                break;\n"
                  "            }\n"
                  "            default: break;\n"
                  "    }\n"
                  "    break;\n",
              mainOut.str());
    EXPECT_EQ(1, indent);
    // The variable of the earlier handler is gone: the table holds the named controls only.
    EXPECT_TRUE(gen.componentTypes.empty());
}

TEST_F(GenEvents, EventWordsSelectTheirNotificationTests) {
    Kelvo k;
    k.components.push_back(component("slider", "s"));
    for (const char* word : {"change", "select", "scroll"})
        k.components[0]->events[word] = stmts(callStmt("f", list(ident("s"))));
    gen.generateEventDispatcher(&k, nullptr);
    const std::string text = mainOut.str();
    const std::vector<std::string> expected = {
        "    switch (LOWORD(wParam)) {",
        "        case 1001: {",
        "        if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == CBN_SELCHANGE) {",
        "            try {",
        "                kelvo_call_record kelvo_record(\"s.change\");",
        "                Value s = Value::makeHandle((void*)h_s);",
        "f(s);",
        "            } catch (...) {",
        "                kelvo_handler_failed(hWnd, \"s.change\");",
        "            }",
        "        }",
        "        if (HIWORD(wParam) == TB_THUMBTRACK || HIWORD(wParam) == TB_ENDTRACK) {",
        "            try {",
        "                kelvo_call_record kelvo_record(\"s.scroll\");",
        "                Value s = Value::makeHandle((void*)h_s);",
        "f(s);",
        "            } catch (...) {",
        "                kelvo_handler_failed(hWnd, \"s.scroll\");",
        "            }",
        "        }",
        "        if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == CBN_SELCHANGE) {",
        "            try {",
        "                kelvo_call_record kelvo_record(\"s.select\");",
        "                Value s = Value::makeHandle((void*)h_s);",
        "f(s);",
        "            } catch (...) {",
        "                kelvo_handler_failed(hWnd, \"s.select\");",
        "            }",
        "        }",
        "            break;",
        "        }",
        "        default: break;",
        "}",
        "break;",
    };
    expectLines(expected, text);
}

// A component without events and a script without handlers give no output at all, not even a
// switch holding only its default label. Two null arguments behave the same way, and the indent
// stays at 0.
TEST_F(GenEvents, NothingToDispatchWritesNothing) {
    Kelvo k;
    k.components.push_back(component("button", "ok"));
    Script s;
    gen.generateEventDispatcher(&k, &s);
    gen.generateEventDispatcher(nullptr, nullptr);
    EXPECT_EQ("", mainOut.str());
    EXPECT_EQ(0, indent);
}

TEST_F(GenEvents, OnlyMenuAndTimerGiveNoValueLines) {
    Kelvo k;
    k.components.push_back(component("menu", "m"));
    k.components.push_back(component("timer", "t"));
    Script s;
    s.handlers.push_back(handler("m", "click", stmts(callStmt("quit"))));
    gen.generateEventDispatcher(&k, &s);
    expectLines({"    switch (LOWORD(wParam)) {", "        case 1001: {",
                 "        if (HIWORD(wParam) == BN_CLICKED) {", "            try {",
                 "                kelvo_call_record kelvo_record(\"m.click\");", "quit();",
                 "            } catch (...) {", "                kelvo_handler_failed(hWnd, \"m.click\");",
                 "            }", "        }",
                 "            break;", "        }", "        default: break;", "}", "break;"},
                mainOut.str());
}

} // namespace
} // namespace Kelvo6
