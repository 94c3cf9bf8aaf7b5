/*
 * Turns a window's properties into the identity of its executable: the title, the icon and the
 * version texts. readProgramIdentity passes once over the properties, storing text and source
 * position for the settings it knows, and checks icon and version after the pass. The stored line
 * doubles as the sign that a setting was given, and parseVersionNumbers judges the version text.
 */
#include "codegen/window/program_identity.hpp"

#include "lexer/source_diagnostic.hpp"

namespace Kelvo6 {

// Digits gather in value until a dot or the end stores them, so "1.2" gives {1, 2, 0, 0}. On false
// the array may already hold the parts read before the fault.
bool parseVersionNumbers(const std::string& version, std::array<unsigned, 4>& numbers) {
    numbers = {0, 0, 0, 0};
    std::size_t part = 0;
    std::size_t digits = 0;
    unsigned long value = 0;
    for (const char c : version) {
        if (c == '.') {
            // Rejects an empty part, as in "1..2", and a fourth dot, which would lead past the
            // last element.
            if (digits == 0 || part == 3) return false;
            numbers[part++] = static_cast<unsigned>(value);
            digits = 0;
            value = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        // Testing after each digit keeps value at 655359 or less, so a long number cannot
        // overflow.
        if (value > 65535) return false;
        ++digits;
    }
    if (digits == 0) return false;
    numbers[part] = static_cast<unsigned>(value);
    return true;
}

ProgramIdentity readProgramIdentity(const Kelvo& kelvo) {
    ProgramIdentity identity;
    identity.title = "Kelvo6 Application";
    for (const Property& prop : kelvo.properties) {
        IdentitySetting* setting = prop.name == "icon"          ? &identity.icon
                                   : prop.name == "version"     ? &identity.version
                                   : prop.name == "company"     ? &identity.company
                                   : prop.name == "description" ? &identity.description
                                                                : nullptr;
        const auto* literal = nodeAs<LiteralExpr>(prop.value.get());
        if (prop.name == "title" && literal) identity.title = literal->value.asString();
        if (!setting) continue;
        if (!literal || !literal->value.isString())
            throw SourceError("the window's " + prop.name + " must be a string", prop.line,
                              prop.column, prop.name + " must be a string");
        setting->text = literal->value.asString();
        setting->line = prop.line > 0 ? prop.line : 1;
        setting->column = prop.column;
    }
    std::array<unsigned, 4> numbers;
    if (identity.version.given() && !parseVersionNumbers(identity.version.text, numbers))
        throw SourceError("the version \"" + identity.version.text +
                              "\" is not one to four numbers (0 to 65535) joined by dots, "
                              "such as \"1.2.0\"",
                          identity.version.line, identity.version.column,
                          "not a version such as \"1.2.0\"");
    if (identity.icon.given() && identity.icon.text.empty())
        throw SourceError("the window's icon names no file", identity.icon.line,
                          identity.icon.column, "an icon file is needed here");
    return identity;
}

} // namespace Kelvo6
