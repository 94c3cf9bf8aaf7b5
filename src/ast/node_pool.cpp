#include "ast/node_pool.hpp"

#include <algorithm>
#include <cstring>
#include <new>


namespace Kelvo6 {
namespace NodePool {

#if defined(__SANITIZE_ADDRESS__)
#define KELVO_NODES_ONE_BY_ONE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_NODES_ONE_BY_ONE 1
#endif
#endif

#ifdef KELVO_NODES_ONE_BY_ONE

void* allocate(std::size_t size) {
    return ::operator new(size);
}

void release(void* node, std::size_t) noexcept {
    ::operator delete(node);
}

const char* keepText(const char* text, std::size_t length) {
    if (length == 0) return nullptr;
    char* copy = new char[length];
    std::memcpy(copy, text, length);
    return copy;
}

void releaseText(const char* text, std::size_t) noexcept {
    delete[] text;
}

#else

namespace {

// Nodes hold pointers, ints and doubles, nothing aligned beyond 8 bytes.
constexpr std::size_t GRANULE = 8;
static_assert(sizeof(void*) <= GRANULE, "a block's link fits in its first granule");
constexpr std::size_t LARGEST_POOLED = 512;
constexpr std::size_t CLASSES = LARGEST_POOLED / GRANULE + 1;
// Blocks grow from the first size to the last, so that a small tree takes little room and a
// large one few blocks.
constexpr std::size_t FIRST_BLOCK_SIZE = 256 * 1024;
constexpr std::size_t LAST_BLOCK_SIZE = 8 * 1024 * 1024;

struct FreeRoom {
    FreeRoom* next;
};

// Blocks are never given back: the nodes cut from them live to the end of the run, and rooms
// freed earlier are handed out again. Each block starts with a link to the one before, so that
// all of them stay reachable. Nodes are cut from the front of the current block upwards and
// texts from its back downwards.
struct Pool {
    FreeRoom* freeRooms[CLASSES];
    char* next;
    char* limit;
    void* lastBlock;
    std::size_t blockSize;
};

Pool pool;

std::size_t sizeClass(std::size_t size) {
    return (size + GRANULE - 1) / GRANULE;
}

// Opens the next block; what is left of the current one stays unused.
void openBlock() {
    pool.blockSize =
        pool.blockSize == 0 ? FIRST_BLOCK_SIZE : std::min(pool.blockSize * 2, LAST_BLOCK_SIZE);
    char* block = static_cast<char*>(::operator new(pool.blockSize));
    *reinterpret_cast<void**>(block) = pool.lastBlock;
    pool.lastBlock = block;
    pool.next = block + GRANULE;
    pool.limit = block + pool.blockSize;
}

} // namespace

void* allocate(std::size_t size) {
    if (size > LARGEST_POOLED) return ::operator new(size);
    const std::size_t sizeIndex = sizeClass(size);
    if (FreeRoom* room = pool.freeRooms[sizeIndex]) {
        pool.freeRooms[sizeIndex] = room->next;
        return room;
    }
    const std::size_t rounded = sizeIndex * GRANULE;
    if (static_cast<std::size_t>(pool.limit - pool.next) < rounded) openBlock();
    void* node = pool.next;
    pool.next += rounded;
    return node;
}

void release(void* node, std::size_t size) noexcept {
    if (!node) return;
    if (size > LARGEST_POOLED) {
        ::operator delete(node);
        return;
    }
    const std::size_t sizeIndex = sizeClass(size);
    FreeRoom* room = static_cast<FreeRoom*>(node);
    room->next = pool.freeRooms[sizeIndex];
    pool.freeRooms[sizeIndex] = room;
}

const char* keepText(const char* text, std::size_t length) {
    if (length == 0) return nullptr;
    char* copy;
    if (length > LARGEST_POOLED) {
        copy = new char[length];
    } else {
        if (static_cast<std::size_t>(pool.limit - pool.next) < length) openBlock();
        pool.limit -= length;
        copy = pool.limit;
    }
    std::memcpy(copy, text, length);
    return copy;
}

// Texts in the blocks are not handed out again: they are small next to the nodes, and most
// live to the end of the run anyway.
void releaseText(const char* text, std::size_t length) noexcept {
    if (length > LARGEST_POOLED) delete[] text;
}

#endif

} // namespace NodePool
} // namespace Kelvo6
