// Read-only scans over statement lists (see program_scan.hpp).
#include "codegen/program_scan.hpp"

#include <vector>

namespace Kelvo6 {

namespace {

// One pending node of the walk: exactly one of the two pointers is set.
struct Pending {
    const Expr* expr;
    const Stmt* stmt;
};

void pushAll(std::vector<Pending>& stack, const StmtList& list) {
    for (const auto& s : list)
        if (s) stack.push_back({nullptr, s.get()});
}

void pushExpr(std::vector<Pending>& stack, const ExprPtr& e) {
    if (e) stack.push_back({e.get(), nullptr});
}

void pushChildren(std::vector<Pending>& stack, const Expr& e) {
    if (auto b = nodeAs<BinaryExpr>(&e)) {
        pushExpr(stack, b->left);
        pushExpr(stack, b->right);
    } else if (auto u = nodeAs<UnaryExpr>(&e)) {
        pushExpr(stack, u->operand);
    } else if (auto c = nodeAs<CallExpr>(&e)) {
        pushExpr(stack, c->callee);
        for (const auto& a : c->args)
            pushExpr(stack, a);
    } else if (auto a = nodeAs<ArrayExpr>(&e)) {
        for (const auto& el : a->elements)
            pushExpr(stack, el);
    } else if (auto i = nodeAs<IndexExpr>(&e)) {
        pushExpr(stack, i->object);
        pushExpr(stack, i->index);
    } else if (auto r = nodeAs<RangeExpr>(&e)) {
        pushExpr(stack, r->start);
        pushExpr(stack, r->end);
        pushExpr(stack, r->step);
    } else if (auto t = nodeAs<TernaryExpr>(&e)) {
        pushExpr(stack, t->condition);
        pushExpr(stack, t->thenExpr);
        pushExpr(stack, t->elseExpr);
    } else if (auto o = nodeAs<ObjectCtorExpr>(&e)) {
        for (const auto& f : o->fields)
            pushExpr(stack, f.second);
    } else if (auto l = nodeAs<ListComprehensionExpr>(&e)) {
        pushExpr(stack, l->element);
        pushExpr(stack, l->iterable);
        pushExpr(stack, l->condition);
    } else if (auto is = nodeAs<IsExpr>(&e)) {
        pushExpr(stack, is->value);
    }
}

void pushChildren(std::vector<Pending>& stack, const Stmt& s) {
    if (auto es = nodeAs<ExprStmt>(&s)) {
        pushExpr(stack, es->expr);
    } else if (auto vd = nodeAs<VarDeclStmt>(&s)) {
        pushExpr(stack, vd->init);
    } else if (auto ifs = nodeAs<IfStmt>(&s)) {
        pushExpr(stack, ifs->condition);
        pushAll(stack, ifs->thenBranch);
        pushAll(stack, ifs->elseBranch);
    } else if (auto ws = nodeAs<WhileStmt>(&s)) {
        pushExpr(stack, ws->condition);
        pushAll(stack, ws->body);
    } else if (auto fs = nodeAs<ForStmt>(&s)) {
        pushExpr(stack, fs->iterable);
        pushAll(stack, fs->body);
    } else if (auto tf = nodeAs<ThreeClauseForStmt>(&s)) {
        if (tf->init) stack.push_back({nullptr, tf->init.get()});
        pushExpr(stack, tf->condition);
        pushExpr(stack, tf->step);
        pushAll(stack, tf->body);
    } else if (auto bs = nodeAs<BlockStmt>(&s)) {
        pushAll(stack, bs->statements);
    } else if (auto rs = nodeAs<ReturnStmt>(&s)) {
        pushExpr(stack, rs->value);
    } else if (auto th = nodeAs<ThrowStmt>(&s)) {
        pushExpr(stack, th->value);
    } else if (auto ts = nodeAs<TryStmt>(&s)) {
        pushAll(stack, ts->tryBody);
        pushAll(stack, ts->catchBody);
    } else if (auto ds = nodeAs<DeferStmt>(&s)) {
        if (ds->body) stack.push_back({nullptr, ds->body.get()});
    } else if (auto ex = nodeAs<ExpectStmt>(&s)) {
        pushExpr(stack, ex->condition);
        pushExpr(stack, ex->message);
    } else if (auto wh = nodeAs<WhenStmt>(&s)) {
        pushExpr(stack, wh->target);
        for (const auto& c : wh->cases)
            pushExpr(stack, c.result);
    }
}

const IdentifierExpr* asIdentifier(const ExprPtr& e) {
    return nodeAs<IdentifierExpr>(e.get());
}

// The member name of `target.member` when target is one of the controls; empty otherwise.
std::string controlMember(const Expr* e, const std::map<std::string, std::string>& controls) {
    const auto* access = nodeAs<BinaryExpr>(e);
    if (!access || access->op != ".") return std::string();
    const IdentifierExpr* target = asIdentifier(access->left);
    const IdentifierExpr* member = asIdentifier(access->right);
    if (!target || !member || !controls.count(target->name)) return std::string();
    return member->name;
}

// Walks the nodes on `stack` and everything below them.
void walk(std::vector<Pending>& stack, const std::function<void(const Expr&)>& onExpr,
          const std::function<void(const Stmt&)>& onStmt) {
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        if (next.expr) {
            if (onExpr) onExpr(*next.expr);
            pushChildren(stack, *next.expr);
        } else {
            if (onStmt) onStmt(*next.stmt);
            pushChildren(stack, *next.stmt);
        }
    }
}

} // namespace

void visitNodes(const StmtList& body, const std::function<void(const Expr&)>& onExpr,
                const std::function<void(const Stmt&)>& onStmt) {
    std::vector<Pending> stack;
    pushAll(stack, body);
    walk(stack, onExpr, onStmt);
}

void visitNodes(const Expr& root, const std::function<void(const Expr&)>& onExpr) {
    std::vector<Pending> stack{{&root, nullptr}};
    walk(stack, onExpr, nullptr);
}

void collectIdentifierNames(const StmtList& body, std::set<std::string>& names) {
    // The right side of a member access names a member, not a variable. A parent is visited
    // before its children, so the member is known by the time it is reached.
    std::set<const Expr*> members;
    visitNodes(
        body,
        [&names, &members](const Expr& e) {
            if (auto id = nodeAs<IdentifierExpr>(&e)) {
                if (!members.count(&e)) names.insert(id->name);
            } else if (auto b = nodeAs<BinaryExpr>(&e)) {
                if (b->op == "." && b->right) members.insert(b->right.get());
            }
        },
        nullptr);
}

void collectDeclaredNames(const StmtList& body, std::set<std::string>& names) {
    visitNodes(
        body,
        [&names](const Expr& e) {
            if (auto lc = nodeAs<ListComprehensionExpr>(&e)) names.insert(lc->varName);
        },
        [&names](const Stmt& s) {
            if (auto vd = nodeAs<VarDeclStmt>(&s))
                names.insert(vd->name);
            else if (auto fs = nodeAs<ForStmt>(&s))
                names.insert(fs->varName);
            else if (auto ts = nodeAs<TryStmt>(&s))
                names.insert(ts->catchVar);
        });
}

namespace {

// Whether the access or assignment `e` (one node, not its children) touches a control property.
bool touchesControlProperty(const Expr& e, const std::map<std::string, std::string>& controls) {
    const auto* b = nodeAs<BinaryExpr>(&e);
    if (!b) return false;
    if (b->op == "=" && controlMember(b->left.get(), controls) == "text") return true;
    const std::string member = controlMember(b, controls);
    return member == "checked" || member == "value";
}

} // namespace

namespace {

void noteMemberUse(const Expr& e, const std::map<std::string, std::string>& owners,
                   MemberUse& use) {
    const auto* b = nodeAs<BinaryExpr>(&e);
    if (!b || b->op != ".") {
        if (touchesControlProperty(e, owners)) use.properties = true;
        return;
    }
    const IdentifierExpr* target = asIdentifier(b->left);
    const IdentifierExpr* member = asIdentifier(b->right);
    if (!target || !member) return;
    auto owner = owners.find(target->name);
    if (owner == owners.end()) return;
    if (owner->second == "window" || owner->second == "timer")
        use.window = true;
    else if (member->name == "checked" || member->name == "value")
        use.properties = true;
    else if (member->name != "text")
        use.members = true;
}

} // namespace

void collectMemberUse(const StmtList& body, const std::map<std::string, std::string>& owners,
                      MemberUse& use) {
    visitNodes(
        body, [&](const Expr& e) { noteMemberUse(e, owners, use); }, nullptr);
}

void collectMemberUse(const Expr& e, const std::map<std::string, std::string>& owners,
                      MemberUse& use) {
    visitNodes(e, [&](const Expr& node) { noteMemberUse(node, owners, use); });
}

bool usesControlProperty(const Expr& e, const std::map<std::string, std::string>& controlTypes) {
    bool found = false;
    visitNodes(e, [&](const Expr& node) {
        if (!found && touchesControlProperty(node, controlTypes)) found = true;
    });
    return found;
}

bool usesControlProperty(const StmtList& body,
                         const std::map<std::string, std::string>& controlTypes) {
    bool found = false;
    visitNodes(
        body,
        [&](const Expr& e) {
            if (!found && touchesControlProperty(e, controlTypes)) found = true;
        },
        nullptr);
    return found;
}

} // namespace Kelvo6
