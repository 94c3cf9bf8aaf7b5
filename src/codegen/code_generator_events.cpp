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

bool ownsWindowHandle(const Component& component) {
    return component.type != "menu" && component.type != "timer";
}

std::set<std::string> topLevelDeclarations(const std::vector<std::unique_ptr<Stmt>>& body) {
    std::set<std::string> names;
    for (const auto& stmt : body)
        if (const auto* decl = dynamic_cast<const VarDeclStmt*>(stmt.get()))
            names.insert(decl->name);
    return names;
}

} // namespace

void CodeGenerator::generateEventDispatcher(const Kelvo* kelvo, const Script* script) {
    std::vector<DispatchItem> items;
    if (script) {
        for (const auto& handler : script->handlers)
            if (handler)
                items.push_back({getControlId(handler->target), handler->event, &handler->body});
    }
    if (kelvo) {
        for (const auto& component : kelvo->components) {
            if (!component) continue;
            for (const auto& event : component->events)
                items.push_back({getControlId(component->name), event.first, &event.second});
        }
    }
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
            // Every control is visible to the handler as a Value holding its window handle,
            // unless the handler declares a variable of that name itself (at the top level of
            // its body, where a second declaration would not compile).
            componentTypes.clear();
            const std::set<std::string> own = topLevelDeclarations(*item->body);
            if (kelvo) {
                for (const auto& component : kelvo->components) {
                    if (!component || !ownsWindowHandle(*component) || own.count(component->name))
                        continue;
                    componentTypes[component->name] = component->type;
                    addLine("Value " + component->name + " = Value::makeHandle((void*)h_" +
                            component->name + ");");
                }
            }
            {
                // Each handler is a body of its own: the typed variables of one handler are
                // not those of the next.
                const BodyScope scope(*this, std::string());
                inHandler = true;
                for (const auto& stmt : *item->body)
                    generateStmt(stmt.get());
            }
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
