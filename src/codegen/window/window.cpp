// The window program of main.cpp: control handles, CreateControls, WndProc with its colour
// handler, and WinMain with the window class, the font and the message loop.
#include "codegen/generator.hpp"
#include "codegen/window/font_setting.hpp"
#include "lexer/source_diagnostic.hpp"

#include <initializer_list>
#include <stdexcept>

namespace Kelvo6 {

namespace {

// The defaults stay for a property that is absent or whose value is not a literal. The default
// title also stands in readProgramIdentity, so a change here belongs there too. Width and height
// go to CreateWindowExA, which counts the frame and title bar as part of them.
struct WindowSettings {
    std::string title = "Kelvo6 Application";
    int width = 800;
    int height = 600;
};

WindowSettings readWindowSettings(const Kelvo& kelvo) {
    WindowSettings s;
    // When a property is written twice, the later one wins, because each match overwrites the
    // field.
    for (const Property& prop : kelvo.properties) {
        const auto* lit = nodeAs<LiteralExpr>(prop.value.get());
        if (!lit) continue;
        if (prop.name == "title")
            s.title = lit->value.asString();
        else if (prop.name == "width")
            s.width = lit->value.asInt();
        else if (prop.name == "height")
            s.height = lit->value.asInt();
    }
    return s;
}

// Whether some top-level component of the kind `fact` tells (see componentFacts) has a
// handler for `event`.
bool handlesEvent(const CodeGenerator& generator, const Kelvo& kelvo,
                  const std::vector<std::uint8_t>& facts, std::uint8_t fact,
                  std::string_view event) {
    // facts runs parallel to kelvo.components: entry i describes component i, so it must not be
    // longer than that list. The mask test passes when at least one bit of fact is set.
    for (std::size_t i = 0; i < facts.size(); ++i)
        if ((facts[i] & fact) && generator.handles(*kelvo.components[i], event)) return true;
    return false;
}

// The sixteen basic colour names of HTML with their red, green and blue parts.
struct NamedColour {
    const char* name;
    int r, g, b;
};
// The names must stay in lower case, because colourCaseText lowers the user's text before
// comparing and leaves the table as it is.
const NamedColour BASIC_COLOURS[] = {
    {"black", 0, 0, 0},       {"silver", 192, 192, 192}, {"gray", 128, 128, 128},
    {"white", 255, 255, 255}, {"maroon", 128, 0, 0},     {"red", 255, 0, 0},
    {"purple", 128, 0, 128},  {"fuchsia", 255, 0, 255},  {"green", 0, 128, 0},
    {"lime", 0, 255, 0},      {"olive", 128, 128, 0},    {"yellow", 255, 255, 0},
    {"navy", 0, 0, 128},      {"blue", 0, 0, 255},       {"teal", 0, 128, 128},
    {"aqua", 0, 255, 255},
};

std::string rgbText(int r, int g, int b) {
    return "RGB(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
}

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for anything else, which the caller
// must test before calculating with it.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// colorToRGB handles "#" and six digits; the colour handler also takes the basic colour names
// in any letter case and the short "#" form with three digits (each digit doubled, as in
// HTML). Any other text would be written into the program as it is and not compile.
std::string CodeGenerator::colourCaseText(const std::string& component, const std::string& colour,
                                          const Property* writtenAt) {
    // The "RGB(" prefix is the sign that the conversion worked. It is tested first, so the names
    // and the short form are tried just for texts that came back without it.
    const std::string converted = colorToRGB(colour);
    if (converted.compare(0, 4, "RGB(") == 0) return converted;
    std::string lower = colour;
    // Lowers A to Z by hand, so the result does not depend on the locale and other bytes stay as
    // they are.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const NamedColour& named : BASIC_COLOURS)
        if (lower == named.name) return rgbText(named.r, named.g, named.b);
    if (colour.size() == 4 && colour[0] == '#') {
        const int r = hexDigitValue(colour[1]);
        const int g = hexDigitValue(colour[2]);
        const int b = hexDigitValue(colour[3]);
        // Multiplying by 17 doubles a hexadecimal digit, since 17 * d equals 16 * d + d. "#f80"
        // has the digits 15, 8 and 0 and becomes RGB(255, 136, 0). A bad digit leads on to the
        // error below.
        if (r >= 0 && g >= 0 && b >= 0) return rgbText(r * 17, g * 17, b * 17);
    }
    throw SourceError("component '" + component + "' has the colour '" + colour +
                          "', which is neither a basic colour name nor #RGB or #RRGGBB",
                      writtenAt ? writtenAt->line : 0, writtenAt ? writtenAt->column : 0,
                      "'" + colour + "' is neither a basic colour name nor #RGB or #RRGGBB");
}

// Events that Windows does not report through WM_COMMAND are handed to the command dispatch
// with the control's identifier: trackbars scroll through WM_HSCROLL / WM_VSCROLL (their
// scroll code becomes the notification code) and tabs report a new selection through
// WM_NOTIFY (as LBN_SELCHANGE, which the "select" test accepts).
void CodeGenerator::writeForwardedEvents(const Kelvo& kelvo) {
    if (handlesEvent(*this, kelvo, componentFacts, FACT_SLIDER, "scroll")) {
        addLine("        case WM_HSCROLL:");
        addLine("        case WM_VSCROLL:");
        // lParam is the trackbar's handle, and null when a scroll bar of the window itself sent
        // the message. SendMessageA runs WndProc again before it returns, with the identifier in
        // the low word and the scroll code in the high word, the layout of a real WM_COMMAND.
        addLine("            if (lParam) SendMessageA(hWnd, WM_COMMAND, "
                "MAKEWPARAM(GetDlgCtrlID((HWND)lParam), LOWORD(wParam)), lParam);");
        addLine("            return 0;");
    }
    if (handlesEvent(*this, kelvo, componentFacts, FACT_TAB, "select")) {
        addLine("        case WM_NOTIFY: {");
        addLine("            LPNMHDR nmh = (LPNMHDR)lParam;");
        addLine("            if (nmh && nmh->code == TCN_SELCHANGE) SendMessageA(hWnd, WM_COMMAND, "
                "MAKEWPARAM(nmh->idFrom, LBN_SELCHANGE), (LPARAM)nmh->hwndFrom);");
        // Leaves the switch for DefWindowProcA, so notifications other than a tab change keep
        // their default treatment.
        addLine("            break;");
        addLine("        }");
    }
}

// Texts, check boxes, radio buttons and group boxes paint their background with the brush
// their parent answers, by default the grey of dialogs: without colours of their own they
// take the window's background. Edit fields keep theirs (grey when read-only or disabled).
void CodeGenerator::writeWindowBackground(const Kelvo& /*kelvo*/) {
    if (!anyComponentHas(FACT_STATIC)) return;
    addLine("        case WM_CTLCOLORSTATIC: {");
    // Eight bytes are enough: GetClassNameA cuts a longer class name to seven characters and a
    // terminator, and such a name cannot equal "Edit".
    addLine("            char controlClass[8] = {0};");
    addLine("            GetClassNameA((HWND)lParam, controlClass, sizeof controlClass);");
    // Read-only and disabled edit fields also send WM_CTLCOLORSTATIC. The break hands them to
    // DefWindowProcA, which answers with their usual grey.
    addLine("            if (lstrcmpiA(controlClass, \"Edit\") == 0) break;");
    addLine("            SetTextColor((HDC)wParam, GetSysColor(COLOR_WINDOWTEXT));");
    addLine("            SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));");
    // The system owns this brush, so nothing in the generated program has to delete it.
    addLine("            return (LRESULT)GetSysColorBrush(COLOR_WINDOW);");
    addLine("        }");
}

// Writes one block that answers up to three messages. At run time it finds the control's
// identifier, picks the colours and the brush in a switch with one case for each coloured
// component, sets the text colours on the device context and returns the brush. The code it writes
// uses brushCache, which generateKelvo must have declared in WndProc.
void CodeGenerator::writeColourHandler(const Kelvo& kelvo) {
    // Edits, list boxes and combo boxes ask for their colours through messages of their own;
    // they are answered only when such a control has a colour.
    const bool editColours = anyComponentHas(FACT_EDIT_COLOURS);
    if (editColours) {
        addLine("        case WM_CTLCOLOREDIT:");
        addLine("        case WM_CTLCOLORLISTBOX:");
    }
    addLine("        case WM_CTLCOLORSTATIC: {");
    addLine("            HDC hdc = (HDC)wParam;");
    addLine("            HWND hCtrl = (HWND)lParam;");
    addLine("            int id = GetDlgCtrlID(hCtrl);");
    if (editColours) {
        // The edit field and the drop-down list of a combo box are windows of the combo box
        // with identifiers of their own: they take the colours of their combo box.
        for (std::size_t i = 0; i < kelvo.components.size(); ++i) {
            if (!(componentFacts[i] & FACT_COMBO)) continue;
            const auto& component = kelvo.components[i];
            addLine("            {");
            // GetComboBoxInfo fails unless the structure's size is filled in before the call; the
            // other members start at zero.
            addLine("                COMBOBOXINFO cbi = { sizeof(COMBOBOXINFO) };");
            addLine("                if (GetComboBoxInfo(h_" + component->name +
                    ", &cbi) && (hCtrl == cbi.hwndItem || hCtrl == cbi.hwndList)) id = " +
                    std::to_string(getControlId(component->name)) + ";");
            addLine("            }");
        }
    }
    // A component that sets just one of its two colours gets the other from here: red text without
    // a background is drawn on white. Identifiers without a case get black on white as well.
    addLine("            COLORREF textColor = RGB(0, 0, 0);");
    addLine("            COLORREF bgColor = RGB(255, 255, 255);");
    addLine("            HBRUSH hBrush = NULL;");
    addLine("            switch (id) {");
    for (std::size_t i = 0; i < kelvo.components.size(); ++i) {
        if (!(componentFacts[i] & FACT_COLOURS)) continue;
        const auto& component = kelvo.components[i];
        const ColorSettings colour = readColorSettings(*component);
        if (!colour.any()) continue;
        addLine("                case " + std::to_string(getControlId(component->name)) + ": {");
        if (!colour.text.empty())
            addLine("                    textColor = " +
                    colourCaseText(component->name, colour.text, colour.textProperty) + ";");
        if (!colour.background.empty())
            addLine("                    bgColor = " +
                    colourCaseText(component->name, colour.background, colour.backgroundProperty) +
                    ";");
        // Controls ask for their brush again whenever they repaint, so it is created on the first
        // request and kept; a new one per request would use up GDI handles. The key is the
        // identifier after the combo box mapping, so the parts of a combo box share one brush.
        addLine("                    auto it = brushCache.find(id);");
        addLine("                    if (it != brushCache.end()) {");
        addLine("                        hBrush = it->second;");
        addLine("                    } else {");
        addLine("                        hBrush = CreateSolidBrush(bgColor);");
        addLine("                        brushCache[id] = hBrush;");
        addLine("                    }");
        addLine("                    break;");
        addLine("                }");
    }
    addLine("                default:");
    addLine("                    break;");
    addLine("            }");
    addLine("            SetTextColor(hdc, textColor);");
    addLine("            SetBkColor(hdc, bgColor);");
    addLine("            if (hBrush) {");
    addLine("                return (LRESULT)hBrush;");
    addLine("            }");
    // Reached when the switch chose no brush. A stock object needs no deletion, so it stays out of
    // brushCache.
    addLine("            return (LRESULT)GetStockObject(WHITE_BRUSH);");
    addLine("        }");
}

// A handler can come from the component's own events or from the script, whose pairs of target and
// event generateKelvo collects in handledEvents. Before that collection just the component's own
// events are found.
bool CodeGenerator::handles(const Component& component, std::string_view event) const {
    for (const auto& own : component.events)
        if (own.first == event) return true;
    return !handledEvents.empty() && handledEvents.count({component.name, event}) > 0;
}

// Writes the window program from top to bottom in the order C++ needs: the global handles, the
// functions that create controls, CreateControls, the command functions, WndProc and WinMain. A
// null kelvo writes nothing, while a null script leaves handledEvents empty.
void CodeGenerator::generateKelvo(const Kelvo* kelvo, const Script* script) {
    if (!kelvo) return;
    const WindowSettings settings = readWindowSettings(*kelvo);
    handledEvents.clear();
    if (script)
        for (const auto& handler : script->handlers)
            if (handler) handledEvents.emplace(handler->target, handler->event);

    // Must come before the loops and writers below, which read componentFacts by the index of the
    // component.
    findComponentFacts(*kelvo);
    addLine("HWND hMainWnd;");
    for (std::size_t i = 0; i < kelvo->components.size(); ++i)
        if (componentFacts[i] & FACT_HANDLE)
            lineStart() << "HWND h_" << kelvo->components[i]->name << ";\n";
    addLine("");

    // The parts are written ahead of CreateControls, which calls them. With a count of 0 there are
    // none, and the components are written straight into its body.
    const std::size_t controlParts = writeControlParts(*kelvo);
    addLine("void CreateControls(HWND hWnd) {");
    ++indent;
    addLine("hMainWnd = hWnd;");
    if (controlParts)
        writeControlPartCalls(controlParts);
    else
        writeComponents(*kelvo);
    --indent;
    addLine("}");
    addLine("");
    const std::vector<int> commandParts = writeCommandParts(kelvo, script);

    // This one flag decides on the declaration of brushCache, the colour handler and the clean-up
    // in WM_DESTROY. They must keep sharing it, because the last two name the variable that the
    // first declares.
    const bool colours = anyComponentHas(FACT_COLOURS_WITHIN);
    addLine("LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {");
    ++indent;
    if (colours) addLine("    static std::map<int, HBRUSH> brushCache;");
    addLine("    switch (msg) {");
    addLine("        case WM_CREATE:");
    // WM_CREATE arrives while CreateWindowExA is still running, so the controls and their handles
    // exist before WinMain goes on to the fonts. The load handlers follow this call and can
    // therefore use the controls.
    addLine("            CreateControls(hWnd);");
    indent += 3;
    writeHandlersOfKind(kelvo, script, HandlerKind::WindowLoad);
    indent -= 3;
    addLine("            return 0;");
    addLine("        case WM_COMMAND:");
    // Exactly one branch supplies the body of the WM_COMMAND case. The plain break matters when
    // there are no command handlers: without it the case would fall through into the next one
    // written.
    if (!commandParts.empty())
        writeCommandPartTable(commandParts);
    else if (hasHandlerOfKind(kelvo, script, HandlerKind::Command))
        generateEventDispatcher(kelvo, script);
    else
        addLine("            break;");
    writeTimerDispatch(kelvo, script);
    writeWindowEvents(kelvo, script);
    writeCanvasPaint(kelvo, script);
    writeCanvasMouse(kelvo, script);
    writeForwardedEvents(*kelvo);
    // Both writers emit a WM_CTLCOLORSTATIC case, and a switch cannot hold the same label twice,
    // so one or the other is called.
    if (colours)
        writeColourHandler(*kelvo);
    else
        writeWindowBackground(*kelvo);
    addLine("        case WM_DPICHANGED:");
    // The high word of wParam is the new DPI, and lParam points to the window rectangle that
    // Windows suggests for it.
    addLine("            kelvo_apply_dpi(hWnd, HIWORD(wParam), (const RECT*)lParam);");
    addLine("            return 0;");
    addLine("        case WM_DESTROY: {");
    if (colours) {
        addLine("            for (auto& pair : brushCache) {");
        addLine("                DeleteObject(pair.second);");
        addLine("            }");
        addLine("            brushCache.clear();");
    }
    // Makes GetMessageA return 0, which ends the loop in WinMain; the 0 given here becomes the
    // exit code through msg.wParam.
    addLine("            PostQuitMessage(0);");
    addLine("            return 0;");
    addLine("        }");
    addLine("    }");
    addLine("    return DefWindowProcA(hWnd, msg, wParam, lParam);");
    --indent;
    addLine("}");
    addLine("");

    // Registration and creation must name the same class, so both take this string: a kelvo named
    // "Main" gives "MainClass".
    const std::string windowClass = kelvo->name + "Class";
    addLine("int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance,");
    addLine("    LPSTR lpCmdLine, int nCmdShow) {");
    ++indent;
    addLine("hInst = hInstance;");
    addLine("");
    addLine("// Enable visual styles");
    addLine("INITCOMMONCONTROLSEX icex;");
    addLine("icex.dwSize = sizeof(INITCOMMONCONTROLSEX);");
    addLine("icex.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | "
            "ICC_UPDOWN_CLASS | ICC_TAB_CLASSES;");
    // The common control classes must be registered before CreateWindowExA, since that call
    // already creates the controls through WM_CREATE.
    addLine("InitCommonControlsEx(&icex);");
    addLine("");
    addLine("WNDCLASSEXA wc = { sizeof(WNDCLASSEXA) };");
    addLine("wc.lpfnWndProc = WndProc;");
    addLine("wc.hInstance = hInstance;");
    addLine("wc.hCursor = LoadCursorA(NULL, IDC_ARROW);");
    // The executable's icon must be resource number 1 for these calls to find it. Without an icon
    // setting both members stay null from the initializer, and Windows uses its default icon.
    if (identity.icon.given()) {
        addLine("wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(1));");
        addLine("wc.hIconSm = (HICON)LoadImageA(hInstance, MAKEINTRESOURCEA(1), IMAGE_ICON,");
        addLine("    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);");
    }
    // Win32 expects a system colour index plus one here. The result is the same colour that
    // writeWindowBackground gives to texts and check boxes.
    addLine("wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);");
    addLine("wc.lpszClassName = \"" + windowClass + "\";");
    addLine("RegisterClassExA(&wc);");
    addLine("");
    // The converted title is a temporary that lives until the end of the whole call, so its
    // c_str() stays valid while the window is created.
    addLine("HWND hWnd = CreateWindowExA(0, \"" + windowClass + "\", utf8_to_acp(\"" +
            escapeString(settings.title) + "\").c_str(),");
    addLine("    WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,");
    addLine("    " + std::to_string(settings.width) + ", " + std::to_string(settings.height) + ",");
    addLine("    NULL, NULL, hInstance, NULL);");
    addLine("");
    addLine("if (!hWnd) return 1;");
    addLine("");
    // The system's message font, unless the window chooses one; a component may choose its own.
    auto fontArguments = [](const FontSetting& font) {
        return "\"" + escapeString(font.face) + "\", " + std::to_string(font.points);
    };
    const std::optional<FontSetting> windowFont = readFontSetting(kelvo->properties);
    addLine("// Apply font to main window and all child controls");
    addLine("HFONT hMainFont = kelvo_font_at_96(" +
            (windowFont ? fontArguments(*windowFont) : std::string("NULL, 0")) + ");");
    addLine("if (hMainFont) {");
    ++indent;
    addLine("    SendMessageA(hWnd, WM_SETFONT, (WPARAM)hMainFont, TRUE);");
    // EnumChildWindows also reaches children of children. The lambda captures nothing, as a
    // callback pointer requires, and receives the font through lParam.
    addLine("    EnumChildWindows(hWnd, [](HWND hChild, LPARAM lParam) -> BOOL {");
    ++indent;
    addLine("        SendMessageA(hChild, WM_SETFONT, (WPARAM)lParam, TRUE);");
    addLine("        return TRUE;");
    --indent;
    addLine("    }, (LPARAM)hMainFont);");
    --indent;
    addLine("}");
    // Has to follow the enumeration above, which would otherwise replace a component's own font
    // with the window's.
    for (std::size_t i = 0; i < kelvo->components.size(); ++i) {
        const Component* component = kelvo->components[i].get();
        if (!component || !(componentFacts[i] & FACT_HANDLE)) continue;
        if (const std::optional<FontSetting> font = readFontSetting(component->properties))
            addLine("SendMessageA(h_" + component->name + ", WM_SETFONT, (WPARAM)kelvo_font_at_96(" +
                    fontArguments(*font) + "), TRUE);");
    }
    addLine("");
    // Runs after the fonts are set and before the window is shown, so the first display already
    // has the right scale. NULL stands for the rectangle, as there is no suggested one at this
    // point.
    addLine("kelvo_apply_dpi(hWnd, kelvo_dpi_of(hWnd), NULL);");
    addLine("ShowWindow(hWnd, nCmdShow);");
    addLine("UpdateWindow(hWnd);");
    addLine("");
    addLine("MSG msg;");
    addLine("while (GetMessageA(&msg, NULL, 0, 0)) {");
    addLine("    TranslateMessage(&msg);");
    addLine("    DispatchMessageA(&msg);");
    addLine("}");
    addLine("return (int)msg.wParam;");
    --indent;
    addLine("}");
}

} // namespace Kelvo6
