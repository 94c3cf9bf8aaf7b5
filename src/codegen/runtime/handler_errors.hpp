// Handler errors: an exception that leaves a handler is shown in a message box titled with the
// window's title and naming where it was raised and the chain of calls up to the handler; the
// program goes on. While one box is open, errors of
// other handlers (a timer failing on every tick) are not shown again.
inline void kelvo_handler_failed(HWND window, const char* handler) {
    static bool showing = false;
    const std::string text = kelvo_error_report(handler);
    if (showing) return;
    showing = true;
    int len = GetWindowTextLengthA(window);
    std::string title(len, '\0');
    title.resize(GetWindowTextA(window, &title[0], len + 1));
    MessageBoxA(window, utf8_to_acp(text).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    showing = false;
}
