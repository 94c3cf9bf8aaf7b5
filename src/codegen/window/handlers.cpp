// Handlers of the window: which message each one answers, and the text of one handler body:
// the handle values of the controls it names and its statements inside the boundary that
// reports an error in a message box and lets the program go on.
#include "codegen/generator.hpp"
#include "codegen/names/body_scan.hpp"

namespace Kelvo6 {

namespace {

bool ownsWindowHandle(const Component& component) {
    return component.type != "menu" && component.type != "timer";
}

NameSet topLevelDeclarations(const StmtList& body) {
    NameSet names;
    for (const auto& stmt : body)
        if (const auto* decl = nodeAs<VarDeclStmt>(stmt.get()))
            names.insert(decl->name);
    return names;
}

// The message that runs a handler of `event` on the component of type `type` (empty when no
// component has the target's name).
CodeGenerator::HandlerKind kindOf(const Kelvo* kelvo, const std::string& target,
                                  const std::string& type, const std::string& event) {
    using Kind = CodeGenerator::HandlerKind;
    if (kelvo && target == kelvo->name && type.empty()) {
        if (event == "load") return Kind::WindowLoad;
        if (event == "close") return Kind::WindowClose;
        if (event == "resize") return Kind::WindowResize;
    }
    if (type == "timer" && event == "tick") return Kind::Timer;
    if (type == "canvas") {
        if (event == "paint") return Kind::Paint;
        if (event == "mousedown" || event == "mouseup" || event == "mousemove") return Kind::Mouse;
    }
    return Kind::Command;
}

} // namespace

const std::vector<CodeGenerator::HandlerRef>& CodeGenerator::windowHandlers(const Kelvo* kelvo,
                                                                            const Script* script) {
    if (inGenerate && handlersKnown && handlersOf == kelvo && scriptOf == script)
        return handlerList;
    handlerList.clear();
    handlerKinds = 0;
    // The type of a handler's target: that of the first component of its name.
    static const std::string none;
    if (script && !script->handlers.empty()) {
        static const NameSet noNames;
        const NameSet& names = kelvo ? componentIndex(*kelvo) : noNames;
        for (const auto& handler : script->handlers) {
            if (!handler) continue;
            const std::size_t at = names.find(handler->target);
            const std::string& type =
                at == NameSet::npos ? none : kelvo->components[componentPositions[at]]->type;
            handlerList.push_back({handler->target, handler->event, &handler->body,
                                   kindOf(kelvo, handler->target, type, handler->event)});
        }
    }
    if (kelvo) {
        for (const auto& component : kelvo->components) {
            if (!component) continue;
            for (const auto& event : component->events)
                handlerList.push_back({component->name, event.first, &event.second,
                                       kindOf(kelvo, component->name, component->type,
                                              event.first)});
        }
    }
    for (const HandlerRef& handler : handlerList)
        handlerKinds |= 1u << static_cast<unsigned>(handler.kind);
    handlersKnown = true;
    handlersOf = kelvo;
    scriptOf = script;
    return handlerList;
}

CodeGenerator::HandlerKind CodeGenerator::handlerKind(const Kelvo* /*kelvo*/,
                                                      const HandlerRef& handler) {
    return handler.kind;
}

bool CodeGenerator::hasHandlerOfKind(const Kelvo* kelvo, const Script* script, HandlerKind kind) {
    windowHandlers(kelvo, script);
    return (handlerKinds & (1u << static_cast<unsigned>(kind))) != 0;
}

void CodeGenerator::writeHandlerBody(const Kelvo* kelvo, const std::string& label,
                                     const StmtList& body, const std::string& result) {
    addLine("try {");
    ++indent;
    addLine("kelvo_call_record kelvo_record(\"" + escapeString(label) + "\");");
    // The controls the body names are visible to it as Values holding their window handles,
    // unless it declares a variable of that name itself (at the top level of its body, where
    // a second declaration would not compile).
    componentTypes.clear();
    if (kelvo) {
        const Kelvo* const saved = window;
        window = kelvo;
        const NamedComponents named = namedComponentsOf(body, nullptr);
        window = saved;
        const NameSet own = named.count || named.window ? topLevelDeclarations(body) : NameSet();
        for (const Component* component : named) {
            if (own.contains(component->name)) continue;
            if (component->type == "timer") componentTypes[component->name] = "timer";
            if (!ownsWindowHandle(*component)) continue;
            componentTypes[component->name] = component->type;
            addLine("Value " + cppName(component->name) + " = Value::makeHandle((void*)h_" +
                    component->name + ");");
        }
        if (named.window && !own.contains(kelvo->name) &&
            !componentTypes.count(kelvo->name))
            componentTypes[kelvo->name] = "window";
    }
    if (result.empty()) {
        // Each handler is a body of its own: the typed variables of one handler are not those
        // of the next.
        const BodyScope scope(*this, std::string());
        const CaptureScope captures(*this, body);
        inHandler = true;
        for (const auto& stmt : body)
            generateStmt(stmt.get());
    } else {
        // A handler whose answer counts runs as a function returning a Value.
        addLine(result + " = [&]() -> Value {");
        ++indent;
        const BodyScope scope(*this, "Value");
        const CaptureScope captures(*this, body);
        for (const auto& stmt : body)
            generateStmt(stmt.get());
        if (!endsWithReturn(body)) addLine("return Value();");
        --indent;
        addLine("}();");
    }
    --indent;
    addLine("} catch (...) {");
    // A failed handler answers false: the window stays as it is.
    if (!result.empty()) addLine("    " + result + " = false;");
    addLine("    kelvo_handler_failed(hWnd, \"" + escapeString(label) + "\");");
    addLine("}");
}

void CodeGenerator::writeHandlersOfKind(const Kelvo* kelvo, const Script* script,
                                        HandlerKind kind, const std::string& result) {
    for (const HandlerRef& handler : windowHandlers(kelvo, script))
        if (handlerKind(kelvo, handler) == kind)
            writeHandlerBody(kelvo, handler.target + "." + handler.event, *handler.body, result);
}

// The handlers of one kind grouped by their control's identifier, in identifier order.
std::map<int, std::vector<CodeGenerator::HandlerRef>>
CodeGenerator::handlersById(const Kelvo* kelvo, const Script* script, HandlerKind kind) {
    std::map<int, std::vector<HandlerRef>> byId;
    for (const HandlerRef& handler : windowHandlers(kelvo, script))
        if (handlerKind(kelvo, handler) == kind)
            byId[getControlId(handler.target)].push_back(handler);
    return byId;
}

// The switch on wParam of a message: one case per identifier, opened by `caseHead` (when not
// empty); the handlers of one identifier run one after another.
void CodeGenerator::writeHandlerSwitch(const Kelvo* kelvo,
                                       const std::map<int, std::vector<HandlerRef>>& byId,
                                       const std::string& caseHead) {
    addLine("            switch (wParam) {");
    for (const auto& group : byId) {
        addLine("                case " + std::to_string(group.first) + ": {");
        if (!caseHead.empty()) addLine("                    " + caseHead);
        indent += 5;
        for (const HandlerRef& handler : group.second)
            writeHandlerBody(kelvo, handler.target + "." + handler.event, *handler.body);
        indent -= 5;
        addLine("                    break;");
        addLine("                }");
    }
    addLine("            }");
}

// WM_TIMER: one case per timer identifier.
void CodeGenerator::writeTimerDispatch(const Kelvo* kelvo, const Script* script) {
    const auto byId = handlersById(kelvo, script, HandlerKind::Timer);
    if (byId.empty()) return;
    addLine("        case WM_TIMER:");
    writeHandlerSwitch(kelvo, byId, "");
    addLine("            return 0;");
}

// WM_DRAWITEM: a canvas with a paint handler is drawn by it, off screen, then shown.
void CodeGenerator::writeCanvasPaint(const Kelvo* kelvo, const Script* script) {
    const auto byId = handlersById(kelvo, script, HandlerKind::Paint);
    if (byId.empty()) return;
    addLine("        case WM_DRAWITEM: {");
    addLine("            const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;");
    writeHandlerSwitch(kelvo, byId, "KelvoCanvasPaint paint(item);");
    addLine("            return TRUE;");
    addLine("        }");
}

// Mouse messages over a canvas with mouse handlers: the pointer in the canvas's coordinates
// is the value `mouse` of those handlers.
void CodeGenerator::writeCanvasMouse(const Kelvo* kelvo, const Script* script) {
    if (!kelvo || !hasHandlerOfKind(kelvo, script, HandlerKind::Mouse)) return;
    const std::vector<HandlerRef> handlers = windowHandlers(kelvo, script);
    // The handlers of each target, in their order.
    NameSet targets;
    std::vector<std::vector<const HandlerRef*>> byTarget;
    for (const HandlerRef& handler : handlers) {
        const auto at = targets.add(handler.target);
        if (at.second) byTarget.emplace_back();
        byTarget[at.first].push_back(&handler);
    }
    static const std::vector<const HandlerRef*> noHandlers;
    addLine("        case WM_LBUTTONDOWN:");
    addLine("        case WM_LBUTTONUP:");
    addLine("        case WM_MOUSEMOVE: {");
    addLine("            POINT at;");
    for (const auto& component : kelvo->components) {
        if (!component || component->type != "canvas") continue;
        const std::size_t at = targets.find(component->name);
        const std::vector<const HandlerRef*>& own = at == NameSet::npos ? noHandlers : byTarget[at];
        bool any = false;
        for (const HandlerRef* handler : own)
            if (handlerKind(kelvo, *handler) == HandlerKind::Mouse) any = true;
        if (!any) continue;
        addLine("            if (kelvo_canvas_mouse(hWnd, h_" + component->name +
                ", msg, lParam, &at)) {");
        addLine("                Value mouse = kelvo_mouse_value(at);");
        for (const char* event : {"mousedown", "mousemove", "mouseup"}) {
            const std::string message = std::string(event) == "mousedown" ? "WM_LBUTTONDOWN"
                                        : std::string(event) == "mousemove" ? "WM_MOUSEMOVE"
                                                                            : "WM_LBUTTONUP";
            for (const HandlerRef* handler : own) {
                if (handler->event != event) continue;
                addLine("                if (msg == " + message + ") {");
                indent += 5;
                writeHandlerBody(kelvo, handler->target + "." + handler->event, *handler->body);
                indent -= 5;
                addLine("                }");
            }
        }
        addLine("            }");
    }
    addLine("            break;");
    addLine("        }");
}

// The window's own events: resize after every change of size, close before the window
// closes (a handler answering false keeps it open).
void CodeGenerator::writeWindowEvents(const Kelvo* kelvo, const Script* script) {
    if (hasHandlerOfKind(kelvo, script, HandlerKind::WindowResize)) {
        addLine("        case WM_SIZE:");
        indent += 3;
        writeHandlersOfKind(kelvo, script, HandlerKind::WindowResize);
        indent -= 3;
        addLine("            break;");
    }
    if (hasHandlerOfKind(kelvo, script, HandlerKind::WindowClose)) {
        addLine("        case WM_CLOSE: {");
        addLine("            Value closing;");
        indent += 3;
        writeHandlersOfKind(kelvo, script, HandlerKind::WindowClose, "closing");
        indent -= 3;
        addLine("            if (closing.isBool() && !closing.boolValue()) return 0;");
        addLine("            break;");
        addLine("        }");
    }
}

} // namespace Kelvo6
