// The fonts of a window and its controls, made for 96 DPI (kelvo_apply_dpi scales them to the
// window's DPI): a face and point size that the program chose, or by default the system's
// message font, the one the system's own dialogs use.
inline HFONT kelvo_font_at_96(const char* face, int points) {
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof lf);
    if (face && *face) {
        lf.lfHeight = -MulDiv(points, 96, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lstrcpynA(lf.lfFaceName, utf8_to_acp(face).c_str(), LF_FACESIZE);
        return CreateFontIndirectA(&lf);
    }
    NONCLIENTMETRICSA metrics;
    ZeroMemory(&metrics, sizeof metrics);
    metrics.cbSize = sizeof metrics;
    typedef BOOL(WINAPI * MetricsForDpi)(UINT, UINT, PVOID, UINT, UINT);
    MetricsForDpi metricsForDpi = (MetricsForDpi)(void*)GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW wide;
    ZeroMemory(&wide, sizeof wide);
    wide.cbSize = sizeof wide;
    if (metricsForDpi && metricsForDpi(SPI_GETNONCLIENTMETRICS, sizeof wide, &wide, 0, 96)) {
        LOGFONTW w = wide.lfMessageFont;
        return CreateFontIndirectW(&w);
    }
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    // These metrics are those of the system's DPI.
    lf = metrics.lfMessageFont;
    HDC screen = GetDC(NULL);
    const int systemDpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(NULL, screen);
    if (systemDpi > 0) lf.lfHeight = MulDiv(lf.lfHeight, 96, systemDpi);
    return CreateFontIndirectA(&lf);
}
