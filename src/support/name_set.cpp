// Sets of names (see name_set.hpp).
#include "support/name_set.hpp"

#include <cstring>

namespace Kelvo6 {

namespace {

// Sets of up to this many names are searched in place, without a table.
constexpr std::size_t SMALL_SET = 8;

std::uint64_t mix(std::uint64_t h) {
    // The shifts fold high bits down, since multiplication carries changes only upward and slots
    // are picked by the low bits.
    h = (h ^ (h >> 31)) * 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 29);
}

std::uint64_t slotOf(std::uint32_t hash, std::size_t position) {
    // Storing position + 1 keeps an entry nonzero even for hash 0: hash 5 at position 0 gives
    // 0x0000000500000001.
    return static_cast<std::uint64_t>(hash) << 32 | static_cast<std::uint32_t>(position + 1);
}

std::size_t positionIn(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot) - 1;
}

} // namespace

// Names are mostly short words: eight bytes at a time, mixed by multiplication.
std::uint32_t NameSet::hashOf(std::string_view name) {
    // The length goes into the seed because the last bytes are padded with zeros; without it "a"
    // and "a" plus a zero byte would feed in the same word.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ name.size();
    const char* at = name.data();
    std::size_t left = name.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, as a name may start at any address.
        std::memcpy(&word, at, 8);
        h = mix(h ^ word);
    }
    if (left) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < left; ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
        h = mix(h ^ word);
    }
    h = mix(h);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::size_t NameSet::find(std::string_view name) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return i;
        return npos;
    }
    const std::uint32_t hash = hashOf(name);
    const std::size_t mask = slots_.size() - 1;
    // Linear probing from the hash's slot, wrapping by the mask, which needs a power-of-two slot
    // count. The loop ends because add() keeps at least half of the slots empty. Names are never
    // removed singly, so an empty slot proves absence.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) return npos;
        if (entry >> 32 == hash && names_[positionIn(entry)] == name) return positionIn(entry);
    }
}

std::pair<std::size_t, bool> NameSet::add(std::string_view name) {
    if (slots_.empty()) {
        const std::size_t at = find(name);
        if (at != npos) return {at, false};
        names_.push_back(name);
        // The ninth name brings the first table, with 32 slots; until then, find() compares the
        // names in turn.
        if (names_.size() > SMALL_SET) rebuildTable(SMALL_SET * 4);
        return {names_.size() - 1, true};
    }
    const std::uint32_t hash = hashOf(name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    for (;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) break;
        if (entry >> 32 == hash && names_[positionIn(entry)] == name)
            return {positionIn(entry), false};
    }
    names_.push_back(name);
    // The probe stopped at this empty slot, so a later search for the name passes the same taken
    // slots and arrives here.
    slots_[slot] = slotOf(hash, names_.size() - 1);
    // At most half of the slots are taken, so that searches stay short.
    if (names_.size() * 2 > slots_.size()) rebuildTable(slots_.size() * 2);
    return {names_.size() - 1, true};
}

void NameSet::rebuildTable(std::size_t slotCount) {
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    slots_.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    // Entries are known to be distinct, so placing one only looks for a free slot and compares no
    // names.
    auto place = [this, mask](std::uint64_t entry) {
        std::size_t slot = (entry >> 32) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = entry;
    };
    // Without an old table the hashes are computed from the names; otherwise each entry moves
    // whole, as its high half holds the hash.
    if (old.empty()) {
        for (std::size_t i = 0; i < names_.size(); ++i)
            place(slotOf(hashOf(names_[i]), i));
    } else {
        for (const std::uint64_t entry : old)
            if (entry != 0) place(entry);
    }
}

void NameSet::reserve(std::size_t count) {
    names_.reserve(count);
    if (count <= SMALL_SET) return;
    std::size_t slotCount = SMALL_SET * 4;
    // For 20 names, 32 is below 40, so the table gets 64 slots.
    while (slotCount < count * 2)
        slotCount *= 2;
    if (slotCount > slots_.size()) rebuildTable(slotCount);
}

void NameSet::clear() {
    names_.clear();
    // The old entries hold positions in the emptied list, so they must go too. The set is then
    // searched in place again, even after an earlier reserve().
    slots_.clear();
}

} // namespace Kelvo6
