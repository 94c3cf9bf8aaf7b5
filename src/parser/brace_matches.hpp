// Where the "}" that closes each "{" of a token list is, so that a reader can step over a body
// without reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lexer/token_list.hpp"

namespace Kelvo6 {

class BraceMatches {
public:
    static constexpr std::size_t NONE = SIZE_MAX;
    // The largest token list it takes: indices are kept in 32 bits.
    static constexpr std::size_t MAX_TOKENS = UINT32_MAX - 1;

    // Reads the tokens, which may be at most MAX_TOKENS, in pieces of at least
    // `minTokensPerPiece` on up to `threads` threads.
    explicit BraceMatches(const TokenList& tokens, unsigned threads = 1,
                          std::size_t minTokensPerPiece = 1 << 20);

    // The index of the "}" that closes the "{" at `open`; NONE when nothing closes it or when
    // there is no "{" at `open`.
    std::size_t closeOf(std::size_t open) const;
    // The same, for a reader that asks in token order: `hint` is kept between the calls (start
    // it at 0), and a brace near the last one asked for is found in a few steps.
    std::size_t closeOf(std::size_t open, std::size_t& hint) const;
    // Where the `n`th "{" of the list (from 0) is; NONE past the last. A hint left by closeOf
    // is the number of the "{" asked for.
    std::size_t openNumber(std::size_t n) const { return n < pairCount ? pairs[n].open : NONE; }
    // How many "{" the list has.
    std::size_t openCount() const { return pairCount; }
    // How many "{" lie at positions [from, to).
    std::size_t opensBetween(std::size_t from, std::size_t to) const;

private:
    struct Pair {
        std::uint32_t open;
        std::uint32_t close;
    };
    static constexpr std::uint32_t UNCLOSED = UINT32_MAX;
    struct Piece;
    // Every "{", in token order.
    std::unique_ptr<Pair[]> pairs;
    std::size_t pairCount = 0;

    const Pair* findFrom(std::size_t low, std::size_t high, std::size_t open) const;
};

} // namespace Kelvo6
