// The declared types of the program's script functions, by name, for the look-up that nearly
// every call makes.
#pragma once

#include "support/name_set.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvo6 {

// Declared type words of a script function: its return type and one per parameter.
struct FunctionSignature {
    std::string returnType;
    std::vector<std::string> paramTypes;
    // Declared again with another number of parameters: C++ picks one of the overloads by the
    // number of arguments, so no count is checked.
    bool overloaded = false;
};

// Signatures by function name. The names are views: the text they point into (the syntax tree,
// or string literals) must outlive the table. Most calls name a function that is not in it (a
// library function), and the hashed slots tell that without reading any entry.
class SignatureTable {
public:
    // The entry of `name`, added empty when it is new; the bool tells whether it is. Entries
    // never move: a reference to one stays valid until the table is cleared.
    std::pair<FunctionSignature*, bool> tryAdd(std::string_view name);
    FunctionSignature& operator[](std::string_view name) { return *tryAdd(name).first; }
    // The entry of `name`, or null.
    const FunctionSignature* find(std::string_view name) const;
    // The entry of `name`; throws std::out_of_range when there is none.
    const FunctionSignature& at(std::string_view name) const;
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear();

private:
    // Entries are kept in runs of a fixed size, each made whole at once, so that no entry moves
    // as the table grows.
    static constexpr std::size_t RUN = 4096;
    FunctionSignature& slot(std::size_t position) { return runs_[position / RUN][position % RUN]; }
    const FunctionSignature& slot(std::size_t position) const {
        return runs_[position / RUN][position % RUN];
    }

    NameSet names_;
    std::vector<std::vector<FunctionSignature>> runs_;
    std::size_t count_ = 0;
};

} // namespace Kelvo6
