// The lexer's result: the tokens and the storage their texts point into.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexer/token.hpp"

namespace Kelvo6 {

// Read like a vector of tokens. The texts of the tokens point into the source text (which the
// list keeps alive only when the lexer was handed it as a temporary; otherwise its owner must
// keep it while the list is used) and into the list's own store of unescaped string texts. A
// moved list keeps every text where it was.
class TokenList {
public:
    TokenList() = default;
    // Tokens whose texts live elsewhere for as long as the list is used.
    explicit TokenList(std::vector<Token> tokens) : tokens(std::move(tokens)) {}
    TokenList(TokenList&&) noexcept = default;
    TokenList& operator=(TokenList&&) noexcept = default;
    TokenList(const TokenList&) = delete;
    TokenList& operator=(const TokenList&) = delete;

    std::size_t size() const { return tokens.size(); }
    bool empty() const { return tokens.empty(); }
    const Token& operator[](std::size_t i) const { return tokens[i]; }
    const Token& back() const { return tokens.back(); }
    const Token* data() const { return tokens.data(); }
    std::vector<Token>::const_iterator begin() const { return tokens.begin(); }
    std::vector<Token>::const_iterator end() const { return tokens.end(); }

private:
    friend class Lexer;

    // Room for `length` bytes of text that stays in place for the life of the list.
    char* allocateText(std::size_t length);

    std::vector<Token> tokens;
    std::shared_ptr<const std::string> ownedSource;
    std::vector<std::unique_ptr<char[]>> textBlocks;
    char* blockFree = nullptr;
    std::size_t blockRoom = 0;
};

} // namespace Kelvo6
