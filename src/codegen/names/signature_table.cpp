// Signatures of script functions by name (see signature_table.hpp).
#include "codegen/names/signature_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace Kelvo6 {

// Stores each signature at the position that the name set gives its name, so a look-up finds the
// position and indexes straight to the entry. Names and entries must therefore grow in step.
std::pair<FunctionSignature*, bool> SignatureTable::tryAdd(std::string_view name) {
    const auto at = names_.add(name);
    if (at.second) {
        // Position 4096 opens run 1 at index 0; the reserve keeps later additions from
        // reallocating a run.
        if (count_ % RUN == 0) {
            runs_.emplace_back();
            runs_.back().reserve(RUN);
        }
        runs_.back().emplace_back();
        ++count_;
    }
    return {&slot(at.first), at.second};
}

const FunctionSignature* SignatureTable::find(std::string_view name) const {
    const std::size_t at = names_.find(name);
    return at == NameSet::npos ? nullptr : &slot(at);
}

const FunctionSignature& SignatureTable::at(std::string_view name) const {
    const FunctionSignature* found = find(name);
    if (!found) throw std::out_of_range("no signature for the function");
    return *found;
}

void SignatureTable::clear() {
    // Reset together, since the next new name must match the first slot again.
    names_.clear();
    runs_.clear();
    count_ = 0;
}

} // namespace Kelvo6
