#include "parser/unclosed_brace.hpp"

#include <vector>

namespace Kelvo6 {

BracePlace findUnclosedBrace(const TokenList& tokens) {
    struct Open {
        int line;
        int column;
        int indent; // the column of the first token on the line of the "{"
    };
    std::vector<Open> open;
    BracePlace suspect;
    int lastLine = 0;
    int indent = 1;
    for (const Token& token : tokens) {
        const bool firstOnLine = token.line != lastLine;
        if (firstOnLine) {
            indent = token.column();
            lastLine = token.line;
        }
        if (token.type == LBRACE) {
            open.push_back(Open{token.line, token.column(), indent});
        } else if (token.type == RBRACE && !open.empty()) {
            const Open& opened = open.back();
            if (suspect.line == 0 && firstOnLine && token.column() < opened.indent)
                suspect = BracePlace{opened.line, opened.column, true};
            open.pop_back();
        }
    }
    if (open.empty()) return BracePlace();
    if (suspect.line != 0) return suspect;
    return BracePlace{open.back().line, open.back().column};
}

} // namespace Kelvo6
