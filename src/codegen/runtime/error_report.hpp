// The report of an error that no catch takes: where it was raised, the chain of calls and the
// error. One raised outside the program's own code (the C++ of a library) is placed at the line
// the outermost call had reached.
inline std::string kelvo_error_report(const char* outermost) {
    const std::string text = Value::fromCaught().toString();
    if (!kelvo_raised_where.empty() && text == kelvo_raised_text) return kelvo_raised_where + ": " + kelvo_raised_message;
    return std::string(kelvo_source_file) + ":" + std::to_string(kelvo_line) + " in " + outermost + ": " + text;
}

// The value a throw statement raises, noted first as the last error raised.
template <typename T> const T& kelvo_thrown(const T& value) {
    const std::string text = Value(value).toString();
    kelvo_note_raise(text, text, 0);
    return value;
}

// An error that leaves a global's initializer ends the program with the report, in a message box
// for a window program, on standard error otherwise.
[[noreturn]] inline void kelvo_initializer_failed() {
    const std::string text = std::current_exception() ? kelvo_error_report("the initializer") : std::string("unknown error");
    std::fflush(stdout);
    if (kelvo_window_title) {
        MessageBoxA(NULL, utf8_to_acp(text).c_str(), utf8_to_acp(kelvo_window_title).c_str(), MB_OK | MB_ICONERROR);
    } else {
        const std::string line = "Error: uncaught error: " + text + "\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), (DWORD)line.size(), &written, NULL);
    }
    ExitProcess(1);
}
static const bool kelvo_initializers_guarded = (std::set_terminate(kelvo_initializer_failed), true);
