/*
 * Turns the last "font" property of a list into a face and a size by splitting its text at the
 * last comma and trimming both halves. Values of the wrong form are not refused where they are
 * met: they leave the face empty or the size 0, and one check at the end raises the error at the
 * property's position.
 */
#include "codegen/window/font_setting.hpp"

#include "lexer/source_diagnostic.hpp"

namespace Kelvo6 {

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of blanks only becomes empty here, before npos could enter the length computed below.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole number of points in `text`, 0 when it is not one from 1 to 200.
int pointsOf(const std::string& text) {
    // Three digits at most keep the sum within 999, so it cannot overflow; "010" gives 10, but
    // "0010" gives 0.
    if (text.empty() || text.size() > 3) return 0;
    int points = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        points = points * 10 + (c - '0');
    }
    return points <= 200 ? points : 0;
}

} // namespace

std::optional<FontSetting> readFontSetting(const std::vector<Property>& properties) {
    const Property* setting = nullptr;
    for (const Property& prop : properties)
        if (prop.name == "font") setting = &prop;
    if (!setting) return std::nullopt;
    const auto* literal = nodeAs<LiteralExpr>(setting->value.get());
    const std::string text =
        literal && literal->value.isString() ? literal->value.asString() : std::string();
    // With the last comma as the divider a face may contain commas itself: "A, B, 12" gives the
    // face "A, B" and 12 points.
    const std::size_t comma = text.rfind(',');
    FontSetting font;
    if (comma != std::string::npos) {
        font.face = trimmed(text.substr(0, comma));
        font.points = pointsOf(trimmed(text.substr(comma + 1)));
    }
    if (font.face.empty() || font.points == 0 || font.face.size() >= 32)
        throw SourceError("a font is written \"Name, size\" with the size in whole points from 1 "
                          "to 200, such as \"Segoe UI, 10\"",
                          setting->line, setting->column, "not a font such as \"Segoe UI, 10\"");
    return font;
}

} // namespace Kelvo6
