// Control properties: text, check state and position of a window control, given as the
// handle value that handlers see. A value that is not a control handle is left alone.
inline HWND kelvo_control_window(const Value& control) {
    return control.isHandle() ? (HWND)control.asHandle() : NULL;
}
inline void kelvo_set_control_text(const Value& control, const Value& text) {
    HWND h = kelvo_control_window(control);
    if (!h) return;
    SetWindowTextA(h, utf8_to_acp(text.isString() ? text.str() : text.toString()).c_str());
}
inline Value kelvo_get_checked(const Value& control) {
    HWND h = kelvo_control_window(control);
    if (!h) return Value();
    return Value(SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED);
}
inline void kelvo_set_checked(const Value& control, const Value& on) {
    HWND h = kelvo_control_window(control);
    if (!h) return;
    SendMessageA(h, BM_SETCHECK, on.asBool() ? BST_CHECKED : BST_UNCHECKED, 0);
}
inline Value kelvo_get_slider_pos(const Value& control) {
    HWND h = kelvo_control_window(control);
    if (!h) return Value();
    return Value((long long)SendMessageA(h, TBM_GETPOS, 0, 0));
}
inline void kelvo_set_slider_pos(const Value& control, const Value& pos) {
    HWND h = kelvo_control_window(control);
    if (!h) return;
    SendMessageA(h, TBM_SETPOS, TRUE, (LPARAM)pos.asInt());
}
inline Value kelvo_get_progress_pos(const Value& control) {
    HWND h = kelvo_control_window(control);
    if (!h) return Value();
    return Value((long long)SendMessageA(h, PBM_GETPOS, 0, 0));
}
inline void kelvo_set_progress_pos(const Value& control, const Value& pos) {
    HWND h = kelvo_control_window(control);
    if (!h) return;
    SendMessageA(h, PBM_SETPOS, (WPARAM)pos.asInt(), 0);
}
