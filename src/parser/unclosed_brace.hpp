// Which "{" a source that ends too early leaves open, for the message of that parse failure.
#pragma once

#include <cstddef>
#include <vector>

#include "lexer/token_list.hpp"

namespace Kelvo6 {

struct BracePlace {
    int line = 0; // 0: every "{" is closed
    int column = 0;
    // Found by its "}" standing left of its line, rather than as the innermost left open.
    bool byIndentation = false;
};

// The "{" most likely left open: the first one whose "}" stands left of the line the "{" is on
// (an inner block that took its parent's "}"), or else the innermost one never closed. Read in
// pieces front to back, so that the tokens read can go while the parse goes on.
class UnclosedBraceSearch {
public:
    // Reads the tokens from where the last call ended up to `end`.
    void read(const TokenList& tokens, std::size_t end);
    // The place, for the tokens read so far.
    BracePlace result() const;

private:
    struct Open {
        int line;
        int column;
        int indent; // the column of the first token on the line of the "{"
    };
    std::size_t next = 0;
    std::vector<Open> open;
    BracePlace suspect;
    int lastLine = 0;
    int indent = 1;
};

// The search over all of `tokens`.
BracePlace findUnclosedBrace(const TokenList& tokens);

} // namespace Kelvo6
