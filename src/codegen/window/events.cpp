// The WM_COMMAND dispatcher: one case per control identifier, one notification test per handler.
#include "codegen/generator.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

std::string notificationTest(const std::string& event) {
    if (event == "click") return "HIWORD(wParam) == BN_CLICKED";
    if (event == "dblclick") return "HIWORD(wParam) == BN_DOUBLECLICKED";
    // The event name does not tell the kind of control, so one test accepts the edit and the combo
    // box notification.
    if (event == "change") return "HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == CBN_SELCHANGE";
    if (event == "select")
        return "HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == CBN_SELCHANGE";
    if (event == "scroll")
        return "HIWORD(wParam) == TB_THUMBTRACK || HIWORD(wParam) == TB_ENDTRACK";
    // Other event names get a test that holds for every notification of the control, so their body
    // runs on each WM_COMMAND with its identifier.
    return "true";
}

} // namespace

// The results point into the list that windowHandlers returns by reference, so they can be used
// only until that list is rebuilt.
std::vector<CodeGenerator::CommandHandler> CodeGenerator::commandHandlers(const Kelvo* kelvo,
                                                                         const Script* script) {
    std::vector<CommandHandler> commands;
    const std::vector<HandlerRef>& handlers = windowHandlers(kelvo, script);
    // The identifiers given out already are looked up first (0 for none yet); the others are
    // then given out in handler order.
    for (const HandlerRef& handler : handlers)
        if (handlerKind(nullptr, handler) == HandlerKind::Command)
            commands.push_back({givenControlId(handler.target), &handler});
    for (CommandHandler& command : commands)
        if (command.id == 0) command.id = getControlId(command.handler->target);
    // One case per identifier, in identifier order; the handlers of one identifier keep their
    // order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const CommandHandler& a, const CommandHandler& b) { return a.id < b.id; });
    return commands;
}

// Writes the cases of the half-open range from first to last, which must be sorted by identifier:
// handlers of one identifier that were not neighbours would give two equal case labels, which do
// not compile.
void CodeGenerator::writeCommandCases(const Kelvo* kelvo, const CommandHandler* first,
                                      const CommandHandler* last) {
    for (const CommandHandler* at = first; at != last; ++at) {
        const HandlerRef& handler = *at->handler;
        // The test for first comes before at[-1] is read, so nothing before the range is touched.
        // For the identifiers 7, 7, 9 a case opens at the first and third handlers and closes
        // after the second and third.
        if (at == first || at[-1].id != at->id)
            addLine("    case " + std::to_string(at->id) + ": {");
        ++indent;
        addLine("if (" + notificationTest(handler.event) + ") {");
        ++indent;
        writeHandlerBody(kelvo, handler.target + "." + handler.event, *handler.body);
        --indent;
        addLine("}");
        --indent;
        if (at + 1 == last || at[1].id != at->id) {
            addLine("        break;");
            addLine("    }");
        }
    }
}

// Writes nothing at all without command handlers, not even the closing break.
void CodeGenerator::generateEventDispatcher(const Kelvo* kelvo, const Script* script) {
    const std::vector<CommandHandler> commands = commandHandlers(kelvo, script);
    if (commands.empty()) return;
    ++indent;
    addLine("switch (LOWORD(wParam)) {");
    writeCommandCases(kelvo, commands.data(), commands.data() + commands.size());
    addLine("    default: break;");
    --indent;
    addLine("}");
    // The breaks inside the cases leave only the inner switch; this one ends the message case
    // around it.
    addLine("break;");
}

} // namespace Kelvo6
