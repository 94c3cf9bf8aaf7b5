// Screen scale: the program is aware of each monitor's DPI. Positions, sizes and the font are
// written for 96 DPI (100 %); when the window shows, and whenever it moves to a monitor of
// another scale, the window, every control and the font are laid out again for the window's
// DPI, so that the window keeps its physical size and draws sharp.
inline UINT kelvo_dpi_of(HWND window) {
    typedef UINT(WINAPI * DpiForWindow)(HWND);
    static DpiForWindow dpiForWindow = (DpiForWindow)(void*)GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    UINT dpi = dpiForWindow ? dpiForWindow(window) : 0;
    if (!dpi) {
        HDC dc = GetDC(window);
        dpi = (UINT)GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(window, dc);
    }
    return dpi ? dpi : 96;
}
// The DPI the window is laid out for.
inline UINT& kelvo_current_dpi() { static UINT dpi = 96; return dpi; }
inline int kelvo_to_screen(int v) { return MulDiv(v, (int)kelvo_current_dpi(), 96); }
inline int kelvo_from_screen(int v) { return MulDiv(v, 96, (int)kelvo_current_dpi()); }
struct KelvoLayout { HWND control; RECT at96; HFONT font96; };
inline std::vector<KelvoLayout>& kelvo_layouts() { static std::vector<KelvoLayout> layouts; return layouts; }
// Lays the window out for `dpi`; the first call records the 96-DPI layout of the controls.
// `suggested` is the window's new rectangle from WM_DPICHANGED, or NULL.
inline void kelvo_apply_dpi(HWND window, UINT dpi, const RECT* suggested) {
    static bool recorded = false;
    static SIZE size96 = {0, 0};
    static HFONT windowFont96 = NULL;
    // Each font of the window at 96 DPI with the one made of it for the current DPI.
    static std::vector<std::pair<HFONT, HFONT>> scaledFonts;
    if (!recorded) {
        recorded = true;
        RECT outer;
        GetWindowRect(window, &outer);
        size96.cx = outer.right - outer.left;
        size96.cy = outer.bottom - outer.top;
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            KelvoLayout layout = {child, {0, 0, 0, 0}, (HFONT)SendMessageA(child, WM_GETFONT, 0, 0)};
            GetWindowRect(child, &layout.at96);
            MapWindowPoints(NULL, window, (POINT*)&layout.at96, 2);
            // A combo box is as tall as its drop-down list, not as its closed box.
            char name[16] = {0};
            GetClassNameA(child, name, sizeof name);
            RECT list;
            if (lstrcmpiA(name, "ComboBox") == 0 && SendMessageA(child, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&list))
                layout.at96.bottom = layout.at96.top + (list.bottom - list.top);
            kelvo_layouts().push_back(layout);
        }
        windowFont96 = (HFONT)SendMessageA(window, WM_GETFONT, 0, 0);
    }
    if (dpi == kelvo_current_dpi() && !suggested) return;
    kelvo_current_dpi() = dpi;
    std::vector<std::pair<HFONT, HFONT>> fonts;
    auto scaled = [&fonts, dpi](HFONT font96) {
        if (!font96) font96 = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        for (const auto& made : fonts)
            if (made.first == font96) return made.second;
        LOGFONTA lf;
        if (!GetObjectA(font96, sizeof lf, &lf)) return (HFONT)NULL;
        lf.lfHeight = MulDiv(lf.lfHeight, (int)dpi, 96);
        HFONT font = CreateFontIndirectA(&lf);
        if (font) fonts.push_back(std::make_pair(font96, font));
        return font;
    };
    if (HFONT font = scaled(windowFont96)) SendMessageA(window, WM_SETFONT, (WPARAM)font, FALSE);
    for (const KelvoLayout& layout : kelvo_layouts())
        if (HFONT font = scaled(layout.font96)) SendMessageA(layout.control, WM_SETFONT, (WPARAM)font, FALSE);
    for (const auto& old : scaledFonts) DeleteObject(old.second);
    scaledFonts.swap(fonts);
    for (const KelvoLayout& layout : kelvo_layouts()) {
        const RECT& r = layout.at96;
        MoveWindow(layout.control, kelvo_to_screen(r.left), kelvo_to_screen(r.top), kelvo_to_screen(r.right - r.left), kelvo_to_screen(r.bottom - r.top), TRUE);
    }
    if (suggested) {
        SetWindowPos(window, NULL, suggested->left, suggested->top, suggested->right - suggested->left, suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(window, NULL, 0, 0, kelvo_to_screen(size96.cx), kelvo_to_screen(size96.cy), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    InvalidateRect(window, NULL, TRUE);
}
