// Read-only scans over statement lists (see body_scan.hpp).
#include "codegen/names/body_scan.hpp"

namespace Kelvo6 {

namespace {

// The walk's marks on a pending node.
enum : std::uint8_t {
    // Pending keeps a node as an untyped pointer, and this bit alone tells run() whether to cast
    // it back to Stmt or Expr, so each statement has to be pushed with it.
    IS_STMT = 1,
    // The right side of a member access: it names a member, not a variable.
    MEMBER = 2,
    // Calls in this subtree count.
    COUNTS = 4,
    // The callee of a counted call: only the calls in its left side count.
    LEFT_COUNTS = 8,
};

// Only an operator of exactly one character matches, so a test for '=' is false for "==" and "+=".
bool isOp(std::string_view op, char c) {
    return op.size() == 1 && op[0] == c;
}

using Pending = BodyScanner::Pending;

// A depth-first walk over an explicit stack. The node pushed last is visited first, so of two
// statements `A; B` the walk reads B before A, and the lists in the summary (controlDecls,
// functionLiterals) follow that order, not the order of the source. It holds references only and
// must not outlive the scan that made it.
class Summarizer {
public:
    // The stack belongs to the scanner and should be empty here: run() goes on until nothing is
    // left, so a leftover node would be counted into this summary too.
    Summarizer(BodySummary& out, BodySummary& namesOut, bool (*isControlType)(const std::string&),
               std::vector<Pending>& stack, std::uint8_t parts)
        : out(out), namesOut(namesOut), isControlType(isControlType), stack(stack),
          names((parts & SUMMARY_NAMES) != 0), calls((parts & SUMMARY_CALLS) != 0),
          members((parts & SUMMARY_MEMBERS) != 0) {}

    // A large tree is far bigger than the caches: each node is asked for when it is put on
    // the stack, so that it has arrived by the time the walk comes to it.
    void push(const void* node, std::uint8_t marks) {
        __builtin_prefetch(node);
        stack.push_back({node, marks});
    }
    // Each statement starts with COUNTS, whatever the marks of the expression around it. Null
    // entries are dropped here, so the visit can dereference without a test.
    void pushAll(const StmtList& list) {
        for (const auto& s : list)
            if (s) push(s.get(), IS_STMT | COUNTS);
    }
    void pushStmt(const StmtPtr& s) {
        if (s) push(s.get(), IS_STMT | COUNTS);
    }
    void pushRoot(const Expr& e) { push(&e, COUNTS); }
    void pushExpr(const ExprPtr& e, std::uint8_t marks) {
        if (e) push(e.get(), marks);
    }

    void run() {
        while (!stack.empty()) {
            // A copy, not a reference: the visit pushes children onto this same vector, which may
            // reallocate.
            const Pending next = stack.back();
            stack.pop_back();
            if (next.marks & IS_STMT)
                visit(*static_cast<const Stmt*>(next.node));
            else
                visit(*static_cast<const Expr*>(next.node), next.marks);
        }
    }

private:
    void noteDeclared(const std::string& name) {
        if (names) namesOut.declared.insert(name);
    }
    // The pair stored holds views of the strings in the node, so the tree must outlive the
    // summary. An empty type, a declaration without a type word, is never passed to isControlType.
    void noteControlDecl(const std::string& name, const std::string& type) {
        if (members && !type.empty() && isControlType(type)) out.controlDecls.emplace_back(name, type);
    }

    // Notes what the statement itself declares and pushes its children. A kind of statement
    // without a branch here is passed over together with all it contains, so a new kind needs its
    // own branch. Scopes are not tracked: names declared in nested blocks land in the same flat
    // set.
    void visit(const Stmt& s) {
        if (auto es = nodeAs<ExprStmt>(&s)) {
            pushExpr(es->expr, COUNTS);
        } else if (auto vd = nodeAs<VarDeclStmt>(&s)) {
            noteDeclared(vd->name);
            noteControlDecl(vd->name, vd->typeName);
            pushExpr(vd->init, COUNTS);
        } else if (auto ifs = nodeAs<IfStmt>(&s)) {
            pushExpr(ifs->condition, COUNTS);
            pushAll(ifs->thenBranch);
            pushAll(ifs->elseBranch);
        } else if (auto ws = nodeAs<WhileStmt>(&s)) {
            pushExpr(ws->condition, COUNTS);
            pushAll(ws->body);
        } else if (auto fs = nodeAs<ForStmt>(&s)) {
            noteDeclared(fs->varName);
            noteControlDecl(fs->varName, fs->varType);
            pushExpr(fs->iterable, COUNTS);
            pushAll(fs->body);
        } else if (auto tf = nodeAs<ThreeClauseForStmt>(&s)) {
            pushStmt(tf->init);
            pushExpr(tf->condition, COUNTS);
            pushExpr(tf->step, COUNTS);
            pushAll(tf->body);
        } else if (auto bs = nodeAs<BlockStmt>(&s)) {
            pushAll(bs->statements);
        } else if (auto rs = nodeAs<ReturnStmt>(&s)) {
            pushExpr(rs->value, COUNTS);
        } else if (auto th = nodeAs<ThrowStmt>(&s)) {
            pushExpr(th->value, COUNTS);
        } else if (auto ts = nodeAs<TryStmt>(&s)) {
            noteDeclared(ts->catchVar);
            pushAll(ts->tryBody);
            pushAll(ts->catchBody);
        } else if (auto ds = nodeAs<DeferStmt>(&s)) {
            pushStmt(ds->body);
        } else if (auto ex = nodeAs<ExpectStmt>(&s)) {
            pushExpr(ex->condition, COUNTS);
            pushExpr(ex->message, COUNTS);
        } else if (auto wh = nodeAs<WhenStmt>(&s)) {
            pushExpr(wh->target, COUNTS);
            // A case may use values, a range, a result or a body; the parts it lacks are null or
            // empty, and the push methods drop them.
            for (const auto& c : wh->cases) {
                for (const auto& v : c.values)
                    pushExpr(v, COUNTS);
                pushExpr(c.rangeFirst, COUNTS);
                pushExpr(c.rangeLast, COUNTS);
                pushExpr(c.result, COUNTS);
                pushStmt(c.body);
            }
        }
    }

    // `target.member` with plain names on both sides: the pair; nulls otherwise.
    static std::pair<const IdentifierExpr*, const IdentifierExpr*> access(const BinaryExpr& b) {
        // For `a.b.c`, with `a.b` as the left side, the outer node gives nulls because its target
        // is no plain name; the inner node gives (a, b) when the walk reaches it.
        if (!isOp(b.op, '.')) return {nullptr, nullptr};
        const auto* target = nodeAs<IdentifierExpr>(b.left.get());
        const auto* member = nodeAs<IdentifierExpr>(b.right.get());
        if (!target || !member) return {nullptr, nullptr};
        return {target, member};
    }

    // accessed and accessKinds run in parallel: the index that add() returns for a name is also
    // the index of its bits. With `box.text` and `box.value` in a body, box has one entry with the
    // bits 2 | 1 = 3.
    void noteAccess(const std::string& target, const std::string& member) {
        const std::uint8_t kind = member == "checked" || member == "value" ? BodySummary::checkOrValue
                                  : member == "text"                       ? BodySummary::textMember
                                                                           : BodySummary::otherMember;
        const auto at = out.accessed.add(target);
        if (at.second)
            out.accessKinds.push_back(kind);
        else
            out.accessKinds[at.first] |= kind;
    }

    void visit(const Expr& e, std::uint8_t marks) {
        // Only COUNTS is handed down to the children. MEMBER and LEFT_COUNTS speak of this one
        // node and would be wrong for the nodes below it.
        const std::uint8_t counts = marks & COUNTS;
        if (auto id = nodeAs<IdentifierExpr>(&e)) {
            if (names && !(marks & MEMBER)) namesOut.identifiers.insert(id->name);
        } else if (auto b = nodeAs<BinaryExpr>(&e)) {
            // For the callee of `a().b(x)` the left side `a()` still counts as a call, while the
            // right side is the method name, which the call node has already recorded.
            const std::uint8_t rightCounts = marks & LEFT_COUNTS ? 0 : counts;
            if (isOp(b->op, '.')) {
                if (members) {
                    const auto pair = access(*b);
                    if (pair.first) noteAccess(pair.first->name, pair.second->name);
                }
                pushExpr(b->left, counts);
                // A plain member name is no variable and holds nothing more to gather.
                if (!nodeAs<IdentifierExpr>(b->right.get()))
                    pushExpr(b->right, rightCounts | MEMBER);
            } else {
                // `name.text = v` is noted here as an assignment, and once more as a plain access
                // when the left side is visited. noteMemberUse depends on the difference, since
                // reading a text and assigning it have different effects there. Compound operators
                // such as "+=" do not come here.
                if (members && isOp(b->op, '='))
                    if (const auto* target = nodeAs<BinaryExpr>(b->left.get())) {
                        const auto pair = access(*target);
                        if (pair.first && pair.second->name == "text")
                            out.textAssigned.insert(pair.first->name);
                    }
                pushExpr(b->left, counts);
                pushExpr(b->right, rightCounts);
            }
        } else if (auto c = nodeAs<CallExpr>(&e)) {
            const auto* member = nodeAs<BinaryExpr>(c->callee.get());
            // A call in a subtree that does not count leaves no trace in calls or methodCalls, but
            // its callee and arguments are still walked for names, members and function literals.
            if (counts && calls) {
                out.calls.insert(c->name);
                if (member && isOp(member->op, '.'))
                    if (const auto* method = nodeAs<IdentifierExpr>(member->right.get()))
                        out.methodCalls.insert(method->name);
            }
            // A callee that is not a member (make()(x), handlers[i](x)) is an ordinary operand.
            pushExpr(c->callee, member ? (counts ? COUNTS | LEFT_COUNTS : 0) : counts);
            // The arguments take the marks of the call itself, not those of the callee: in
            // `a.b(f())`, f counts whenever the whole call does.
            for (const auto& a : c->args)
                pushExpr(a, counts);
        } else if (auto u = nodeAs<UnaryExpr>(&e)) {
            pushExpr(u->operand, counts);
        } else if (auto a = nodeAs<ArrayExpr>(&e)) {
            for (const auto& el : a->elements)
                pushExpr(el, counts);
        } else if (auto i = nodeAs<IndexExpr>(&e)) {
            pushExpr(i->object, counts);
            pushExpr(i->index, counts);
        } else if (auto r = nodeAs<RangeExpr>(&e)) {
            // The filter is kept as a bare name and not as a call node, so no other branch would
            // record it.
            if (counts && calls && !r->filterName.empty()) out.calls.insert(r->filterName);
            pushExpr(r->start, counts);
            pushExpr(r->end, counts);
            pushExpr(r->step, counts);
        } else if (auto t = nodeAs<TernaryExpr>(&e)) {
            pushExpr(t->condition, counts);
            pushExpr(t->thenExpr, counts);
            pushExpr(t->elseExpr, counts);
        } else if (auto m = nodeAs<MapExpr>(&e)) {
            // Only the values are expressions to walk; the first half of an entry is left out of
            // identifiers, and so are the field names of the object constructor below.
            for (const auto& entry : m->entries)
                pushExpr(entry.second, counts);
        } else if (auto o = nodeAs<ObjectCtorExpr>(&e)) {
            for (const auto& f : o->fields)
                pushExpr(f.second, counts);
        } else if (auto l = nodeAs<ListComprehensionExpr>(&e)) {
            noteDeclared(l->varName);
            pushExpr(l->element, counts);
            pushExpr(l->iterable, counts);
            pushExpr(l->condition, counts);
        } else if (auto fn = nodeAs<FunctionExpr>(&e)) {
            // Recorded before the body is pushed, which puts an outer function ahead of the ones
            // inside it.
            out.functionLiterals.push_back(fn);
            for (const auto& param : fn->params)
                noteDeclared(param.first);
            // The body goes through pushAll, so its calls count even where the function stands in
            // a subtree that does not; the result expression keeps the marks of its surroundings.
            pushAll(fn->body);
            pushExpr(fn->result, counts);
        } else if (auto is = nodeAs<IsExpr>(&e)) {
            pushExpr(is->value, counts);
        } else if (auto w = nodeAs<WhenExpr>(&e)) {
            pushExpr(w->target, counts);
            for (const auto& c : w->cases) {
                for (const auto& v : c.values)
                    pushExpr(v, counts);
                pushExpr(c.rangeFirst, counts);
                pushExpr(c.rangeLast, counts);
                pushExpr(c.result, counts);
            }
        }
    }

    BodySummary& out;
    // The same object as `out`, except in the scan that is given a separate summary for the names.
    BodySummary& namesOut;
    bool (*isControlType)(const std::string&);
    std::vector<Pending>& stack;
    const bool names;
    const bool calls;
    const bool members;
};

} // namespace

void BodySummary::clear() {
    identifiers.clear();
    declared.clear();
    calls.clear();
    methodCalls.clear();
    // Must be emptied together with accessKinds, or the indices of the two no longer agree.
    accessed.clear();
    accessKinds.clear();
    textAssigned.clear();
    controlDecls.clear();
    functionLiterals.clear();
}

// `other` has to be a different object: the inserts at the end may not copy a vector's range into
// that same vector.
void BodySummary::add(const BodySummary& other) {
    for (const std::string_view name : other.identifiers.names())
        identifiers.insert(name);
    for (const std::string_view name : other.declared.names())
        declared.insert(name);
    for (const std::string_view name : other.calls.names())
        calls.insert(name);
    for (const std::string_view name : other.methodCalls.names())
        methodCalls.insert(name);
    const auto& names = other.accessed.names();
    // A name can have another index here than in `other`, so its bits are found again through
    // add(). With a:1 here and b:4, a:2 in `other`, the result is a:3, b:4.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto at = accessed.add(names[i]);
        if (at.second)
            accessKinds.push_back(other.accessKinds[i]);
        else
            accessKinds[at.first] |= other.accessKinds[i];
    }
    for (const std::string_view name : other.textAssigned.names())
        textAssigned.insert(name);
    controlDecls.insert(controlDecls.end(), other.controlDecls.begin(), other.controlDecls.end());
    functionLiterals.insert(functionLiterals.end(), other.functionLiterals.begin(),
                            other.functionLiterals.end());
}

// Nothing is cleared first, so several bodies can be gathered into one summary; a caller that
// wants one body alone calls clear() before.
void BodyScanner::scan(const StmtList& body, BodySummary& summary, std::uint8_t parts) {
    Summarizer walk(summary, summary, isControlType, stack, parts);
    walk.pushAll(body);
    walk.run();
}

void BodyScanner::scan(const StmtList& body, BodySummary& summary, std::uint8_t parts,
                       BodySummary& names) {
    // SUMMARY_NAMES is switched on whatever the caller passed, since `names` would stay empty
    // without it. The identifiers and declared sets of `summary` are left as they were.
    Summarizer walk(summary, names, isControlType, stack, parts | SUMMARY_NAMES);
    walk.pushAll(body);
    walk.run();
}

void BodyScanner::scan(const Expr& root, BodySummary& summary, std::uint8_t parts) {
    Summarizer walk(summary, summary, isControlType, stack, parts);
    walk.pushRoot(root);
    walk.run();
}

// types_ runs parallel to names_, and a repeated name overwrites its type in place. The types are
// kept as views, so the caller's text must outlive the table.
void OwnerTable::set(std::string_view name, std::string_view type) {
    const auto at = names_.add(name);
    if (at.second)
        types_.push_back(type);
    else
        types_[at.first] = type;
}

// The pointer leads into types_, so a later set() that adds a name may invalidate it.
const std::string_view* OwnerTable::typeOf(std::string_view name) const {
    const std::size_t at = names_.find(name);
    return at == NameSet::npos ? nullptr : &types_[at];
}

namespace {

// Looks at the accessed names from `first` up to but not including `last`, and skips those that
// are no owners.
void noteMembersOf(const BodySummary& summary, const OwnerTable& owners, std::size_t first,
                   std::size_t last, MemberUse& use) {
    const auto& accessed = summary.accessed.names();
    for (std::size_t i = first; i < last; ++i) {
        const std::string_view* type = owners.typeOf(accessed[i]);
        if (!type) continue;
        const std::uint8_t kinds = summary.accessKinds[i];
        if (*type == "window" || *type == "timer") {
            use.window = true;
        } else {
            // The text bit sets nothing here: `box.text` only read has kinds 2 and leaves both
            // flags alone, while `box.text = v` reaches properties through noteTextsOf. For a
            // window or timer, by contrast, any member at all sets the window flag.
            if (kinds & BodySummary::checkOrValue) use.properties = true;
            if (kinds & BodySummary::otherMember) use.members = true;
        }
    }
}

void noteTextsOf(const BodySummary& summary, const OwnerTable& owners, std::size_t first,
                 std::size_t last, MemberUse& use) {
    const auto& names = summary.textAssigned.names();
    for (std::size_t i = first; i < last; ++i)
        if (owners.contains(names[i])) use.properties = true;
}

} // namespace

// Flags are only ever switched on, so calls for several bodies add up in one `use`.
void noteMemberUse(const BodySummary& summary, const OwnerTable& owners, MemberUse& use) {
    noteMembersOf(summary, owners, 0, summary.accessed.size(), use);
    noteTextsOf(summary, owners, 0, summary.textAssigned.size(), use);
}

} // namespace Kelvo6
