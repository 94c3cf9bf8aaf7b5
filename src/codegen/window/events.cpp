// The WM_COMMAND dispatcher: one case per control identifier, one notification test per handler.
#include "codegen/generator.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

std::string notificationTest(const std::string& event) {
    if (event == "click") return "HIWORD(wParam) == BN_CLICKED";
    if (event == "dblclick") return "HIWORD(wParam) == BN_DOUBLECLICKED";
    if (event == "change") return "HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == CBN_SELCHANGE";
    if (event == "select")
        return "HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == CBN_SELCHANGE";
    if (event == "scroll")
        return "HIWORD(wParam) == TB_THUMBTRACK || HIWORD(wParam) == TB_ENDTRACK";
    return "true";
}

} // namespace

void CodeGenerator::generateEventDispatcher(const Kelvo* kelvo, const Script* script) {
    // The command handlers with their control's identifier, given out in handler order.
    struct Command {
        int id;
        const HandlerRef* handler;
    };
    std::vector<Command> commands;
    const std::vector<HandlerRef>& handlers = windowHandlers(kelvo, script);
    // The identifiers given out already are looked up first (0 for none yet); the others are
    // then given out in handler order.
    for (const HandlerRef& handler : handlers)
        if (handlerKind(nullptr, handler) == HandlerKind::Command)
            commands.push_back({givenControlId(handler.target), &handler});
    for (Command& command : commands)
        if (command.id == 0) command.id = getControlId(command.handler->target);
    if (commands.empty()) return;
    // One case per identifier, in identifier order; the handlers of one identifier keep their
    // order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.id < b.id; });

    ++indent;
    addLine("switch (LOWORD(wParam)) {");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& at = commands[i];
        const HandlerRef& handler = *at.handler;
        if (i == 0 || commands[i - 1].id != at.id)
            addLine("    case " + std::to_string(at.id) + ": {");
        ++indent;
        addLine("if (" + notificationTest(handler.event) + ") {");
        ++indent;
        writeHandlerBody(kelvo, handler.target + "." + handler.event, *handler.body);
        --indent;
        addLine("}");
        --indent;
        if (i + 1 == commands.size() || commands[i + 1].id != at.id) {
            addLine("        break;");
            addLine("    }");
        }
    }
    addLine("    default: break;");
    --indent;
    addLine("}");
    addLine("break;");
}

} // namespace Kelvo6
