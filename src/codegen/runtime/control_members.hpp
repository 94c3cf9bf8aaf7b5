// Control members: state, focus and the entries of list and combo boxes, given the handle
// value that handlers see. A value that is not a control handle has none of them.
inline HWND kelvo_member_window(const Value& control) {
    if (!control.isHandle() || !control.asHandle()) throw std::runtime_error("not a control: " + control.toString());
    return (HWND)control.asHandle();
}
inline std::string kelvo_member_text(const Value& text) {
    return utf8_to_acp(text.isString() ? text.str() : text.toString());
}
inline Value kelvo_get_enabled(const Value& control) { return Value(IsWindowEnabled(kelvo_member_window(control)) != 0); }
inline void kelvo_set_enabled(const Value& control, const Value& on) { EnableWindow(kelvo_member_window(control), on.asBool() ? TRUE : FALSE); }
inline Value kelvo_get_visible(const Value& control) { return Value(IsWindowVisible(kelvo_member_window(control)) != 0); }
inline void kelvo_set_visible(const Value& control, const Value& on) { ShowWindow(kelvo_member_window(control), on.asBool() ? SW_SHOW : SW_HIDE); }
inline void kelvo_focus(const Value& control) { SetFocus(kelvo_member_window(control)); }
inline Value kelvo_get_read_only(const Value& control) { return Value((GetWindowLongA(kelvo_member_window(control), GWL_STYLE) & ES_READONLY) != 0); }
inline void kelvo_set_read_only(const Value& control, const Value& on) { SendMessageA(kelvo_member_window(control), EM_SETREADONLY, on.asBool() ? TRUE : FALSE, 0); }
inline void kelvo_redraw(const Value& control) { InvalidateRect(kelvo_member_window(control), NULL, FALSE); }
// List boxes and combo boxes take the same messages under different names.
struct KelvoListMessages { UINT add, insert, remove, reset, count, getSel, setSel, textLen, text; };
inline const KelvoListMessages& kelvo_list_messages(HWND h) {
    static const KelvoListMessages list = {LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXTLEN, LB_GETTEXT};
    static const KelvoListMessages combo = {CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT};
    char name[16] = {0};
    GetClassNameA(h, name, sizeof name);
    return lstrcmpiA(name, "ComboBox") == 0 ? combo : list;
}
inline long long kelvo_list_size(HWND h) { return (long long)SendMessageA(h, kelvo_list_messages(h).count, 0, 0); }
inline long long kelvo_list_index(HWND h, const Value& index, long long limit) {
    if (!index.isInt() && !index.isFloat()) throw std::out_of_range("an item index must be a number, not " + index.toString());
    long long i = (long long)index.asFloat();
    if (i < 0 || i >= limit) throw std::out_of_range("item index " + std::to_string(i) + " out of range for " + std::to_string(kelvo_list_size(h)) + " items");
    return i;
}
inline std::string kelvo_list_item(HWND h, long long i) {
    const KelvoListMessages& m = kelvo_list_messages(h);
    LRESULT len = SendMessageA(h, m.textLen, (WPARAM)i, 0);
    if (len < 0) return std::string();
    std::string text((size_t)len + 1, '\0');
    LRESULT got = SendMessageA(h, m.text, (WPARAM)i, (LPARAM)&text[0]);
    text.resize(got < 0 ? 0 : (size_t)got);
    return text;
}
inline void kelvo_list_add(const Value& control, const Value& text) {
    HWND h = kelvo_member_window(control);
    SendMessageA(h, kelvo_list_messages(h).add, 0, (LPARAM)kelvo_member_text(text).c_str());
}
inline void kelvo_list_insert(const Value& control, const Value& index, const Value& text) {
    HWND h = kelvo_member_window(control);
    long long i = kelvo_list_index(h, index, kelvo_list_size(h) + 1);
    SendMessageA(h, kelvo_list_messages(h).insert, (WPARAM)i, (LPARAM)kelvo_member_text(text).c_str());
}
inline void kelvo_list_remove(const Value& control, const Value& index) {
    HWND h = kelvo_member_window(control);
    SendMessageA(h, kelvo_list_messages(h).remove, (WPARAM)kelvo_list_index(h, index, kelvo_list_size(h)), 0);
}
inline void kelvo_list_clear(const Value& control) {
    HWND h = kelvo_member_window(control);
    SendMessageA(h, kelvo_list_messages(h).reset, 0, 0);
}
inline Value kelvo_list_count(const Value& control) { return Value(kelvo_list_size(kelvo_member_window(control))); }
inline Value kelvo_get_selected_index(const Value& control) {
    HWND h = kelvo_member_window(control);
    LRESULT i = SendMessageA(h, kelvo_list_messages(h).getSel, 0, 0);
    return Value((long long)(i < 0 ? -1 : i));
}
inline void kelvo_set_selected_index(const Value& control, const Value& index) {
    HWND h = kelvo_member_window(control);
    long long i = index.isInt() || index.isFloat() ? (long long)index.asFloat() : 0;
    if (i != -1) i = kelvo_list_index(h, index, kelvo_list_size(h));
    SendMessageA(h, kelvo_list_messages(h).setSel, (WPARAM)i, 0);
}
inline Value kelvo_get_selected_text(const Value& control) {
    HWND h = kelvo_member_window(control);
    LRESULT i = SendMessageA(h, kelvo_list_messages(h).getSel, 0, 0);
    return Value(i < 0 ? std::string() : kelvo_list_item(h, (long long)i));
}
inline Value kelvo_get_items(const Value& control) {
    HWND h = kelvo_member_window(control);
    std::vector<Value> items;
    long long n = kelvo_list_size(h);
    for (long long i = 0; i < n; i++) items.push_back(Value(kelvo_list_item(h, i)));
    return Value(items);
}
inline void kelvo_set_items(const Value& control, const Value& items) {
    HWND h = kelvo_member_window(control);
    const KelvoListMessages& m = kelvo_list_messages(h);
    SendMessageA(h, m.reset, 0, 0);
    if (items.isContainer()) {
        for (const Value& item : items.items()) SendMessageA(h, m.add, 0, (LPARAM)kelvo_member_text(item).c_str());
    } else if (!items.isNull()) {
        SendMessageA(h, m.add, 0, (LPARAM)kelvo_member_text(items).c_str());
    }
}
