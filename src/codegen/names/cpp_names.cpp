#include "codegen/names/cpp_names.hpp"

namespace Kelvo6 {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The parameters and variables of the window procedure that handler bodies run inside, and
// the window program's own globals.
bool isWindowProcedureName(std::string_view name) {
    static const std::string_view names[] = {"hWnd",    "msg",  "wParam", "lParam", "closing",
                                             "item",    "paint", "at",    "brushCache"};
    for (std::string_view known : names)
        if (name == known) return true;
    return false;
}

} // namespace

std::string CppName::text() const {
    std::string result;
    if (renamed) {
        result.reserve(RENAMED_PREFIX.size() + name.size());
        result += RENAMED_PREFIX;
    }
    result += name;
    return result;
}

void CppNames::clear() {
    windowProgram = false;
    components.clear();
}

void CppNames::enterWindow(const Kelvo& kelvo) {
    windowProgram = true;
    for (const auto& component : kelvo.components)
        if (component) components.insert(component->name);
}

bool CppNames::collides(std::string_view name) const {
    if (collidesInGeneratedCpp(name)) return true;
    if (!windowProgram) return false;
    if (isWindowProcedureName(name)) return true;
    if (name.size() < 3 || name[0] != 'h' || components.empty()) return false;
    for (std::string_view prefix : {std::string_view("h_"), std::string_view("hMenu_"),
                                    std::string_view("hBmp_")})
        if (startsWith(name, prefix) && components.contains(name.substr(prefix.size())))
            return true;
    return false;
}

} // namespace Kelvo6
