// Faults in the pages of memory that is about to be written, on a thread of its own, so that
// the kernel clears those pages there instead of in the middle of the parser or the generator.
// Where clearing fresh pages is slow, that is a good part of a large run. Only a hint: nothing
// is written, and memory works the same whether or not its pages were warmed.
#pragma once

#include <cstddef>

namespace Kelvo6 {
namespace PageWarmer {

// Ranges smaller than this are not worth a hand-over to the thread.
constexpr std::size_t SMALLEST_RANGE = 2 * 1024 * 1024;

// Asks for the pages of [begin, begin + size) to be faulted in soon. The range may be written,
// moved or unmapped meanwhile. Small ranges, and platforms without the means, are ignored.
void warm(void* begin, std::size_t size);

} // namespace PageWarmer
} // namespace Kelvo6
