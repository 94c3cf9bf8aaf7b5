#include "lexer/token_list.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "lexer/huge_page_hint.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define KELVO_POISON_RELEASED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_POISON_RELEASED 1
#endif
#endif

#ifdef KELVO_POISON_RELEASED
#include <sanitizer/asan_interface.h>
#elif defined(__linux__)
#include <sys/mman.h>
#endif

namespace Kelvo6 {

namespace {

// Unescaped texts are packed into blocks of this size; a longer text gets a block of its own.
constexpr std::size_t TEXT_BLOCK_SIZE = 64 * 1024;

#if !defined(KELVO_POISON_RELEASED) && defined(__linux__)
// Released room goes back in whole huge pages, so that a release splits none of the pages the
// list was advised to use.
constexpr std::uintptr_t RELEASE_STEP = 2u << 20;
constexpr std::uintptr_t PAGE = 4096;
#endif

} // namespace

TokenList::TokenList(const std::vector<Token>& from) {
    reserveTokens(from.size());
    if (!from.empty()) std::memcpy(static_cast<void*>(tokens.get()), from.data(), from.size() * sizeof(Token));
    count = from.size();
}

TokenList& TokenList::operator=(TokenList&& other) noexcept {
    forgetReleases();
    tokens = std::move(other.tokens);
    count = std::exchange(other.count, 0);
    capacity = std::exchange(other.capacity, 0);
    released = std::exchange(other.released, 0);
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
    adviseHugePages(grown, wanted * sizeof(Token));
    if (count > 0) std::memcpy(grown, static_cast<const void*>(tokens.get()), count * sizeof(Token));
    tokens.reset(static_cast<Token*>(grown));
    capacity = wanted;
}

std::size_t TokenList::tokensPerRelease() {
#if defined(KELVO_POISON_RELEASED)
    return 1;
#elif defined(__linux__)
    return RELEASE_STEP / sizeof(Token);
#else
    return SIZE_MAX;
#endif
}

void TokenList::releaseBefore(std::size_t index) {
    index = std::min(index, count);
    if (index <= released) return;
#if defined(KELVO_POISON_RELEASED)
    ASAN_POISON_MEMORY_REGION(tokens.get() + released, (index - released) * sizeof(Token));
#elif defined(__linux__)
    // Only pages wholly inside the storage: its first page may hold the allocator's own record.
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(tokens.get());
    const std::uintptr_t from = std::max((base + released * sizeof(Token)) & ~(RELEASE_STEP - 1),
                                         (base + PAGE - 1) & ~(PAGE - 1));
    const std::uintptr_t to = (base + index * sizeof(Token)) & ~(RELEASE_STEP - 1);
    if (to <= from) return;
    // The contents go; the room stays the list's, so that it is freed as it was allocated.
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    index = (to - base) / sizeof(Token);
#endif
    released = index;
}

void TokenList::forgetReleases() {
#ifdef KELVO_POISON_RELEASED
    if (released > 0) ASAN_UNPOISON_MEMORY_REGION(tokens.get(), released * sizeof(Token));
#endif
    released = 0;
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

void TokenList::takeTextsOf(TokenList& other) {
    for (std::unique_ptr<char[]>& block : other.textBlocks)
        textBlocks.push_back(std::move(block));
    other.textBlocks.clear();
    other.blockFree = nullptr;
    other.blockRoom = 0;
}

} // namespace Kelvo6
