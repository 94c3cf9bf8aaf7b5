// Whether a source is UTF-8 text, before it is scanned.
#pragma once

#include <string>
#include <string_view>

namespace Kelvo6 {

// Why a source is not UTF-8 text, and where that shows.
struct EncodingProblem {
    bool found = false;
    int line = 1;
    int column = 1;
    std::string message; // "the source is UTF-16 text ..."
};

// Looks for a UTF-16 byte-order mark, NUL bytes (UTF-16 text without a mark, or a binary
// file) and byte sequences that are not UTF-8, in one pass.
EncodingProblem findEncodingProblem(std::string_view source);

} // namespace Kelvo6
