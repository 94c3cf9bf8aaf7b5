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

namespace {

struct OpensBefore {
    template <class Pair> bool operator()(const Pair& pair, std::size_t index) const {
        return pair.open < index;
    }
};

} // namespace

std::size_t BraceMatches::closeOf(std::size_t open) const {
    std::size_t hint = 0;
    return closeOf(open, hint);
}

std::size_t BraceMatches::closeOf(std::size_t open, std::size_t& hint) const {
    // Every pair before `low` opens before `open`; steps doubling from the hint find a pair
    // that does not, and the first such pair is then looked for in between.
    std::size_t low = hint < pairs.size() && pairs[hint].open <= open ? hint : 0;
    std::size_t probe = low;
    std::size_t step = 1;
    while (probe < pairs.size() && pairs[probe].open < open) {
        low = probe + 1;
        probe = low + step;
        step *= 2;
    }
    const std::size_t high = std::min(probe + 1, pairs.size());
    const auto at = std::lower_bound(pairs.begin() + static_cast<std::ptrdiff_t>(low),
                                     pairs.begin() + static_cast<std::ptrdiff_t>(high), open,
                                     OpensBefore());
    hint = static_cast<std::size_t>(at - pairs.begin());
    if (at == pairs.end() || at->open != open || at->close == UNCLOSED) return NONE;
    return at->close;
}

} // namespace Kelvo6
