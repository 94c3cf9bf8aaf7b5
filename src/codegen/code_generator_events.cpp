// The WM_COMMAND dispatcher: one case per control identifier, one notification test per handler.
#include "codegen/code_generator.hpp"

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
    std::vector<DispatchItem> items;
    for (const HandlerRef& handler : windowHandlers(kelvo, script))
        if (handlerKind(kelvo, handler) == HandlerKind::Command)
            items.push_back({getControlId(handler.target), handler.event, handler.body,
                             handler.target + "." + handler.event});
    if (items.empty()) return;

    std::map<int, std::vector<const DispatchItem*>> byId;
    for (const DispatchItem& item : items)
        byId[item.id].push_back(&item);

    ++indent;
    addLine("switch (LOWORD(wParam)) {");
    for (const auto& group : byId) {
        addLine("    case " + std::to_string(group.first) + ": {");
        ++indent;
        for (const DispatchItem* item : group.second) {
            addLine("if (" + notificationTest(item->event) + ") {");
            ++indent;
            writeHandlerBody(kelvo, item->label, *item->body);
            --indent;
            addLine("}");
        }
        --indent;
        addLine("        break;");
        addLine("    }");
    }
    addLine("    default: break;");
    --indent;
    addLine("}");
    addLine("break;");
}

} // namespace Kelvo6
