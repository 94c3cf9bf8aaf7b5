#include "ast/node_pool.hpp"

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

#else

namespace {

// Nodes hold pointers, ints and doubles, nothing aligned beyond 8 bytes.
constexpr std::size_t GRANULE = 8;
static_assert(sizeof(void*) <= GRANULE, "a block's link fits in its first granule");
constexpr std::size_t LARGEST_POOLED = 512;
constexpr std::size_t CLASSES = LARGEST_POOLED / GRANULE + 1;
constexpr std::size_t BLOCK_SIZE = 256 * 1024;

struct FreeRoom {
    FreeRoom* next;
};

// Blocks are never given back: the nodes cut from them live to the end of the run, and rooms
// freed earlier are handed out again. Each block starts with a link to the one before, so that
// all of them stay reachable.
struct Pool {
    FreeRoom* freeRooms[CLASSES];
    char* next;
    char* limit;
    void* lastBlock;
};

thread_local Pool pool;

std::size_t sizeClass(std::size_t size) {
    return (size + GRANULE - 1) / GRANULE;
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
    if (static_cast<std::size_t>(pool.limit - pool.next) < rounded) {
        char* block = static_cast<char*>(::operator new(BLOCK_SIZE));
        *reinterpret_cast<void**>(block) = pool.lastBlock;
        pool.lastBlock = block;
        pool.next = block + GRANULE;
        pool.limit = block + BLOCK_SIZE;
    }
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

#endif

} // namespace NodePool
} // namespace Kelvo6
