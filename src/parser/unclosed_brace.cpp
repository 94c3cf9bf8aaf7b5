/*
 * Pairs braces with a stack and remembers the first pair whose "}" starts its line too far left.
 * All state lives in the object, so a later call resumes mid-line or mid-block.
 */
#include "parser/unclosed_brace.hpp"

#include <algorithm>

namespace Kelvo6 {

void UnclosedBraceSearch::read(const TokenList& tokens, std::size_t end) {
    end = std::min(end, tokens.size());
    for (; next < end; ++next) {
        const Token& token = tokens[next];
        const bool firstOnLine = token.line != lastLine;
        if (firstOnLine) {
            indent = token.column();
            lastLine = token.line;
        }
        if (token.type == LBRACE) {
            open.push_back(Open{token.line, token.column(), indent});
        } else if (token.type == RBRACE && !open.empty()) {
            const Open& opened = open.back();
            // With the "{" on a line indented to column 5, a "}" starting its line at column 1
            // sets the suspect.
            if (suspect.line == 0 && firstOnLine && token.column() < opened.indent)
                suspect = BracePlace{opened.line, opened.column, true};
            open.pop_back();
        }
    }
}

BracePlace UnclosedBraceSearch::result() const {
    // Balanced source reports nothing, even when a suspect was noted.
    if (open.empty()) return BracePlace();
    if (suspect.line != 0) return suspect;
    return BracePlace{open.back().line, open.back().column};
}

BracePlace findUnclosedBrace(const TokenList& tokens) {
    UnclosedBraceSearch search;
    search.read(tokens, tokens.size());
    return search.result();
}

} // namespace Kelvo6
