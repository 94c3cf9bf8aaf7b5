// A stack of lists being read, the innermost last, for nested lists read by recursion.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace Kelvo6 {

template <class T> class PendingList {
public:
    // Where the list begun now starts.
    std::size_t begin() const { return items.size(); }
    void push(T item) { items.push_back(std::move(item)); }
    // Moves the items from `start` on to the end of `into` and drops them here.
    void moveInto(std::size_t start, std::vector<T>& into) {
        into.reserve(into.size() + (items.size() - start));
        into.insert(into.end(), std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(start)),
                    std::make_move_iterator(items.end()));
        items.resize(start);
    }

private:
    std::vector<T> items;
};

} // namespace Kelvo6
