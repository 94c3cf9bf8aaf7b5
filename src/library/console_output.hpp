#pragma once

#include <cstdio>
#include <string>

namespace Kelvo6 {

// Writes text to standard output byte for byte. Library names and paths come from files and
// may hold any byte, a NUL included, which a "%s" conversion would cut short.
inline void writeOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace Kelvo6
