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
//
// A reader that goes front to back can give the tokens behind it back to the system while it
// goes on (releaseBefore), so that a large list need not live in full beside what is built
// from it. A released token must not be read again; a sanitizer build reports a read of one.
class TokenList {
public:
    TokenList() = default;
    // Tokens whose texts live elsewhere for as long as the list is used.
    explicit TokenList(const std::vector<Token>& tokens);
    TokenList(TokenList&& other) noexcept { *this = std::move(other); }
    ~TokenList() { forgetReleases(); }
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

    // The tokens before `index` are not read again. Their room goes back to the system in
    // whole steps of tokensPerRelease() (nowhere but on Linux); their texts stay.
    void releaseBefore(std::size_t index);
    // How many tokens make a step worth its system call: 1 in a sanitizer build, which marks
    // every released token unreadable instead, and SIZE_MAX where nothing is given back.
    static std::size_t tokensPerRelease();

private:
    friend class Lexer;

    // Room for `room` tokens after the first `count`; the tokens are kept.
    void reserveTokens(std::size_t room);
    void startTextBlock(std::size_t size);
    // Room for `length` bytes of text that stays in place for the life of the list.
    char* allocateText(std::size_t length);
    // A record for a token whose column or text length does not fit its short fields.
    const Token::Spill* spill(std::string_view text, int column);
    // Keeps the texts and records of `other`, in place, for the life of this list.
    void takeTextsOf(TokenList& other);
    // Makes the released tokens readable again, before their storage is freed or handed on.
    void forgetReleases();

    struct FreeTokens {
        void operator()(Token* tokens) const { std::free(tokens); }
    };
    // Raw storage, so that room reserved ahead is never written (nor its pages touched) before
    // a token is placed there.
    std::unique_ptr<Token, FreeTokens> tokens;
    std::size_t count = 0;
    std::size_t capacity = 0;
    // Tokens before this one have been released.
    std::size_t released = 0;
    std::shared_ptr<const std::string> ownedSource;
    std::vector<std::unique_ptr<char[]>> textBlocks;
    char* blockFree = nullptr;
    std::size_t blockRoom = 0;
};

} // namespace Kelvo6
