// Lists that a loop on several threads fills after sizing them: sizing leaves the new items
// unwritten, so that their pages are first touched by the threads that write them instead of
// all being cleared on one thread. Only for items that every such loop writes in full.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Kelvo6 {

template <typename T> struct UnwrittenOnResize : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UnwrittenOnResize<U>;
    };
    UnwrittenOnResize() = default;
    template <typename U> UnwrittenOnResize(const UnwrittenOnResize<U>&) noexcept {}
    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

template <typename T> using UnwrittenList = std::vector<T, UnwrittenOnResize<T>>;

} // namespace Kelvo6
