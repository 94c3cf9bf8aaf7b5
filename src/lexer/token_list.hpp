// The lexer's result: the tokens and the storage their texts point into.
#pragma once

#include <cstddef>
#include <cstdlib>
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
class TokenList {
public:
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
    const Token& operator[](std::size_t i) const { return tokens.get()[i]; }
    const Token& back() const { return tokens.get()[count - 1]; }
    const Token* data() const { return tokens.get(); }
    const Token* begin() const { return tokens.get(); }
    const Token* end() const { return tokens.get() + count; }

private:
    friend class Lexer;

    // Room for `room` tokens after the first `count`; the tokens are kept.
    void reserveTokens(std::size_t room);
    void startTextBlock(std::size_t size);
    // Room for `length` bytes of text that stays in place for the life of the list.
    char* allocateText(std::size_t length);
    // A record for a token whose column or text length does not fit its short fields.
    const Token::Spill* spill(std::string_view text, int column);

    struct FreeTokens {
        void operator()(Token* tokens) const { std::free(tokens); }
    };
    // Raw storage, so that room reserved ahead is never written (nor its pages touched) before
    // a token is placed there.
    std::unique_ptr<Token, FreeTokens> tokens;
    std::size_t count = 0;
    std::size_t capacity = 0;
    std::shared_ptr<const std::string> ownedSource;
    std::vector<std::unique_ptr<char[]>> textBlocks;
    char* blockFree = nullptr;
    std::size_t blockRoom = 0;
};

} // namespace Kelvo6
