/*
 * Manages the memory behind a token list: raw chunks for the tokens, and byte blocks shared by
 * unescaped texts and spilled records. Growth adds a chunk or block and never moves an old one, so
 * pointers into them stay valid. Chunks can be freed early from the front; text blocks cannot.
 */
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
    reserveChunks(from.size());
    for (std::size_t i = 0; i < from.size(); i += CHUNK_TOKENS) {
        const std::size_t n = std::min(CHUNK_TOKENS, from.size() - i);
        std::memcpy(static_cast<void*>(addChunk()), &from[i], n * sizeof(Token));
    }
    count = from.size();
}

TokenList& TokenList::operator=(TokenList&& other) noexcept {
    chunks = std::move(other.chunks);
    other.chunks.clear();
    count = std::exchange(other.count, 0);
    ownedSource = std::move(other.ownedSource);
    textBlocks = std::move(other.textBlocks);
    // The blocks now belong to this list, so the other must not go on writing into the last one.
    blockFree = std::exchange(other.blockFree, nullptr);
    blockRoom = std::exchange(other.blockRoom, 0);
    return *this;
}

void TokenList::reserveChunks(std::size_t tokens) {
    chunks.reserve(tokens / CHUNK_TOKENS + 1);
}

Token* TokenList::addChunk() {
    void* chunk = std::malloc(CHUNK_TOKENS * sizeof(Token));
    if (!chunk) throw std::bad_alloc();
    chunks.emplace_back(static_cast<Token*>(chunk));
    return chunks.back().get();
}

void TokenList::releaseBefore(std::size_t index) {
    // Rounds down, so a partly passed chunk stays: with 65536 tokens a chunk, index 70000 frees
    // only chunk 0. Freed entries stay as nulls, which keeps later indexes right.
    const std::size_t whole = std::min(index, count) >> CHUNK_SHIFT;
    for (std::size_t i = 0; i < whole && i < chunks.size(); ++i)
        chunks[i].reset();
}

void TokenList::startTextBlock(std::size_t size) {
    textBlocks.push_back(std::unique_ptr<char[]>(new char[size]));
    blockFree = textBlocks.back().get();
    blockRoom = size;
}

char* TokenList::allocateText(std::size_t length) {
    // What was left of the old block is given up.
    if (length > blockRoom) startTextBlock(std::max(length, TEXT_BLOCK_SIZE));
    char* text = blockFree;
    blockFree += length;
    blockRoom -= length;
    return text;
}

const Token::Spill* TokenList::spill(std::string_view text, int column) {
    // A block starts aligned for any object; the record is kept aligned within it.
    constexpr std::size_t ALIGNMENT = alignof(Token::Spill);
    // An address 5 past a multiple of 8 needs 3 bytes at alignment 8; the outer remainder turns a
    // full 8 into 0.
    std::size_t padding =
        (ALIGNMENT - reinterpret_cast<std::uintptr_t>(blockFree) % ALIGNMENT) % ALIGNMENT;
    // Counting the padding here ensures that allocateText below opens no block of its own.
    if (padding + sizeof(Token::Spill) > blockRoom) {
        startTextBlock(TEXT_BLOCK_SIZE);
        padding = 0;
    }
    blockFree += padding;
    blockRoom -= padding;
    return new (allocateText(sizeof(Token::Spill))) Token::Spill{text, column};
}

} // namespace Kelvo6
