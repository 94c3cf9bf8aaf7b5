/*
 * Keeps copies of library functions in an ordered map from name to a list of entries, and answers
 * lookups with pointers into those lists. Adding another entry under a name can move that name's
 * list and so invalidate pointers handed out for it; lists of other names stay put.
 */
#include "library/replacement_table.hpp"

#include <cstdio>

namespace Kelvo6 {

namespace {
// Names and parameters are written byte for byte, even when they hold a NUL.
void writeText(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}
} // namespace

void ReplacementTable::add(const FunctionEntry& entry) {
    byName[entry.name].push_back(entry);
    ++entryCount;
}

const FunctionEntry* ReplacementTable::get(const std::string& name) const {
    auto it = byName.find(name);
    // The test for an empty list guards front(), which needs at least one element.
    if (it == byName.end() || it->second.empty()) return nullptr;
    return &it->second.front();
}

std::vector<const FunctionEntry*> ReplacementTable::getAll(const std::string& name) const {
    std::vector<const FunctionEntry*> result;
    auto it = byName.find(name);
    if (it == byName.end()) return result;
    result.reserve(it->second.size());
    // Must loop by reference: the address of a loop copy would dangle once the loop moves on.
    for (const FunctionEntry& entry : it->second)
        result.push_back(&entry);
    return result;
}

bool ReplacementTable::exists(const std::string& name) const {
    return get(name) != nullptr;
}

std::size_t ReplacementTable::size() const {
    return entryCount;
}

void ReplacementTable::print() const {
    std::printf("ReplacementTable (%zu functions):\n", size());
    for (const auto& [name, list] : byName) {
        for (const FunctionEntry& entry : list) {
            writeText("  " + name + "(");
            for (std::size_t i = 0; i < entry.paramNames.size(); ++i) {
                if (i > 0) writeText(", ");
                writeText(entry.paramNames[i]);
            }
            writeText(") -> " + entry.returnType + "\n");
        }
    }
}

} // namespace Kelvo6
