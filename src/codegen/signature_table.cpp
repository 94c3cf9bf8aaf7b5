// Signatures of script functions by name (see signature_table.hpp).
#include "codegen/signature_table.hpp"

#include <stdexcept>

namespace Kelvo6 {

std::pair<FunctionSignature*, bool> SignatureTable::tryAdd(std::string_view name) {
    const auto at = names_.add(name);
    if (at.second) signatures_.emplace_back();
    return {&signatures_[at.first], at.second};
}

const FunctionSignature* SignatureTable::find(std::string_view name) const {
    const std::size_t at = names_.find(name);
    return at == NameSet::npos ? nullptr : &signatures_[at];
}

const FunctionSignature& SignatureTable::at(std::string_view name) const {
    const FunctionSignature* found = find(name);
    if (!found) throw std::out_of_range("no signature for the function");
    return *found;
}

bool SignatureTable::assignDistinct(std::vector<std::string_view> names, unsigned threads) {
    signatures_.clear();
    const std::size_t count = names.size();
    if (!names_.assignDistinct(std::move(names), threads)) return false;
    signatures_.resize(count);
    return true;
}

void SignatureTable::clear() {
    names_.clear();
    signatures_.clear();
}

} // namespace Kelvo6
