// readLine(): one line of standard input without its line ending ("\n" or "\r\n"), or null
// when the input has ended.
inline Value kelvo_read_line() {
    std::string line;
    if (!std::getline(std::cin, line)) return Value();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Value(line);
}
