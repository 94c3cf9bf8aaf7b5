// Read-only scans over statement lists (see program_scan.hpp).
#include "codegen/program_scan.hpp"
#include "lexer/parallel_jobs.hpp"

namespace Kelvo6 {

namespace {

// The walk's marks on a pending node.
enum : std::uint8_t {
    // A pending node is stored as an untyped pointer, so this bit decides whether run() casts it
    // back to a Stmt or to an Expr. It has to match the pointer that was pushed.
    IS_STMT = 1,
    // The right side of a member access: it names a member, not a variable.
    MEMBER = 2,
    // Calls in this subtree count.
    COUNTS = 4,
    // The callee of a counted call: only the calls in its left side count.
    LEFT_COUNTS = 8,
};

bool isOp(std::string_view op, char c) {
    return op.size() == 1 && op[0] == c;
}

using Pending = BodyScanner::Pending;

// Walks trees of statements and expressions with its own stack and records what it meets. A scan
// pushes the roots and calls run(), which takes nodes off until the stack is empty; the two
// visit() overloads note facts about a node and push its children. The stack is last in, first
// out, so of two statements in a list the later one is visited first, and controlDecls fills in
// that order.
class Summarizer {
public:
    // The stack is borrowed from the caller, so its capacity carries over from one scan to the
    // next. Both summaries and the stack must outlive this object. isControlType is called just
    // when SUMMARY_MEMBERS is set, and then for declarations with a non-empty type.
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
    // Null statements are dropped here, which lets visit() take a reference. Every statement
    // starts with COUNTS, because a call counts unless it stands inside a callee.
    void pushAll(const StmtList& list) {
        for (const auto& s : list)
            if (s) push(s.get(), IS_STMT | COUNTS);
    }
    void pushStmt(const StmtPtr& s) {
        if (s) push(s.get(), IS_STMT | COUNTS);
    }
    void pushRoot(const Expr& e) { push(&e, COUNTS); }
    // Optional children are passed here unchecked by the visit() overloads: a null one, such as
    // the value of a bare return, is ignored.
    void pushExpr(const ExprPtr& e, std::uint8_t marks) {
        if (e) push(e.get(), marks);
    }

    void run() {
        while (!stack.empty()) {
            // The entry is copied before it is popped, since visit() pushes onto the same vector
            // and may make it reallocate; a reference into it would then dangle.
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
    void noteControlDecl(const std::string& name, const std::string& type) {
        // The list keeps duplicates: a name declared twice with a control type gives two entries.
        if (members && !type.empty() && isControlType(type)) out.controlDecls.emplace_back(name, type);
    }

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
            // The first clause is a statement, so a variable declared in it is recorded by the
            // same branch as one declared in a body.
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
            // A case carries its values, a range, a result or a body. The parts it lacks are null
            // and fall out in the push functions, so no test of the kind of case is needed.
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
        // When the left side is itself a member access, as in a.b.c grouped from the left, the
        // outer dot gives nulls and the inner a.b gives its pair once the walk reaches it.
        if (!isOp(b.op, '.')) return {nullptr, nullptr};
        const auto* target = nodeAs<IdentifierExpr>(b.left.get());
        const auto* member = nodeAs<IdentifierExpr>(b.right.get());
        if (!target || !member) return {nullptr, nullptr};
        return {target, member};
    }

    void noteAccess(const std::string& target, const std::string& member) {
        // Reading and assigning text both give textMember, a bit of its own, because
        // noteMembersOf() does not look at it. An assignment of text is kept in textAssigned as
        // well, and that list is what noteTextsOf() reads.
        const std::uint8_t kind = member == "checked" || member == "value" ? BodySummary::checkOrValue
                                  : member == "text"                       ? BodySummary::textMember
                                                                           : BodySummary::otherMember;
        // accessKinds runs parallel to accessed: a new name appends one entry to both, and a known
        // name adds its bit at the index it already has. After box.checked and box.text, box has
        // one entry holding checkOrValue and textMember together.
        const auto at = out.accessed.add(target);
        if (at.second)
            out.accessKinds.push_back(kind);
        else
            out.accessKinds[at.first] |= kind;
    }

    void visit(const Expr& e, std::uint8_t marks) {
        // This is either 0 or COUNTS, so it can be handed on as a child's marks. MEMBER and
        // LEFT_COUNTS apply to one node and are thereby dropped for its children.
        const std::uint8_t counts = marks & COUNTS;
        if (auto id = nodeAs<IdentifierExpr>(&e)) {
            if (names && !(marks & MEMBER)) namesOut.identifiers.insert(id->name);
        } else if (auto b = nodeAs<BinaryExpr>(&e)) {
            // For the callee of a counted call, the right side loses COUNTS. In a().b() the outer
            // call records b as a method and the left side still counts a().
            const std::uint8_t rightCounts = marks & LEFT_COUNTS ? 0 : counts;
            if (isOp(b->op, '.')) {
                if (members) {
                    // This sees a member that is read, assigned or called alike, since the left
                    // side of an assignment and the callee of a call are both pushed and arrive
                    // here as dots.
                    const auto pair = access(*b);
                    if (pair.first) noteAccess(pair.first->name, pair.second->name);
                }
                pushExpr(b->left, counts);
                // A plain member name is no variable and holds nothing more to gather.
                if (!nodeAs<IdentifierExpr>(b->right.get()))
                    pushExpr(b->right, rightCounts | MEMBER);
            } else {
                // isOp() wants an operator of exactly one character, so == is not taken for an
                // assignment. With box.text = other.text, box enters textAssigned and other does
                // not, while both are noted as accessed when their dots are visited.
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
            // The marks only hold back the recording of calls. Inside an uncounted callee the walk
            // goes on, so its identifiers and member accesses are still gathered.
            if (counts && calls) {
                out.calls.insert(c->name);
                if (member && isOp(member->op, '.'))
                    if (const auto* method = nodeAs<IdentifierExpr>(member->right.get()))
                        out.methodCalls.insert(method->name);
            }
            // A callee that is a binary expression keeps its left side counting. For any other
            // callee the marks are 0: a plain name f still enters identifiers, but calls nested in
            // the callee add nothing to calls.
            pushExpr(c->callee, member && counts ? COUNTS | LEFT_COUNTS : 0);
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
            // The filter is held as a name and not as a call node, so it has to be entered among
            // the calls here; no child of the range would bring it in.
            if (counts && calls && !r->filterName.empty()) out.calls.insert(r->filterName);
            pushExpr(r->start, counts);
            pushExpr(r->end, counts);
            pushExpr(r->step, counts);
        } else if (auto t = nodeAs<TernaryExpr>(&e)) {
            pushExpr(t->condition, counts);
            pushExpr(t->thenExpr, counts);
            pushExpr(t->elseExpr, counts);
        } else if (auto m = nodeAs<MapExpr>(&e)) {
            // Only the value of an entry is walked. The key adds nothing to the summary, and
            // neither do the field names of an object constructor below.
            for (const auto& entry : m->entries)
                pushExpr(entry.second, counts);
        } else if (auto o = nodeAs<ObjectCtorExpr>(&e)) {
            for (const auto& f : o->fields)
                pushExpr(f.second, counts);
        } else if (auto l = nodeAs<ListComprehensionExpr>(&e)) {
            // The summary has no scopes: this variable joins the same declared set as the
            // variables of the surrounding body, though it belongs to the comprehension.
            noteDeclared(l->varName);
            pushExpr(l->element, counts);
            pushExpr(l->iterable, counts);
            pushExpr(l->condition, counts);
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
    // Receives identifiers and declared; everything else goes to out. Both references may name the
    // same summary, as they do in two of the three scan() overloads.
    BodySummary& namesOut;
    bool (*isControlType)(const std::string&);
    std::vector<Pending>& stack;
    const bool names;
    const bool calls;
    const bool members;
};

} // namespace

// accessed and accessKinds must be emptied together, or the indexes of one would no longer fit the
// other.
void BodySummary::clear() {
    identifiers.clear();
    declared.clear();
    calls.clear();
    methodCalls.clear();
    accessed.clear();
    accessKinds.clear();
    textAssigned.clear();
    controlDecls.clear();
}

// Merges by name: the sets become unions, the kinds of a shared name are or-ed, and the control
// declarations are appended with their duplicates.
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
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name can stand at different places in the two summaries, so i indexes the other's
        // kinds and at.first indexes these. If box is entry 0 there and entry 3 here, its kinds go
        // from accessKinds[0] there into accessKinds[3] here.
        const auto at = accessed.add(names[i]);
        if (at.second)
            accessKinds.push_back(other.accessKinds[i]);
        else
            accessKinds[at.first] |= other.accessKinds[i];
    }
    for (const std::string_view name : other.textAssigned.names())
        textAssigned.insert(name);
    controlDecls.insert(controlDecls.end(), other.controlDecls.begin(), other.controlDecls.end());
}

// Gives the same result as calling add() for each summary in turn. The pointers must not be null,
// and this summary must not be among them, since a vector cannot insert a range of itself.
void BodySummary::addAll(const std::vector<const BodySummary*>& others, unsigned threads) {
    // The parts do not depend on one another: each is added from every summary in order.
    using NamePart = NameSet BodySummary::*;
    static constexpr NamePart NAME_PARTS[] = {&BodySummary::identifiers, &BodySummary::declared,
                                              &BodySummary::calls, &BodySummary::methodCalls,
                                              &BodySummary::textAssigned};
    constexpr std::size_t NAME_PART_COUNT = sizeof NAME_PARTS / sizeof NAME_PARTS[0];
    // There are seven jobs: 0 to 4 fill one name set each, 5 fills accessed and 6 appends
    // controlDecls. Each job writes members that no other job touches, so no lock is needed.
    // accessed and accessKinds share a job because an index ties them together.
    ParallelJobs::run(NAME_PART_COUNT + 2, threads, [this, &others](std::size_t job) {
        if (job < NAME_PART_COUNT) {
            NameSet& into = this->*NAME_PARTS[job];
            // An upper bound that counts repeated names: merging sets of 10, 20 and 5 names into
            // an empty one reserves 35, even if fewer are distinct. It spares the set from growing
            // during the inserts.
            std::size_t most = into.size();
            for (const BodySummary* other : others)
                most += (other->*NAME_PARTS[job]).size();
            into.reserve(most);
            for (const BodySummary* other : others)
                for (const std::string_view name : (other->*NAME_PARTS[job]).names())
                    into.insert(name);
        } else if (job == NAME_PART_COUNT) {
            std::size_t most = accessed.size();
            for (const BodySummary* other : others)
                most += other->accessed.size();
            accessed.reserve(most);
            for (const BodySummary* other : others) {
                const auto& names = other->accessed.names();
                for (std::size_t i = 0; i < names.size(); ++i) {
                    const auto at = accessed.add(names[i]);
                    if (at.second)
                        accessKinds.push_back(other->accessKinds[i]);
                    else
                        accessKinds[at.first] |= other->accessKinds[i];
                }
            }
        } else {
            for (const BodySummary* other : others)
                controlDecls.insert(controlDecls.end(), other->controlDecls.begin(),
                                    other->controlDecls.end());
        }
    });
}

// The summary is not cleared first, so several scans can gather into one summary; a caller that
// wants a fresh result calls clear() before.
void BodyScanner::scan(const StmtList& body, BodySummary& summary, std::uint8_t parts) {
    Summarizer walk(summary, summary, isControlType, stack, parts);
    walk.pushAll(body);
    walk.run();
}

// Splits the result: identifiers and declared go to names, the rest to summary. Names are gathered
// here even if parts does not ask for them.
void BodyScanner::scan(const StmtList& body, BodySummary& summary, std::uint8_t parts,
                       BodySummary& names) {
    Summarizer walk(summary, names, isControlType, stack, parts | SUMMARY_NAMES);
    walk.pushAll(body);
    walk.run();
}

void BodyScanner::scan(const Expr& root, BodySummary& summary, std::uint8_t parts) {
    Summarizer walk(summary, summary, isControlType, stack, parts);
    walk.pushRoot(root);
    walk.run();
}

// A name set twice keeps its place and takes the later type. The type is stored as a view, so the
// text behind it must outlive the table.
void OwnerTable::set(std::string_view name, std::string_view type) {
    const auto at = names_.add(name);
    if (at.second)
        types_.push_back(type);
    else
        types_[at.first] = type;
}

// The pointer leads into types_, so it is good until the next change of the table, which may move
// the entries. Null means the name has no owner type.
const std::string_view* OwnerTable::typeOf(std::string_view name) const {
    const std::size_t at = names_.find(name);
    return at == NameSet::npos ? nullptr : &types_[at];
}

void OwnerTable::setAll(const std::vector<std::pair<std::string_view, std::string_view>>& owners,
                        unsigned threads) {
    // The bulk path needs an empty table, because types_ is then filled in the order of owners and
    // entry i has to belong to name i. If assignDistinct() returns false, the loop at the end sets
    // the owners one by one and a repeated name ends with its last type.
    if (names_.empty()) {
        std::vector<std::string_view> names;
        names.reserve(owners.size());
        for (const auto& owner : owners)
            names.push_back(owner.first);
        if (names_.assignDistinct(std::move(names), threads)) {
            types_.clear();
            types_.reserve(owners.size());
            for (const auto& owner : owners)
                types_.push_back(owner.second);
            return;
        }
    }
    for (const auto& owner : owners)
        set(owner.first, owner.second);
}

namespace {

// Handles the names in [first, last). A name without an owner type sets nothing. For the window or
// a timer any member sets window; for other owners the recorded kinds decide, and text by itself
// sets no flag here.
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

// Flags are set and never reset, so one MemberUse can collect over several summaries. With fewer
// than two threads or two names the work is done directly, without starting jobs.
void noteMemberUse(const BodySummary& summary, const OwnerTable& owners, MemberUse& use,
                   unsigned threads) {
    const std::size_t accessed = summary.accessed.size();
    const std::size_t texts = summary.textAssigned.size();
    if (threads < 2 || accessed + texts < 2) {
        noteMembersOf(summary, owners, 0, accessed, use);
        noteTextsOf(summary, owners, 0, texts, use);
        return;
    }
    // What a name adds does not depend on the others: pieces of both lists, flags joined after.
    const std::size_t pieces = std::size_t{threads} * 4;
    // One result per job: the first half serves the accessed names, the second half the assigned
    // texts. No two jobs write the same element, so the flags need no locking.
    std::vector<MemberUse> found(2 * pieces);
    // The bounds k * n / pieces and (k + 1) * n / pieces make neighbouring pieces meet without gap
    // or overlap. With 10 names and 8 pieces, piece 3 covers [3, 5) and piece 4 covers [5, 6).
    // With fewer names than pieces some ranges are empty, which does no harm.
    ParallelJobs::run(2 * pieces, threads, [&](std::size_t j) {
        const std::size_t k = j % pieces;
        if (j < pieces)
            noteMembersOf(summary, owners, accessed * k / pieces, accessed * (k + 1) / pieces,
                          found[j]);
        else
            noteTextsOf(summary, owners, texts * k / pieces, texts * (k + 1) / pieces, found[j]);
    });
    for (const MemberUse& piece : found) {
        use.properties = use.properties || piece.properties;
        use.members = use.members || piece.members;
        use.window = use.window || piece.window;
    }
}

} // namespace Kelvo6
