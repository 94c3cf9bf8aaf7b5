// The window program of main.cpp: control handles, CreateControls, WndProc with its colour
// handler, and WinMain with the window class, the font and the message loop.
#include "codegen/code_generator.hpp"

namespace Kelvo6 {

namespace {

// These values stand when the window does not set the property, or sets it to something other than
// a literal.
struct WindowSettings {
    std::string title = "Kelvo6 Application";
    int width = 800;
    int height = 600;
};

// Reads only literal values, since the size and title are written into the generated text as
// constants; a computed value is passed over without an error. When a property is written twice,
// the later one wins.
WindowSettings readWindowSettings(const Kelvo& kelvo) {
    WindowSettings s;
    for (const Property& prop : kelvo.properties) {
        const auto* lit = dynamic_cast<const LiteralExpr*>(prop.value.get());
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

// A null script counts as one without handlers, and empty places in the component list are
// skipped.
bool hasAnyHandler(const Kelvo& kelvo, const Script* script) {
    if (script && !script->handlers.empty()) return true;
    for (const auto& component : kelvo.components)
        if (component && !component->events.empty()) return true;
    return false;
}

} // namespace

// Writes the window program in the order C++ needs its names: handles first, then CreateControls
// which fills them, WndProc which calls CreateControls, and WinMain which registers WndProc. A
// null kelvo writes nothing.
void CodeGenerator::generateKelvo(const Kelvo* kelvo, const Script* script) {
    if (!kelvo) return;
    const WindowSettings settings = readWindowSettings(*kelvo);

    addLine("HWND hMainWnd;");
    // Menus and timers get no handle variable. The component's name becomes part of a C++
    // identifier, so a component "ok" is declared as h_ok.
    for (const auto& component : kelvo->components)
        if (component && component->type != "menu" && component->type != "timer")
            addLine("HWND h_" + component->name + ";");
    addLine("");

    addLine("void CreateControls(HWND hWnd) {");
    ++indent;
    // Set before the controls are made, because WM_CREATE arrives while CreateWindowExA is still
    // running and WinMain does not have the handle yet.
    addLine("hMainWnd = hWnd;");
    for (const auto& component : kelvo->components)
        generateComponent(component.get());
    --indent;
    addLine("}");
    addLine("");

    // One answer governs the brush cache, the colour handler that fills it and the cleanup in
    // WM_DESTROY. The latter two name brushCache, so the three tests must stay the same.
    const bool colours = hasCustomColors(kelvo);
    addLine("LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {");
    ++indent;
    if (colours) addLine("    static std::map<int, HBRUSH> brushCache;");
    addLine("    switch (msg) {");
    addLine("        case WM_CREATE:");
    addLine("            CreateControls(hWnd);");
    addLine("            return 0;");
    addLine("        case WM_COMMAND:");
    if (hasAnyHandler(*kelvo, script))
        generateEventDispatcher(kelvo, script);
    else
        addLine("            break;");
    if (colours) {
        addLine("        case WM_CTLCOLORSTATIC: {");
        addLine("            HDC hdc = (HDC)wParam;");
        addLine("            HWND hCtrl = (HWND)lParam;");
        addLine("            int id = GetDlgCtrlID(hCtrl);");
        // A case below may replace only one of these colours: a control with just a text colour
        // keeps the white background and gets a white brush.
        addLine("            COLORREF textColor = RGB(0, 0, 0);");
        addLine("            COLORREF bgColor = RGB(255, 255, 255);");
        addLine("            HBRUSH hBrush = NULL;");
        addLine("            switch (id) {");
        for (const auto& component : kelvo->components) {
            if (!component) continue;
            const ColorSettings colour = readColorSettings(*component);
            if (!colour.any()) continue;
            // The case label must be the identifier the control was created with, as GetDlgCtrlID
            // returns it at run time. The braces let each case declare its own it.
            addLine("                case " + std::to_string(getControlId(component->name)) +
                    ": {");
            if (!colour.text.empty())
                addLine("                    textColor = " + colorToRGB(colour.text) + ";");
            if (!colour.background.empty())
                addLine("                    bgColor = " + colorToRGB(colour.background) + ";");
            // The system does not free a brush returned from this message, so making one per
            // message would use up GDI objects. An identifier's background never changes in the
            // generated code, so one brush per identifier is enough.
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
        // hBrush is still NULL for a control without a case; it then gets the stock white brush,
        // which is not cached and needs no deletion.
        addLine("            if (hBrush) {");
        addLine("                return (LRESULT)hBrush;");
        addLine("            }");
        addLine("            return (LRESULT)GetStockObject(WHITE_BRUSH);");
        addLine("        }");
    }
    addLine("        case WM_DESTROY: {");
    if (colours) {
        addLine("            for (auto& pair : brushCache) {");
        addLine("                DeleteObject(pair.second);");
        addLine("            }");
        // Child windows are destroyed after their parent's WM_DESTROY, so a late colour message
        // must not find a deleted brush in the map.
        addLine("            brushCache.clear();");
    }
    addLine("            PostQuitMessage(0);");
    addLine("            return 0;");
    addLine("        }");
    addLine("    }");
    addLine("    return DefWindowProcA(hWnd, msg, wParam, lParam);");
    --indent;
    addLine("}");
    addLine("");

    // Registration and creation must use the same class name, or CreateWindowExA finds no class; a
    // window named "Demo" gives "DemoClass".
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
    // Must run before CreateWindowExA, whose WM_CREATE already creates the controls that need
    // these classes.
    addLine("InitCommonControlsEx(&icex);");
    addLine("");
    // The initialiser sets the size member and zeroes the rest, so fields not assigned below are
    // null or 0.
    addLine("WNDCLASSEXA wc = { sizeof(WNDCLASSEXA) };");
    addLine("wc.lpfnWndProc = WndProc;");
    addLine("wc.hInstance = hInstance;");
    addLine("wc.hCursor = LoadCursorA(NULL, IDC_ARROW);");
    // A system colour given in place of a brush must be its index plus one.
    addLine("wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);");
    addLine("wc.lpszClassName = \"" + windowClass + "\";");
    addLine("RegisterClassExA(&wc);");
    addLine("");
    // The title is converted when the program runs, because the A functions take text in the
    // system's ANSI code page.
    addLine("HWND hWnd = CreateWindowExA(0, \"" + windowClass + "\", utf8_to_acp(\"" +
            escapeString(settings.title) + "\").c_str(),");
    addLine("    WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,");
    // This is the size of the whole window, so the area for controls is smaller by the frame and
    // title bar.
    addLine("    " + std::to_string(settings.width) + ", " + std::to_string(settings.height) + ",");
    addLine("    NULL, NULL, hInstance, NULL);");
    addLine("");
    // Without a window nothing would post WM_QUIT, and the message loop would wait forever.
    addLine("if (!hWnd) return 1;");
    addLine("");
    addLine("// Apply font to main window and all child controls");
    // The negative height asks for a character height of 20 rather than a cell height.
    addLine("HFONT hMainFont = CreateFontA(");
    addLine("    -20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,");
    addLine("    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,");
    addLine("    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, \"LXGW WenKai Mono Medium\");");
    addLine("if (hMainFont) {");
    ++indent;
    addLine("    SendMessageA(hWnd, WM_SETFONT, (WPARAM)hMainFont, TRUE);");
    // Runs after CreateWindowExA so that the controls exist; ones created later are not reached.
    // The lambda captures nothing, as a Windows callback requires, so the font travels through the
    // LPARAM.
    addLine("    EnumChildWindows(hWnd, [](HWND hChild, LPARAM lParam) -> BOOL {");
    ++indent;
    addLine("        SendMessageA(hChild, WM_SETFONT, (WPARAM)lParam, TRUE);");
    addLine("        return TRUE;");
    --indent;
    addLine("    }, (LPARAM)hMainFont);");
    --indent;
    addLine("}");
    addLine("");
    addLine("ShowWindow(hWnd, nCmdShow);");
    addLine("UpdateWindow(hWnd);");
    addLine("");
    addLine("MSG msg;");
    // The loop ends when GetMessageA returns 0 for the WM_QUIT posted in WM_DESTROY; its wParam,
    // the 0 given to PostQuitMessage, becomes the exit code.
    addLine("while (GetMessageA(&msg, NULL, 0, 0)) {");
    addLine("    TranslateMessage(&msg);");
    addLine("    DispatchMessageA(&msg);");
    addLine("}");
    addLine("return (int)msg.wParam;");
    --indent;
    addLine("}");
}

} // namespace Kelvo6
