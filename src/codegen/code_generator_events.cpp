// The WM_COMMAND dispatcher: one case per control identifier, one notification test per handler.
#include "codegen/code_generator.hpp"

namespace Kelvo6 {

namespace {

// Gives the condition text for a handler's if. WM_COMMAND carries the notification code in the
// high word of wParam; an event word not listed here gets "true", so its handler runs on any code
// its control sends.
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

    // Holds pointers into items, which must not grow from here on. The map puts the cases in
    // ascending identifier order and keeps handler order within one identifier.
    std::map<int, std::vector<const DispatchItem*>> byId;
    for (const DispatchItem& item : items)
        byId[item.id].push_back(&item);
    // The handlers in the order they are written, each knowing whether it opens or closes
    // the case of its identifier.
    struct Written {
        const DispatchItem* item;
        bool opensCase;
        bool closesCase;
    };
    std::vector<Written> written;
    written.reserve(items.size());
    // Two handlers on 1000 and one on 1001 give the open/close flags (1,0), (0,1) and (1,1).
    for (const auto& group : byId)
        for (std::size_t k = 0; k < group.second.size(); ++k)
            written.push_back({group.second[k], k == 0, k + 1 == group.second.size()});

    ++indent;
    addLine("switch (LOWORD(wParam)) {");
    // Items may be split between threads at any point, even inside a case, so the lambda relies
    // only on its own entry and writes through generator, not this. The indent must end where it
    // began, or writeItems discards the job's text and writes it again.
    writeItems(written.size(), [&written, kelvo](CodeGenerator& generator, std::size_t i) {
        const Written& at = written[i];
        if (at.opensCase) generator.addLine("    case " + std::to_string(at.item->id) + ": {");
        ++generator.indent;
        generator.addLine("if (" + notificationTest(at.item->event) + ") {");
        ++generator.indent;
        generator.writeHandlerBody(kelvo, at.item->label, *at.item->body);
        --generator.indent;
        generator.addLine("}");
        --generator.indent;
        if (at.closesCase) {
            generator.addLine("        break;");
            generator.addLine("    }");
        }
    });
    addLine("    default: break;");
    --indent;
    addLine("}");
    // The breaks above leave only the inner switch; this one leaves the message switch, so WndProc
    // goes on to DefWindowProcA.
    addLine("break;");
}

} // namespace Kelvo6
