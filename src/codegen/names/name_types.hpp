// The type words of the names a body sees (parameters, variables, the window's controls), for
// the look-ups of nearly every identifier and call of the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvo6 {

// Type words by name. Each entry keeps the hash of its name, so a look-up hashes the name once
// and compares bytes only with an entry of the same hash: a few entries are searched in place,
// more through an open-addressing table. Emptying it keeps the memory for the next body.
class NameTypes {
public:
    NameTypes() = default;
    NameTypes(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);

    // The type word of `name`, or null; valid until the table next changes.
    const std::string* find(std::string_view name) const { return find(name, hashOf(name)); }
    // The same with the name's hashOf, for a caller that asks several tables for one name.
    const std::string* find(std::string_view name, std::uint32_t hash) const;
    static std::uint32_t hashOf(std::string_view name);
    std::size_t count(std::string_view name) const { return find(name) ? 1 : 0; }
    // The type word of `name`; throws std::out_of_range when there is none.
    const std::string& at(std::string_view name) const;
    // The type word of `name`, entered empty when it is new; valid until the table next changes.
    std::string& operator[](std::string_view name);
    void erase(std::string_view name);
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    void clear();

    // The same names with the same type words.
    friend bool operator==(const NameTypes& a, const NameTypes& b);
    friend bool operator!=(const NameTypes& a, const NameTypes& b) { return !(a == b); }

private:
    struct Entry {
        std::uint32_t hash;
        bool live;
        std::string name;
        std::string type;
    };
    // The position of the entry of `name` (live or erased), or npos.
    std::size_t position(std::string_view name, std::uint32_t hash) const;
    void place(std::size_t at);
    void rebuildSlots(std::size_t slotCount);

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Erased entries stay in place, not live, until the table is emptied.
    std::vector<Entry> entries_;
    // Position + 1 of an entry per slot, 0 for an empty slot; empty while the table is small.
    std::vector<std::uint32_t> slots_;
    std::size_t live_ = 0;
};

} // namespace Kelvo6
