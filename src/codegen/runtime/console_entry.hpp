// Console programs: the program's main() runs with the command-line arguments (UTF-8, without
// the program's own name); an int result is the exit code. An error that leaves main() is
// named on standard error, with where it was raised and the chain of calls, and ends the
// program with exit code 1.
inline std::string kelvo_wide_to_utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    if (size <= 1) return std::string();
    std::string utf8(size - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, NULL, NULL);
    return utf8;
}

inline Value kelvo_console_args() {
    std::vector<Value> args;
    int count = 0;
    if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            args.push_back(Value(kelvo_wide_to_utf8(words[i])));
        LocalFree(words);
    }
    return Value(args);
}

inline int kelvo_exit_code(const Value& result) {
    return result.isInt() ? (int)result.asLong() : 0;
}

inline void kelvo_uncaught_error() {
    std::fflush(stdout);
    std::cout.flush();
    std::cerr << "Error: uncaught error: " << kelvo_error_report("main") << std::endl;
}
