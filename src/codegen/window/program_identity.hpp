// What a window program says about itself beyond its window: its icon and the version texts
// that Windows shows in the executable's properties.
#pragma once

#include "ast/ast.hpp"

#include <array>
#include <string>

namespace Kelvo6 {

// One text setting of the window and where its value stands; line 0 when it is not given.
struct IdentitySetting {
    std::string text;
    int line = 0;
    int column = 0;
    bool given() const { return line > 0; }
};

struct ProgramIdentity {
    std::string title;
    IdentitySetting icon;
    IdentitySetting version;
    IdentitySetting company;
    IdentitySetting description;
    // Whether the program needs resources of its own (an icon or version information).
    bool any() const {
        return icon.given() || version.given() || company.given() || description.given();
    }
};

// The window's title (its default when not given) and its settings icon, version, company and
// description, each a string. Raises a SourceError at the value of one that is not a string or
// of a version that is not one to four numbers from 0 to 65535 joined by dots.
ProgramIdentity readProgramIdentity(const Kelvo& kelvo);

// The four numbers of a version "1.2" (missing ones are 0); false for a malformed one.
bool parseVersionNumbers(const std::string& version, std::array<unsigned, 4>& numbers);

} // namespace Kelvo6
