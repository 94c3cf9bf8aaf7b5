#include "parser/brace_matches.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "lexer/parallel_jobs.hpp"

namespace Kelvo6 {

// The braces of one stretch of tokens, matched among themselves; what is left is matched
// across the pieces in order.
struct BraceMatches::Piece {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    // The index in `pairs` of the first "{" of the piece.
    std::size_t firstPair = 0;
    // The "}"s that close a "{" of an earlier piece (or nothing), in order.
    std::vector<std::uint32_t> closesBefore;
    // The pairs still open at the end of the piece, outermost first.
    std::vector<std::uint32_t> stillOpen;
};

BraceMatches::BraceMatches(const TokenList& tokens, unsigned threads,
                           std::size_t minTokensPerPiece) {
    if (tokens.size() > MAX_TOKENS) throw std::length_error("too many tokens for brace matches");
    const Token* token = tokens.begin();
    const std::uint32_t count = static_cast<std::uint32_t>(tokens.size());
    const std::size_t pieceCount = std::max<std::size_t>(
        1, std::min<std::size_t>(threads, count / std::max<std::size_t>(1, minTokensPerPiece)));
    std::vector<Piece> pieces(pieceCount);
    for (std::size_t p = 0; p < pieceCount; ++p) {
        pieces[p].begin = static_cast<std::uint32_t>(count * p / pieceCount);
        pieces[p].end = static_cast<std::uint32_t>(count * (p + 1) / pieceCount);
    }
    // First how many "{" each piece has, so that each fills its own part of one table.
    std::vector<std::size_t> opens(pieceCount, 0);
    ParallelJobs::run(pieceCount, threads, [&](std::size_t p) {
        std::size_t found = 0;
        for (std::uint32_t i = pieces[p].begin; i < pieces[p].end; ++i)
            found += token[i].type == LBRACE;
        opens[p] = found;
    });
    for (std::size_t p = 0; p < pieceCount; ++p) {
        pieces[p].firstPair = pairCount;
        pairCount += opens[p];
    }
    pairs.reset(new Pair[pairCount]);
    ParallelJobs::run(pieceCount, threads, [&](std::size_t p) {
        Piece& piece = pieces[p];
        std::uint32_t next = static_cast<std::uint32_t>(piece.firstPair);
        // Indices into `pairs` of the braces still open, innermost last.
        std::vector<std::uint32_t>& open = piece.stillOpen;
        for (std::uint32_t i = piece.begin; i < piece.end; ++i) {
            const TokenType type = token[i].type;
            if (type == LBRACE) {
                open.push_back(next);
                pairs[next++] = Pair{i, UNCLOSED};
            } else if (type == RBRACE) {
                if (open.empty()) {
                    piece.closesBefore.push_back(i);
                } else {
                    pairs[open.back()].close = i;
                    open.pop_back();
                }
            }
        }
    });
    // A "}" that closes nothing of its own piece closes the innermost "{" left open before it
    // (every "{" of its piece before it is closed already).
    std::vector<std::uint32_t> open;
    for (Piece& piece : pieces) {
        for (const std::uint32_t close : piece.closesBefore) {
            if (open.empty()) continue;
            pairs[open.back()].close = close;
            open.pop_back();
        }
        open.insert(open.end(), piece.stillOpen.begin(), piece.stillOpen.end());
    }
}

const BraceMatches::Pair* BraceMatches::findFrom(std::size_t low, std::size_t high,
                                                 std::size_t open) const {
    return std::lower_bound(pairs.get() + low, pairs.get() + high, open,
                            [](const Pair& pair, std::size_t index) { return pair.open < index; });
}

std::size_t BraceMatches::opensBetween(std::size_t from, std::size_t to) const {
    if (to <= from) return 0;
    return static_cast<std::size_t>(findFrom(0, pairCount, to) - findFrom(0, pairCount, from));
}

std::size_t BraceMatches::closeOf(std::size_t open) const {
    const Pair* at = findFrom(0, pairCount, open);
    if (at == pairs.get() + pairCount || at->open != open || at->close == UNCLOSED) return NONE;
    return at->close;
}

std::size_t BraceMatches::closeOf(std::size_t open, std::size_t& hint) const {
    // Every pair before `low` opens before `open`; steps doubling from the hint find a pair
    // that does not, and the first such pair is then looked for in between.
    std::size_t low = hint < pairCount && pairs[hint].open <= open ? hint : 0;
    std::size_t probe = low;
    std::size_t step = 1;
    while (probe < pairCount && pairs[probe].open < open) {
        low = probe + 1;
        probe = low + step;
        step *= 2;
    }
    const Pair* at = findFrom(low, std::min(probe + 1, pairCount), open);
    hint = static_cast<std::size_t>(at - pairs.get());
    if (at == pairs.get() + pairCount || at->open != open || at->close == UNCLOSED) return NONE;
    return at->close;
}

} // namespace Kelvo6
