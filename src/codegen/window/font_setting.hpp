// The font setting of a window or a component: font = "Name, size", a face and a size in
// points.
#pragma once

#include "ast/ast.hpp"

#include <optional>
#include <string>
#include <vector>

namespace Kelvo6 {

struct FontSetting {
    std::string face;
    int points = 0;
};

// The font setting among `properties`, none when there is none. Raises a SourceError at its
// value when it is not a string "Name, size" with a face and a whole size from 1 to 200.
std::optional<FontSetting> readFontSetting(const std::vector<Property>& properties);

} // namespace Kelvo6
