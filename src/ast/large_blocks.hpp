// Memory for the node pool's blocks, which live until the run ends. On Linux the large blocks
// are mapped directly and aligned so that the kernel can back them with huge pages: a large
// tree then costs a few hundred page faults instead of hundreds of thousands.
#pragma once

#include <cstddef>

namespace Kelvo6 {
namespace LargeBlocks {

// `size` bytes aligned for any node, never given back. Throws std::bad_alloc when there is no
// memory left.
void* allocate(std::size_t size);

} // namespace LargeBlocks
} // namespace Kelvo6
