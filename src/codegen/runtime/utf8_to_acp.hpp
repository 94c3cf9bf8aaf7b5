// UTF-8 -> ANSI (ACP)
inline std::string utf8_to_acp(const std::string& u8) {
    // MultiByteToWideChar treats a length of zero as an error.
    if (u8.empty()) return std::string();
    // The first call only measures. Passing the size keeps the terminator out of the count.
    int wlen = MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), NULL, 0);
    std::wstring w(wlen, 0);
    MultiByteToWideChar(CP_UTF8, 0, u8.c_str(), (int)u8.size(), &w[0], wlen);
    // Characters that the code page lacks are replaced by a default character.
    int alen = WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), NULL, 0, NULL, NULL);
    std::string ret(alen, 0);
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), &ret[0], alen, NULL, NULL);
    return ret;
}
