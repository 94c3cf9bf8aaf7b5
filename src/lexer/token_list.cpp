#include "lexer/token_list.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

// Unescaped texts are packed into blocks of this size; a longer text gets a block of its own.
constexpr std::size_t TEXT_BLOCK_SIZE = 64 * 1024;

} // namespace

char* TokenList::allocateText(std::size_t length) {
    if (length > blockRoom) {
        const std::size_t size = std::max(length, TEXT_BLOCK_SIZE);
        textBlocks.push_back(std::make_unique<char[]>(size));
        blockFree = textBlocks.back().get();
        blockRoom = size;
    }
    char* text = blockFree;
    blockFree += length;
    blockRoom -= length;
    return text;
}

} // namespace Kelvo6
