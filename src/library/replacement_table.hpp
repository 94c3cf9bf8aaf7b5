#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Kelvo6 {

// One library function: what a call to `name` is replaced by in the generated program.
struct FunctionEntry {
    std::string name;
    std::string returnType;
    std::vector<std::string> paramNames;
    std::vector<std::string> paramTypes;
    std::string code;
};

// Every function of every loaded library, by name. A name can hold several entries
// (overloads, or one function loaded twice); they keep the order in which they were added.
class ReplacementTable {
public:
    void add(const FunctionEntry& entry);

    // The first entry added under `name`, or null.
    const FunctionEntry* get(const std::string& name) const;
    // Every entry under `name`, in the order added; empty for an unknown name.
    std::vector<const FunctionEntry*> getAll(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Entries over all names; each overload counts.
    std::size_t size() const;
    // Lists every entry on standard output, names in byte order.
    void print() const;

    // Read-only view of the whole table, for callers that walk every name.
    const std::map<std::string, std::vector<FunctionEntry>>& entries() const { return byName; }

private:
    std::map<std::string, std::vector<FunctionEntry>> byName;
    std::size_t entryCount = 0;
};

} // namespace Kelvo6
