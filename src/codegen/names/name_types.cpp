// Type words by name (see name_types.hpp).
#include "codegen/names/name_types.hpp"

#include "support/name_set.hpp"

#include <stdexcept>

namespace Kelvo6 {

namespace {
// Tables of up to this many entries are searched in place.
constexpr std::size_t SMALL_TABLE = 16;
} // namespace

NameTypes::NameTypes(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
    for (const auto& entry : entries)
        (*this)[entry.first] = std::string(entry.second);
}

std::size_t NameTypes::position(std::string_view name, std::uint32_t hash) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].hash == hash && entries_[i].name == name) return i;
        return npos;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = slots_[slot];
        if (at == 0) return npos;
        const Entry& entry = entries_[at - 1];
        if (entry.hash == hash && entry.name == name) return at - 1;
    }
}

std::uint32_t NameTypes::hashOf(std::string_view name) {
    return NameSet::hashOf(name);
}

const std::string* NameTypes::find(std::string_view name, std::uint32_t hash) const {
    if (live_ == 0) return nullptr;
    const std::size_t at = position(name, hash);
    return at != npos && entries_[at].live ? &entries_[at].type : nullptr;
}

const std::string& NameTypes::at(std::string_view name) const {
    const std::string* type = find(name);
    if (!type) throw std::out_of_range("no type word for the name");
    return *type;
}

std::string& NameTypes::operator[](std::string_view name) {
    const std::uint32_t hash = NameSet::hashOf(name);
    std::size_t at = position(name, hash);
    if (at == npos) {
        at = entries_.size();
        entries_.push_back({hash, false, std::string(name), std::string()});
        if (!slots_.empty() && entries_.size() * 2 > slots_.size())
            rebuildSlots(slots_.size() * 2);
        else if (!slots_.empty())
            place(at);
        else if (entries_.size() > SMALL_TABLE)
            rebuildSlots(SMALL_TABLE * 4);
    }
    Entry& entry = entries_[at];
    if (!entry.live) {
        entry.live = true;
        entry.type.clear();
        ++live_;
    }
    return entry.type;
}

void NameTypes::erase(std::string_view name) {
    if (live_ == 0) return;
    const std::size_t at = position(name, NameSet::hashOf(name));
    if (at == npos || !entries_[at].live) return;
    entries_[at].live = false;
    --live_;
}

void NameTypes::clear() {
    entries_.clear();
    slots_.clear();
    live_ = 0;
}

void NameTypes::place(std::size_t at) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = entries_[at].hash & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(at + 1);
}

void NameTypes::rebuildSlots(std::size_t slotCount) {
    slots_.assign(slotCount, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        place(i);
}

bool operator==(const NameTypes& a, const NameTypes& b) {
    if (a.size() != b.size()) return false;
    for (const NameTypes::Entry& entry : a.entries_) {
        if (!entry.live) continue;
        const std::string* other = b.find(entry.name);
        if (!other || *other != entry.type) return false;
    }
    return true;
}

} // namespace Kelvo6
