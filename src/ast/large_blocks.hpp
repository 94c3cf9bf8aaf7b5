// Memory for the node pool's blocks. On Linux the large blocks
// are mapped directly and aligned so that the kernel can back them with huge pages: a large
// tree then costs a few hundred page faults instead of hundreds of thousands.
#pragma once

#include <cstddef>

namespace Kelvo6 {
namespace LargeBlocks {

// `size` bytes aligned for any node. Throws std::bad_alloc when there is no
// memory left.
void* allocate(std::size_t size);
// The whole pages of [begin, begin + size), a part of a block that is not used again, go back to
// the system; the room stays the block's. Only a hint: nothing happens where it cannot be done.
void discard(void* begin, std::size_t size) noexcept;
// Gives back a block of `size` bytes from allocate.
void release(void* block, std::size_t size) noexcept;

} // namespace LargeBlocks
} // namespace Kelvo6
