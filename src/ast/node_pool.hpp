// Storage for syntax tree nodes: a tree has millions of small nodes that live until the run
// ends, so they are cut from large blocks instead of being allocated one by one, and a freed
// node's room is kept for the next node of its size. Builds with AddressSanitizer allocate
// each node on its own, so that its checks still see every node.
#pragma once

#include <cstddef>

namespace Kelvo6 {
namespace NodePool {

void* allocate(std::size_t size);
void release(void* node, std::size_t size) noexcept;

// A copy of `text` that stays in place until releaseText, for nodes that outlive the texts they
// were read from (the tokens go before the tree does). Empty texts take no room (null).
const char* keepText(const char* text, std::size_t length);
void releaseText(const char* text, std::size_t length) noexcept;

} // namespace NodePool
} // namespace Kelvo6
