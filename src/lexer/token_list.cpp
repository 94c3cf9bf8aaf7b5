#include "lexer/token_list.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>


namespace Kelvo6 {

namespace {

// Unescaped texts are packed into blocks of this size; a longer text gets a block of its own.
constexpr std::size_t TEXT_BLOCK_SIZE = 64 * 1024;

} // namespace

TokenList::TokenList(const std::vector<Token>& from) {
    reserveTokens(from.size());
    if (!from.empty()) std::memcpy(static_cast<void*>(tokens.get()), from.data(), from.size() * sizeof(Token));
    count = from.size();
}

TokenList& TokenList::operator=(TokenList&& other) noexcept {
    tokens = std::move(other.tokens);
    count = std::exchange(other.count, 0);
    capacity = std::exchange(other.capacity, 0);
    ownedSource = std::move(other.ownedSource);
    textBlocks = std::move(other.textBlocks);
    blockFree = std::exchange(other.blockFree, nullptr);
    blockRoom = std::exchange(other.blockRoom, 0);
    return *this;
}

void TokenList::reserveTokens(std::size_t room) {
    if (room <= capacity - count) return;
    const std::size_t wanted = std::max(count + room, 2 * capacity);
    if (wanted > SIZE_MAX / sizeof(Token)) throw std::bad_alloc();
    void* grown = std::malloc(wanted * sizeof(Token));
    if (!grown) throw std::bad_alloc();
    if (count > 0) std::memcpy(grown, static_cast<const void*>(tokens.get()), count * sizeof(Token));
    tokens.reset(static_cast<Token*>(grown));
    capacity = wanted;
}

void TokenList::startTextBlock(std::size_t size) {
    textBlocks.push_back(std::unique_ptr<char[]>(new char[size]));
    blockFree = textBlocks.back().get();
    blockRoom = size;
}

char* TokenList::allocateText(std::size_t length) {
    if (length > blockRoom) startTextBlock(std::max(length, TEXT_BLOCK_SIZE));
    char* text = blockFree;
    blockFree += length;
    blockRoom -= length;
    return text;
}

const Token::Spill* TokenList::spill(std::string_view text, int column) {
    // A block starts aligned for any object; the record is kept aligned within it.
    constexpr std::size_t ALIGNMENT = alignof(Token::Spill);
    std::size_t padding =
        (ALIGNMENT - reinterpret_cast<std::uintptr_t>(blockFree) % ALIGNMENT) % ALIGNMENT;
    if (padding + sizeof(Token::Spill) > blockRoom) {
        startTextBlock(TEXT_BLOCK_SIZE);
        padding = 0;
    }
    blockFree += padding;
    blockRoom -= padding;
    return new (allocateText(sizeof(Token::Spill))) Token::Spill{text, column};
}

} // namespace Kelvo6
