// The lexer's result: the tokens and the storage their texts point into.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexer/token.hpp"

namespace Kelvo6 {

// Read like a vector of tokens. The texts of the tokens point into the source text (which the
// list keeps alive only when the lexer was handed it as a temporary; otherwise its owner must
// keep it while the list is used) and into the list's own store of unescaped string texts and
// spilled token records. A moved list keeps every token and text where it was.
//
// The tokens are kept in chunks of a fixed number, so that a list is filled without ever being
// moved, and so that a reader going front to back can give the chunks behind it back while it
// goes on (releaseBefore): a large list then never lives in full beside what is built from it.
class TokenList {
public:
#if defined(__SANITIZE_ADDRESS__)
#define KELVO_SMALL_TOKEN_CHUNKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_SMALL_TOKEN_CHUNKS 1
#endif
#endif
#ifdef KELVO_SMALL_TOKEN_CHUNKS
    // Small chunks in a sanitizer build, so that even a small source gives chunks back and a
    // read of a released token is reported.
    static constexpr std::size_t CHUNK_SHIFT = 4;
#else
    static constexpr std::size_t CHUNK_SHIFT = 16; // 1 MiB of tokens
#endif
    static constexpr std::size_t CHUNK_TOKENS = std::size_t{1} << CHUNK_SHIFT;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Token;
        using difference_type = std::ptrdiff_t;
        using pointer = const Token*;
        using reference = const Token&;
        Iterator(const TokenList& list, std::size_t index) : list(&list), index(index) {}
        const Token& operator*() const { return (*list)[index]; }
        const Token* operator->() const { return &(*list)[index]; }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index == other.index; }
        bool operator!=(const Iterator& other) const { return index != other.index; }

    private:
        const TokenList* list;
        std::size_t index;
    };

    TokenList() = default;
    // Tokens whose texts live elsewhere for as long as the list is used.
    explicit TokenList(const std::vector<Token>& tokens);
    TokenList(TokenList&& other) noexcept { *this = std::move(other); }
    ~TokenList() = default;
    TokenList& operator=(TokenList&& other) noexcept;
    TokenList(const TokenList&) = delete;
    TokenList& operator=(const TokenList&) = delete;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Token& operator[](std::size_t i) const {
        return chunks[i >> CHUNK_SHIFT].get()[i & (CHUNK_TOKENS - 1)];
    }
    const Token& back() const { return (*this)[count - 1]; }
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, count); }

    // The tokens before `index` are not read again: every whole chunk before it is freed.
    // Their texts stay.
    void releaseBefore(std::size_t index);

private:
    friend class Lexer;

    // Makes room in the chunk table for a list of `tokens` tokens.
    void reserveChunks(std::size_t tokens);
    // Opens a chunk after the last one and returns its first place.
    Token* addChunk();
    void startTextBlock(std::size_t size);
    // Room for `length` bytes of text that stays in place for the life of the list.
    char* allocateText(std::size_t length);
    // A record for a token whose column or text length does not fit its short fields.
    const Token::Spill* spill(std::string_view text, int column);

    struct FreeTokens {
        void operator()(Token* tokens) const { std::free(tokens); }
    };
    // Raw storage, so that a chunk's places are written only when a token is placed there.
    std::vector<std::unique_ptr<Token, FreeTokens>> chunks;
    std::size_t count = 0;
    std::shared_ptr<const std::string> ownedSource;
    std::vector<std::unique_ptr<char[]>> textBlocks;
    char* blockFree = nullptr;
    std::size_t blockRoom = 0;
};

} // namespace Kelvo6
