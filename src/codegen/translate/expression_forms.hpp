// Shapes of expression nodes that the translation of expressions and of calls both look for.
#pragma once

#include <string_view>

#include "ast/ast.hpp"

namespace Kelvo6 {

inline const IdentifierExpr* asIdentifier(const ExprPtr& e) {
    return nodeAs<IdentifierExpr>(e.get());
}

inline const BinaryExpr* asBinary(const ExprPtr& e) {
    return nodeAs<BinaryExpr>(e.get());
}

// x.all: the whole array x, as the target of a broadcast.
inline bool isAllAccess(const BinaryExpr* b) {
    if (!b || std::string_view(b->op) != ".") return false;
    const IdentifierExpr* member = asIdentifier(b->right);
    return member && std::string_view(member->name) == "all";
}

// The C++ type of a script function's parameter for its declared type word.
inline std::string_view scriptParamCppType(std::string_view declared) {
    if (declared == "bool") return "bool";
    if (declared == "int") return "long long";
    if (declared == "double") return "double";
    if (declared == "string") return "std::string";
    return "Value";
}

} // namespace Kelvo6
