// Which "{" a source that ends too early leaves open, for the message of that parse failure.
#pragma once

#include "lexer/token_list.hpp"

namespace Kelvo6 {

struct BracePlace {
    int line = 0; // 0: every "{" is closed
    int column = 0;
    // Found by its "}" standing left of its line, rather than as the innermost left open.
    bool byIndentation = false;
};

// The "{" most likely left open: the first one whose "}" stands left of the line the "{" is on
// (an inner block that took its parent's "}"), or else the innermost one never closed.
BracePlace findUnclosedBrace(const TokenList& tokens);

} // namespace Kelvo6
