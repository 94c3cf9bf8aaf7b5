#include "lexer/huge_page_hint.hpp"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Kelvo6 {

namespace {

// Below this the faults saved are too few to pay for the call.
constexpr std::size_t SMALLEST_ADVISED = 4u << 20;
constexpr std::uintptr_t PAGE = 4096;

} // namespace

void adviseHugePages(void* start, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size < SMALLEST_ADVISED) return;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + PAGE - 1) & ~(PAGE - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(PAGE - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

} // namespace Kelvo6
