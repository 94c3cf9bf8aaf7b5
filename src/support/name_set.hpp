// Sets of names that point into text owned elsewhere (the syntax tree, the source), for the
// lookups of code generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kelvo6 {

// A set of names that point into text that outlives the set (the syntax tree, the source or
// fixed tables), remembered in the order they were first added. Small sets are searched in place; larger
// ones through an open-addressing table.
class NameSet {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Adds `name`; true when it was not in the set yet.
    bool insert(std::string_view name) { return add(name).second; }
    // Adds `name` and gives its position in first-added order (and whether it is new).
    std::pair<std::size_t, bool> add(std::string_view name);
    bool contains(std::string_view name) const { return find(name) != npos; }
    // The position of `name` in first-added order, or npos.
    std::size_t find(std::string_view name) const;
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    const std::vector<std::string_view>& names() const { return names_; }
    void clear();
    // Makes room for `count` names, so that adding them rebuilds no table.
    void reserve(std::size_t count);

    // The hash of a name that the sets use.
    static std::uint32_t hashOf(std::string_view name);

private:
    void rebuildTable(std::size_t slotCount);
    // Enters the name at `position` of names_ with its hash, from the slot its hash points
    // to; false when the name is there already.
    bool place(std::uint32_t hash, std::size_t position);
    std::vector<std::string_view> names_;
    // Per slot: the hash of its name (high half) and the name's position + 1 (low half); 0 for
    // an empty slot. The hash spares comparing most names that differ, and rehashing them
    // when the table grows. Empty while the set is small.
    std::vector<std::uint64_t> slots_;
};

// Pairs of names that point into the syntax tree, such as (control, event) of the handlers.
struct NamePairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& pair) const {
        return static_cast<std::size_t>(NameSet::hashOf(pair.first)) * 0x9e3779b1u ^
               NameSet::hashOf(pair.second);
    }
};
using NamePairSet = std::unordered_set<std::pair<std::string_view, std::string_view>, NamePairHash>;

} // namespace Kelvo6
