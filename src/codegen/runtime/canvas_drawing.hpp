// Canvas drawing: while an on paint handler runs, the drawing calls act on the canvas being
// painted, on a white ground, clipped to the canvas. They draw on the canvas itself (not on a
// bitmap shown afterwards), so that Windows' GDI scaling keeps lines and text sharp at every
// screen scale; pens, brushes and fonts are released afterwards, however the handler ends.
inline COLORREF kelvo_colour(const Value& colour) {
    // The names are in lower case because the text is lowered before the comparison. A new entry
    // with a capital letter would never match.
    static const struct { const char* name; COLORREF rgb; } names[] = {
        {"black", RGB(0, 0, 0)}, {"silver", RGB(192, 192, 192)}, {"gray", RGB(128, 128, 128)}, {"grey", RGB(128, 128, 128)},
        {"white", RGB(255, 255, 255)}, {"maroon", RGB(128, 0, 0)}, {"red", RGB(255, 0, 0)}, {"purple", RGB(128, 0, 128)},
        {"fuchsia", RGB(255, 0, 255)}, {"green", RGB(0, 128, 0)}, {"lime", RGB(0, 255, 0)}, {"olive", RGB(128, 128, 0)},
        {"yellow", RGB(255, 255, 0)}, {"navy", RGB(0, 0, 128)}, {"blue", RGB(0, 0, 255)}, {"teal", RGB(0, 128, 128)},
        {"aqua", RGB(0, 255, 255)}, {"orange", RGB(255, 165, 0)},
    };
    // A value of another type is turned into text too, so a number ends in the error at the
    // bottom. Lowering A to Z lets Red and #FF8000 through in either case.
    std::string text = colour.isString() || colour.isColor() ? colour.str() : colour.toString();
    for (char& c : text) if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    for (const auto& named : names) if (text == named.name) return named.rgb;
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1); };
    // Length 4 is #RGB and length 7 is #RRGGBB, so at most six digits land in v. One character
    // that is no hex digit makes the whole text invalid.
    if ((text.size() == 4 || text.size() == 7) && text[0] == '#') {
        int v[6];
        for (size_t i = 1; i < text.size(); i++) if ((v[i - 1] = digit(text[i])) < 0) throw std::runtime_error("not a colour: " + text);
        // Multiplying by 17 doubles a digit, as f becomes ff: #f80 gives 255, 136, 0. The long
        // form pairs the digits instead, so #ff8000 gives 255, 128, 0.
        if (text.size() == 4) return RGB(v[0] * 17, v[1] * 17, v[2] * 17);
        return RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    }
    throw std::runtime_error("not a colour: " + text + " (a colour name, #RGB or #RRGGBB)");
}
inline int kelvo_coord(const Value& v) {
    if (!v.isInt() && !v.isFloat()) throw std::runtime_error("a position or size must be a number, not " + v.toString());
    // The cast cuts towards zero, so half is added away from zero first: 2.5 becomes 3 and -2.5
    // becomes -3.
    return v.isInt() ? (int)v.intValue() : (int)(v.floatValue() < 0 ? v.floatValue() - 0.5 : v.floatValue() + 0.5);
}
// Holds the state of one paint. While it lives, current() points to it and the drawing functions
// reach it through kelvo_paint(); its destructor puts the device context back and frees what they
// made.
struct KelvoCanvasPaint {
    HDC dc;
    int saved;
    // These three are created by the drawing calls and owned here; NULL means that the stock
    // object or the control's own font is still in use. The old objects below are borrowed and
    // must not be deleted.
    HPEN pen = NULL;
    HBRUSH brush = NULL;
    HFONT font = NULL;
    HGDIOBJ oldPen, oldBrush, oldFont;
    COLORREF penColour = RGB(0, 0, 0), brushColour = RGB(0, 0, 0);
    static KelvoCanvasPaint*& current() { static KelvoCanvasPaint* paint = NULL; return paint; }
    explicit KelvoCanvasPaint(const DRAWITEMSTRUCT* item) : dc(item->hDC), saved(SaveDC(item->hDC)) {
        const RECT& area = item->rcItem;
        // The clip is set before the origin moves, because the item's rectangle is in the
        // coordinates of the unmoved context. Afterwards (0, 0) is the canvas's corner.
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        SetViewportOrgEx(dc, area.left, area.top, NULL);
        RECT all = {0, 0, area.right - area.left, area.bottom - area.top};
        // Filled before the scaling is set up, since this rectangle is in pixels.
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        // Drawing positions and sizes are at 96 DPI, like those of the controls.
        SetMapMode(dc, MM_ANISOTROPIC);
        // The extents take effect only in a scalable mapping mode, so the mode comes first. At 144
        // DPI, 96 units cover 144 pixels, and a position of 10 lands on pixel 15.
        SetWindowExtEx(dc, 96, 96, NULL);
        SetViewportExtEx(dc, (int)kelvo_current_dpi(), (int)kelvo_current_dpi(), NULL);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        // A control without a font of its own answers WM_GETFONT with NULL; the default GUI font
        // then stands in.
        oldFont = SelectObject(dc, (HFONT)SendMessageA(item->hwndItem, WM_GETFONT, 0, 0) ? (HGDIOBJ)SendMessageA(item->hwndItem, WM_GETFONT, 0, 0) : GetStockObject(DEFAULT_GUI_FONT));
        oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        // With the empty brush selected, Rectangle and Ellipse draw just their outline. The fill
        // functions bring in their own brush.
        oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        current() = this;
    }
    ~KelvoCanvasPaint() {
        // The old objects go back first, because GDI does not delete a pen or font properly while
        // it is selected. RestoreDC then undoes the clip, origin and mapping.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldFont);
        RestoreDC(dc, saved);
        if (pen) DeleteObject(pen);
        if (brush) DeleteObject(brush);
        if (font) DeleteObject(font);
        current() = NULL;
    }
    // A copy would delete the same handles a second time.
    KelvoCanvasPaint(const KelvoCanvasPaint&) = delete;
    KelvoCanvasPaint& operator=(const KelvoCanvasPaint&) = delete;
};
inline KelvoCanvasPaint& kelvo_paint(const char* call) {
    KelvoCanvasPaint* paint = KelvoCanvasPaint::current();
    if (!paint) throw std::runtime_error(std::string(call) + "() draws only while a canvas's on paint handler runs");
    return *paint;
}
inline void kelvo_draw_pen(const Value& colour, const Value& width = Value(1)) {
    KelvoCanvasPaint& p = kelvo_paint("pen");
    p.penColour = kelvo_colour(colour);
    HPEN pen = CreatePen(PS_SOLID, kelvo_coord(width), p.penColour);
    // The new pen replaces the old one in the context before the old one is deleted. Text takes
    // the pen's colour as well.
    SelectObject(p.dc, pen);
    if (p.pen) DeleteObject(p.pen);
    p.pen = pen;
    SetTextColor(p.dc, p.penColour);
}
inline void kelvo_draw_brush(const Value& colour) {
    KelvoCanvasPaint& p = kelvo_paint("brush");
    p.brushColour = kelvo_colour(colour);
    // The brush is stored but not selected, so rect and ellipse stay unfilled and the previous
    // brush can be deleted at once.
    HBRUSH brush = CreateSolidBrush(p.brushColour);
    if (p.brush) DeleteObject(p.brush);
    p.brush = brush;
}
inline void kelvo_draw_font(const Value& size) {
    KelvoCanvasPaint& p = kelvo_paint("font");
    LOGFONTA lf = {};
    // Starting from the current font keeps its face and weight. The negative height asks for
    // character height without internal leading, and width 0 lets Windows choose a width to match.
    GetObjectA(GetCurrentObject(p.dc, OBJ_FONT), sizeof lf, &lf);
    lf.lfHeight = -kelvo_coord(size);
    lf.lfWidth = 0;
    HFONT font = CreateFontIndirectA(&lf);
    SelectObject(p.dc, font);
    if (p.font) DeleteObject(p.font);
    p.font = font;
}
inline void kelvo_draw_line(const Value& x1, const Value& y1, const Value& x2, const Value& y2) {
    KelvoCanvasPaint& p = kelvo_paint("line");
    MoveToEx(p.dc, kelvo_coord(x1), kelvo_coord(y1), NULL);
    LineTo(p.dc, kelvo_coord(x2), kelvo_coord(y2));
}
inline void kelvo_draw_rect(const Value& x, const Value& y, const Value& w, const Value& h) {
    KelvoCanvasPaint& p = kelvo_paint("rect");
    int l = kelvo_coord(x), t = kelvo_coord(y);
    Rectangle(p.dc, l, t, l + kelvo_coord(w), t + kelvo_coord(h));
}
inline void kelvo_draw_fillRect(const Value& x, const Value& y, const Value& w, const Value& h) {
    KelvoCanvasPaint& p = kelvo_paint("fillRect");
    int l = kelvo_coord(x), t = kelvo_coord(y);
    RECT r = {l, t, l + kelvo_coord(w), t + kelvo_coord(h)};
    HBRUSH brush = p.brush ? p.brush : (HBRUSH)GetStockObject(BLACK_BRUSH);
    FillRect(p.dc, &r, brush);
}
inline void kelvo_draw_ellipse(const Value& x, const Value& y, const Value& w, const Value& h) {
    KelvoCanvasPaint& p = kelvo_paint("ellipse");
    int l = kelvo_coord(x), t = kelvo_coord(y);
    Ellipse(p.dc, l, t, l + kelvo_coord(w), t + kelvo_coord(h));
}
inline void kelvo_draw_fillEllipse(const Value& x, const Value& y, const Value& w, const Value& h) {
    KelvoCanvasPaint& p = kelvo_paint("fillEllipse");
    int l = kelvo_coord(x), t = kelvo_coord(y);
    HGDIOBJ pen = SelectObject(p.dc, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(p.dc, p.brush ? (HGDIOBJ)p.brush : GetStockObject(BLACK_BRUSH));
    // Without a pen GDI draws the shape slightly smaller at the right and bottom, which the added
    // 1 makes up for.
    Ellipse(p.dc, l, t, l + kelvo_coord(w) + 1, t + kelvo_coord(h) + 1);
    // Putting the brush back leaves the canvas's own brush unselected, as kelvo_draw_brush() needs
    // when it deletes it.
    SelectObject(p.dc, brush);
    SelectObject(p.dc, pen);
}
inline void kelvo_draw_drawText(const Value& x, const Value& y, const Value& text) {
    KelvoCanvasPaint& p = kelvo_paint("drawText");
    // TextOutA takes ANSI bytes and a byte count, so the length is measured after the conversion.
    const std::string shown = utf8_to_acp(text.isString() ? text.str() : text.toString());
    TextOutA(p.dc, kelvo_coord(x), kelvo_coord(y), shown.c_str(), (int)shown.size());
}
// Mouse events of a canvas reach the window (a canvas lets the pointer through). A press on
// the canvas captures the mouse, so that the moves and the release of a drag that leaves it
// still reach it; positions are in the canvas's own coordinates.
inline bool kelvo_canvas_mouse(HWND window, HWND canvas, UINT msg, LPARAM lParam, POINT* at) {
    // Shared by all canvases: it names the one whose press is still held, or NULL.
    static HWND pressed = NULL;
    // The casts keep the sign: during a drag past the left edge the low word 0xFFFB means -5, not
    // 65531.
    POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    RECT r;
    GetWindowRect(canvas, &r);
    MapWindowPoints(NULL, window, (POINT*)&r, 2);
    const bool inside = IsWindowVisible(canvas) && PtInRect(&r, p);
    const bool mine = pressed == canvas;
    if (msg == WM_LBUTTONDOWN) {
        if (!inside) return false;
        pressed = canvas;
        SetCapture(window);
    } else if (msg == WM_LBUTTONUP) {
        // A release counts for the canvas that took the press, even outside it; a release over a
        // canvas that was not pressed is refused.
        if (!mine) return false;
        pressed = NULL;
        ReleaseCapture();
    } else if (!inside && !mine) {
        return false;
    }
    // The position is written just when the result is true. A drag to the left of or above the
    // canvas gives negative differences here.
    at->x = kelvo_from_screen(p.x - r.left);
    at->y = kelvo_from_screen(p.y - r.top);
    return true;
}
inline Value kelvo_mouse_value(const POINT& at) {
    Value mouse;
    mouse["x"] = Value((long long)at.x);
    mouse["y"] = Value((long long)at.y);
    return mouse;
}
