// Creation text of one window component: the CreateWindowExA call of its Win32 control and the
// messages that fill it, or the menu bar of a menu.
#include "codegen/generator.hpp"

namespace Kelvo6 {

namespace {

// Lists up to this length are filled with one message per item in the text; longer ones from
// a table.
constexpr size_t LONGEST_INLINE_ITEM_LIST = 100;

// The literal settings of one component; later properties of the same name win.
struct ComponentSettings {
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 30;
    std::string text;
    int min = 0;
    int max = 100;
    int value = 0;
    std::string src;
    std::vector<std::string> items;
    std::vector<std::string> menuLabels;
    int interval = 1000;
    bool enabled = true;
};

const LiteralExpr* asLiteral(const Expr* e) {
    return nodeAs<LiteralExpr>(e);
}

ComponentSettings readSettings(const Component& component) {
    ComponentSettings s;
    for (const Property& prop : component.properties) {
        const std::string& n = prop.name;
        if (const LiteralExpr* lit = asLiteral(prop.value.get())) {
            const LiteralValue& v = lit->value;
            if (n == "x")
                s.x = v.asInt();
            else if (n == "y")
                s.y = v.asInt();
            else if (n == "width")
                s.width = v.asInt();
            else if (n == "height")
                s.height = v.asInt();
            else if (n == "text")
                s.text = v.asString();
            else if (n == "min")
                s.min = v.asInt();
            else if (n == "max")
                s.max = v.asInt();
            else if (n == "value")
                s.value = v.asInt();
            else if (n == "src")
                s.src = v.asString();
            else if (n == "interval")
                s.interval = v.asInt();
            else if (n == "enabled")
                s.enabled = v.asBool();
            continue;
        }
        const auto* array = nodeAs<ArrayExpr>(prop.value.get());
        if (!array) continue;
        if (n == "items") {
            s.items.clear();
            for (const auto& element : array->elements) {
                const LiteralExpr* lit = asLiteral(element.get());
                if (!lit) continue;
                s.items.push_back(lit->value.asString());
                if (component.type == "menu") s.menuLabels.push_back(lit->value.asString());
            }
        } else if (n == "menu") {
            // Entries come in (label, action) pairs; only the label is used here.
            for (size_t i = 0; i < array->elements.size(); i += 2) {
                const LiteralExpr* lit = asLiteral(array->elements[i].get());
                if (lit) s.menuLabels.push_back(lit->value.asString());
            }
        }
    }
    return s;
}

struct ControlKind {
    const char* type;
    const char* className;
    unsigned long style;
    enum Caption { NameOrText, Text, Empty } caption;
};

// Styles are written as the decimal value of their WS_/BS_/ES_/... flags.
const ControlKind CONTROL_KINDS[] = {
    {"checkbox", "BUTTON", 1342177283ul, ControlKind::NameOrText},
    {"radio", "BUTTON", 1342242825ul, ControlKind::NameOrText},
    {"button", "BUTTON", 1342177280ul, ControlKind::NameOrText},
    {"text", "STATIC", 1342177280ul, ControlKind::Text},
    {"entry", "EDIT", 1350566016ul, ControlKind::Text},
    {"textarea", "EDIT", 1352667204ul, ControlKind::Text},
    {"panel", "STATIC", 1342177280ul, ControlKind::Empty},
    {"group", "BUTTON", 1342177287ul, ControlKind::Text},
    {"listbox", "LISTBOX", 1352663043ul, ControlKind::Empty},
    {"combobox", "COMBOBOX", 1344274946ul, ControlKind::Empty},
    {"slider", "msctls_trackbar32", 1342242817ul, ControlKind::Empty},
    {"progress", "msctls_progress32", 1342177281ul, ControlKind::Empty},
    {"picture", "STATIC", 1342177806ul, ControlKind::Empty},
    {"status", "msctls_statusbar32", 1342177536ul, ControlKind::Empty},
    {"canvas", "STATIC", 1342177293ul, ControlKind::Empty},
    {"tab", "SysTabControl32", 1350566400ul, ControlKind::Empty},
};

// BS_NOTIFY and SS_NOTIFY of <windows.h>.
const unsigned long BS_NOTIFY_STYLE = 0x4000ul;
const unsigned long SS_NOTIFY_STYLE = 0x0100ul;
// Room for about eight entries in the list of a combo box.
const int COMBO_LIST_HEIGHT = 200;

const ControlKind* findControlKind(std::string_view type) {
    for (const ControlKind& kind : CONTROL_KINDS)
        if (type == kind.type) return &kind;
    return nullptr;
}

} // namespace

void CodeGenerator::writeComponents(const Kelvo& kelvo) {
    for (const auto& component : kelvo.components)
        generateComponent(component.get());
}

void CodeGenerator::generateComponent(const Component* component) {
    if (!component) return;
    const std::string& name = component->name;
    const std::string_view type = component->type;
    const int id = getControlId(name);
    const ComponentSettings s = readSettings(*component);
    // Starts a line that sends a message to the control.
    auto sendLine = [this, &name]() -> TextBuffer& {
        return lineStart() << "SendMessageA(h_" << name;
    };

    if (type == "menu") {
        const std::string menu = "hMenu_" + name;
        addLine("// Menu: " + name);
        addLine("HMENU " + menu + " = CreateMenu();");
        for (const std::string& label : s.menuLabels) {
            if (label == "|") {
                addLine("AppendMenuA(" + menu + ", MF_SEPARATOR, 0, NULL);");
            } else {
                addLine("AppendMenuA(" + menu + ", MF_STRING, " +
                        std::to_string(getControlId(name + "_" + label)) + ", utf8_to_acp(\"" +
                        escapeString(label) + "\").c_str());");
            }
        }
        addLine("SetMenu(hMainWnd, " + menu + ");");
        addLine("");
        return;
    }
    if (type == "timer") {
        // Runs from the start unless its "enabled" setting is false; every second by default.
        addLine("// Timer: " + name);
        addLine("kelvo_timer_create(\"" + name + "\", " + std::to_string(id) + ", " +
                std::to_string(s.interval) + ", " + (s.enabled ? "true" : "false") + ");");
        addLine("");
        return;
    }
    const ControlKind* kind = findControlKind(type);
    if (!kind) {
        lineStart() << "// Unknown control: " << name << " (" << type << ")\n";
        return;
    }

    std::string caption;
    if (kind->caption == ControlKind::NameOrText)
        caption = s.text.empty() ? name : s.text;
    else if (kind->caption == ControlKind::Text)
        caption = s.text;
    // Buttons report double clicks, and texts and pictures report clicks, only with a
    // notify style; it is added just for the controls that handle those events.
    unsigned long style = kind->style;
    const bool buttonClass = type == "button" || type == "checkbox" || type == "radio";
    if (buttonClass && handles(*component, "dblclick")) style |= BS_NOTIFY_STYLE;
    if ((type == "text" || type == "picture") && handles(*component, "click"))
        style |= SS_NOTIFY_STYLE;
    // The height of a combo box includes its drop-down list, which needs room for entries.
    const int height = type == "combobox" ? s.height + COMBO_LIST_HEIGHT : s.height;
    emitCreateWindow(name, kind->className, caption, style, s.x, s.y, s.width, height, id);

    if (type == "listbox" || type == "combobox") {
        const std::string_view prefix = type == "listbox" ? "LB_" : "CB_";
        if (s.items.size() > LONGEST_INLINE_ITEM_LIST) {
            // A long list is data: one character table of the texts, each ended by a NUL, and
            // one loop, which g++ compiles in time that grows with the list, where a call per
            // item does not. An item is passed up to its first NUL, as a literal per item is.
            const std::string table = "items_" + name;
            addLine("{");
            ++indent;
            lineStart() << "static const char " << table << "[] =\n";
            for (const std::string& item : s.items) {
                lineStart() << "    \"";
                writeEscaped(mainOut, std::string_view(item).substr(0, item.find('\0')));
                mainOut << "\\0\"\n";
            }
            addLine("    ;");
            lineStart() << "for (const char* item = " << table << "; item < " << table
                        << " + sizeof " << table
                        << " - 1; item += std::char_traits<char>::length(item) + 1)\n";
            ++indent;
            sendLine() << ", " << prefix << "ADDSTRING, 0, (LPARAM)utf8_to_acp(item).c_str());\n";
            indent -= 2;
            addLine("}");
        } else {
            for (const std::string& item : s.items) {
                sendLine() << ", " << prefix << "ADDSTRING, 0, (LPARAM)utf8_to_acp(\"";
                writeEscaped(mainOut, item);
                mainOut << "\").c_str());\n";
            }
        }
        if (!s.items.empty()) sendLine() << ", " << prefix << "SETCURSEL, 0, 0);\n";
        addLine("");
    } else if (type == "slider") {
        sendLine() << ", TBM_SETRANGE, TRUE, MAKELPARAM(" << s.min << ", " << s.max << "));\n";
        sendLine() << ", TBM_SETPOS, TRUE, " << s.value << ");\n";
        addLine("");
    } else if (type == "progress") {
        sendLine() << ", PBM_SETRANGE, 0, MAKELPARAM(0, 100));\n";
        sendLine() << ", PBM_SETPOS, " << s.value << ", 0);\n";
        addLine("");
    } else if (type == "picture") {
        if (!s.src.empty()) {
            const std::string bitmap = "hBmp_" + name;
            addLine("HBITMAP " + bitmap + " = (HBITMAP)LoadImageA(NULL, utf8_to_acp(\"" +
                    escapeString(s.src) + "\").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);");
            addLine("if (" + bitmap + ") {");
            lineStart() << "    SendMessageA(h_" << name << ", STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)"
                        << bitmap << ");\n";
            addLine("}");
        }
        addLine("");
    } else if (type == "status") {
        sendLine() << ", SB_SETTEXT, 0, (LPARAM)utf8_to_acp(\"";
        writeEscaped(mainOut, s.text);
        mainOut << "\").c_str());\n";
        addLine("");
    } else if (type == "canvas") {
        const bool drawn = handles(*component, "paint") ||
                           handles(*component, "mousedown") ||
                           handles(*component, "mouseup") ||
                           handles(*component, "mousemove");
        addLine(drawn ? "// Canvas: " + name + " (drawn by its handlers)"
                      : "// Canvas: " + name + " requires WM_DRAWITEM handling");
        addLine("");
    } else if (type == "tab") {
        for (size_t k = 1; k <= s.items.size(); ++k) {
            const std::string item = "tci_" + name + "_" + std::to_string(k);
            addLine("TCITEMA " + item + " = {0};");
            addLine(item + ".mask = TCIF_TEXT;");
            // The converted text is held in a named string so that pszText stays valid until
            // the insert message has been sent.
            addLine("std::string " + item + "_text = utf8_to_acp(\"" +
                    escapeString(s.items[k - 1]) + "\"); " + item + ".pszText = &" + item +
                    "_text[0];");
            sendLine() << ", TCM_INSERTITEMA, " << (k - 1) << ", (LPARAM)&" << item << ");\n";
        }
        addLine("");
    }
}

} // namespace Kelvo6
