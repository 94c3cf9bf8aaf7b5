// UTF-8 -> wide
inline std::wstring utf8_to_wide(const std::string& u8) {
    // A zero length would make the conversion fail.
    if (u8.empty()) return std::wstring();
    // Measures first; the second call then fills exactly that many units.
    int len = MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), NULL, 0);
    std::wstring ret(len, 0);
    MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), &ret[0], len);
    return ret;
}
