#include "parser/brace_matches.hpp"

#include <algorithm>
#include <stdexcept>

namespace Kelvo6 {

BraceMatches::BraceMatches(const TokenList& tokens) {
    if (tokens.size() > MAX_TOKENS) throw std::length_error("too many tokens for brace matches");
    // Indices into `pairs` of the braces still open, innermost last.
    std::vector<std::uint32_t> open;
    const Token* token = tokens.begin();
    const std::uint32_t count = static_cast<std::uint32_t>(tokens.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const TokenType type = token[i].type;
        if (type == LBRACE) {
            open.push_back(static_cast<std::uint32_t>(pairs.size()));
            pairs.push_back(Pair{i, UNCLOSED});
        } else if (type == RBRACE && !open.empty()) {
            pairs[open.back()].close = i;
            open.pop_back();
        }
    }
    pairs.shrink_to_fit();
}

std::size_t BraceMatches::closeOf(std::size_t open) const {
    const auto at =
        std::lower_bound(pairs.begin(), pairs.end(), open,
                         [](const Pair& pair, std::size_t index) { return pair.open < index; });
    if (at == pairs.end() || at->open != open || at->close == UNCLOSED) return NONE;
    return at->close;
}

} // namespace Kelvo6
