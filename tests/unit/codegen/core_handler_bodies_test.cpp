// Handler bodies as the event dispatcher writes them: control properties become helper calls,
// a call of a function named like a control names the global function, and a return ends
// the message.
#include "gen_builders.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

using CoreHandlerBodies = GenFixture;

ExprPtr member(const std::string& object, const std::string& name) {
    return std::make_unique<BinaryExpr>(ident(object), ".", ident(name));
}

ExprPtr assign(ExprPtr target, ExprPtr value) {
    return std::make_unique<BinaryExpr>(std::move(target), "=", std::move(value));
}

TEST_F(CoreHandlerBodies, HandlerBodyActsOnTheControls) {
    Kelvo k;
    k.components.push_back(component("text", "shown"));
    k.components.push_back(component("slider", "level"));
    k.components.push_back(component("button", "go"));
    StmtList body;
    body.push_back(exprStmt(assign(member("shown", "text"), member("level", "value"))));
    body.push_back(callStmt("go"));
    body.push_back(std::make_unique<ReturnStmt>(member("shown", "text")));
    k.components[2]->events["click"] = std::move(body);
    gen.getControlId("shown");
    gen.getControlId("level");
    gen.getControlId("go");
    gen.nameTypes = &gen.componentTypes;
    indent = 1;
    gen.generateEventDispatcher(&k, nullptr);
    expectLines({"        switch (LOWORD(wParam)) {", "            case 1003: {",
                 "            if (HIWORD(wParam) == BN_CLICKED) {", "                try {",
                 "                    Value shown = Value::makeHandle((void*)h_shown);",
                 "                    Value level = Value::makeHandle((void*)h_level);",
                 "kelvo_set_control_text(shown, kelvo_get_slider_pos(level));", "go();",
                 "                    shown.get(\"text\");", "                    return 0;",
                 "                } catch (...) {",
                 "                    kelvo_handler_failed(hWnd, \"go.click\");", "                }",
                 "            }",
                 "                break;", "            }", "            default: break;", "    }",
                 "    break;"},
                takeMain());
    // Bodies translated after the dispatcher are no handlers.
    EXPECT_FALSE(gen.inHandler);
}

} // namespace
} // namespace Kelvo6
