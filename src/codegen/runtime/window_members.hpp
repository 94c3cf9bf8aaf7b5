// The window's own members and its timers. Timers are known by name: the window creates
// them with their identifier and interval, and any handler or function starts, stops or
// retimes them.
extern HWND hMainWnd;
inline Value kelvo_window_get_title() {
    int len = GetWindowTextLengthA(hMainWnd);
    std::string text(len, '\0');
    text.resize(GetWindowTextA(hMainWnd, &text[0], len + 1));
    return Value(text);
}
inline void kelvo_window_set_title(const Value& title) {
    SetWindowTextA(hMainWnd, utf8_to_acp(title.isString() ? title.str() : title.toString()).c_str());
}
// The inside of the window, at 96 DPI like the positions of the controls.
inline Value kelvo_window_width() { RECT r = {0, 0, 0, 0}; GetClientRect(hMainWnd, &r); return Value((long long)kelvo_from_screen(r.right - r.left)); }
inline Value kelvo_window_height() { RECT r = {0, 0, 0, 0}; GetClientRect(hMainWnd, &r); return Value((long long)kelvo_from_screen(r.bottom - r.top)); }
// Closes the window the way its close box does, so that its close handler runs first.
inline void kelvo_window_close() { PostMessageA(hMainWnd, WM_CLOSE, 0, 0); }
struct KelvoTimer { UINT_PTR id; UINT interval; bool running; };
inline std::map<std::string, KelvoTimer>& kelvo_timers() { static std::map<std::string, KelvoTimer> timers; return timers; }
inline KelvoTimer& kelvo_timer(const char* name) {
    auto found = kelvo_timers().find(name);
    if (found == kelvo_timers().end()) throw std::runtime_error(std::string("no timer named ") + name);
    return found->second;
}
inline void kelvo_timer_create(const char* name, UINT_PTR id, long long interval, bool running) {
    KelvoTimer t = {id, (UINT)(interval > 0 ? interval : 1), running};
    kelvo_timers()[name] = t;
    if (running) SetTimer(hMainWnd, id, t.interval, NULL);
}
inline void kelvo_timer_start(const char* name) {
    KelvoTimer& t = kelvo_timer(name);
    t.running = true;
    SetTimer(hMainWnd, t.id, t.interval, NULL);
}
inline void kelvo_timer_stop(const char* name) {
    KelvoTimer& t = kelvo_timer(name);
    t.running = false;
    KillTimer(hMainWnd, t.id);
}
inline Value kelvo_timer_get_enabled(const char* name) { return Value(kelvo_timer(name).running); }
inline void kelvo_timer_set_enabled(const char* name, const Value& on) {
    if (on.asBool()) kelvo_timer_start(name); else kelvo_timer_stop(name);
}
inline Value kelvo_timer_get_interval(const char* name) { return Value((long long)kelvo_timer(name).interval); }
inline void kelvo_timer_set_interval(const char* name, const Value& interval) {
    KelvoTimer& t = kelvo_timer(name);
    long long ms = (long long)interval.asFloat();
    if (ms < 1) throw std::out_of_range("a timer's interval must be at least 1 millisecond, not " + interval.toString());
    t.interval = (UINT)ms;
    if (t.running) SetTimer(hMainWnd, t.id, t.interval, NULL);
}
