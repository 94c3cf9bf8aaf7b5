/*
 * Sizes that are whole multiples of 2 MiB are mapped straight from the kernel; other sizes, and
 * builds without huge page advice, use operator new. No record of a block is kept, so release
 * repeats allocate's size test to choose the matching way to free it.
 */
#include "ast/large_blocks.hpp"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Kelvo6 {
namespace LargeBlocks {

#if defined(__linux__) && defined(MADV_HUGEPAGE)

namespace {

constexpr std::size_t HUGE_PAGE = 2 * 1024 * 1024;

} // namespace

void* allocate(std::size_t size) {
    if (size < HUGE_PAGE || size % HUGE_PAGE != 0) return ::operator new(size);
    // Map one huge page more than asked and cut off the ends, so that the block starts on a
    // huge page boundary.
    const std::size_t mapped = size + HUGE_PAGE;
    void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(area);
    // Rounds up to the boundary: for 8 MiB mapped at 3 MiB, the block starts at 4 MiB and 1 MiB is
    // cut from each end.
    const std::uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (aligned > start) munmap(area, aligned - start);
    const std::uintptr_t tail = aligned + size;
    const std::uintptr_t end = start + mapped;
    if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the block works the same.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void discard(void* begin, std::size_t size) noexcept {
    constexpr std::uintptr_t PAGE = 4096;
    // Rounds inwards, since dropped pages lose their contents and edge pages may hold live data:
    // begin 5000, size 10000 drops only 8192 to 12288.
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + PAGE - 1) & ~(PAGE - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(PAGE - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void release(void* block, std::size_t size) noexcept {
    // Needs the exact size given to allocate.
    if (size < HUGE_PAGE || size % HUGE_PAGE != 0) {
        ::operator delete(block);
        return;
    }
    munmap(block, size);
}

#else

void* allocate(std::size_t size) {
    return ::operator new(size);
}

void discard(void*, std::size_t) noexcept {}

void release(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#endif

} // namespace LargeBlocks
} // namespace Kelvo6
