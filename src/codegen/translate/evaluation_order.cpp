#include "codegen/translate/evaluation_order.hpp"

#include <string_view>
#include <vector>

namespace Kelvo6 {

// Walks with an explicit stack: operator chains may be of any length.
bool mayHaveEffects(const Expr* root) {
    std::vector<const Expr*> pending{root};
    auto push = [&pending](const ExprPtr& child) { pending.push_back(child.get()); };
    while (!pending.empty()) {
        const Expr* e = pending.back();
        pending.pop_back();
        if (!e || nodeAs<LiteralExpr>(e) || nodeAs<IdentifierExpr>(e)) continue;
        if (nodeAs<CallExpr>(e) || nodeAs<ObjectCtorExpr>(e)) return true;
        if (auto bin = nodeAs<BinaryExpr>(e)) {
            if (std::string_view(bin->op) == "=") return true;
            push(bin->left);
            push(bin->right);
        } else if (auto un = nodeAs<UnaryExpr>(e)) {
            push(un->operand);
        } else if (auto arr = nodeAs<ArrayExpr>(e)) {
            for (const auto& el : arr->elements)
                push(el);
        } else if (auto idx = nodeAs<IndexExpr>(e)) {
            push(idx->object);
            push(idx->index);
        } else if (auto range = nodeAs<RangeExpr>(e)) {
            if (!range->filterName.empty()) return true;
            push(range->start);
            push(range->end);
            push(range->step);
        } else if (auto map = nodeAs<MapExpr>(e)) {
            for (const auto& entry : map->entries)
                push(entry.second);
        } else if (auto tern = nodeAs<TernaryExpr>(e)) {
            push(tern->condition);
            push(tern->thenExpr);
            push(tern->elseExpr);
        } else if (auto is = nodeAs<IsExpr>(e)) {
            push(is->value);
        } else if (nodeAs<TherebeExpr>(e) || nodeAs<HaveExpr>(e)) {
            continue; // answered while translating
        } else {
            return true; // comprehensions, when and any later form: assumed to have effects
        }
    }
    return false;
}

bool isConstantOperand(const Expr* e) {
    return nodeAs<LiteralExpr>(e) != nullptr;
}

} // namespace Kelvo6
