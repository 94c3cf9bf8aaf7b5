// The walk of every body of the program that generation starts with (see programSummary): the
// calls and member uses of all bodies together, and the components each function and handler
// names.
#include "codegen/generator.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

// One body of the walk, in the walk's order.
struct WalkedBody {
    const StmtList* body; // null for the initialiser of a global
    const Expr* init;
    const FuncDef* f;     // the function of a script function's body
    std::uint8_t parts;
    bool names;           // whether the components it names are wanted
};

} // namespace

// What one run of bodies finds.
struct CodeGenerator::WalkFindings {
    BodySummary uses;
    std::vector<const Component*> pool;
    std::vector<std::pair<const StmtList*, NamedRange>> ranges;
};

// The declarations of control variables keep the order of the bodies (a later one of a name
// wins): script functions and handlers, the window's script, the window's components, the
// methods. The events of components inside components count for the calls only.
const BodySummary& CodeGenerator::programSummary(const AST& ast) const {
    if (inGenerate && programKnown) return programScan;
    programScan.clear();
    namedRanges.clear();
    namedPool.clear();
    namedOf = window;
    constexpr std::uint8_t ALL_USES = SUMMARY_CALLS | SUMMARY_MEMBERS;
    std::vector<WalkedBody> bodies;
    // With a window, the same walk finds the components that each function and handler
    // names (see namedComponentsOf).
    const bool named = window != nullptr;
    // Lists the bodies of items [0, count) of a list in order.
    auto listAll = [&](std::size_t count, const auto& listOne) {
        for (std::size_t i = 0; i < count; ++i)
            listOne(i, bodies);
    };
    auto addScript = [&](const Script* script) {
        if (!script) return;
        listAll(script->functions.size(), [&](std::size_t i, auto& into) {
            if (const FuncDef* f = script->functions[i].get())
                into.push_back({&f->body, nullptr, f, ALL_USES, named});
        });
        listAll(script->handlers.size(), [&](std::size_t i, auto& into) {
            if (const EventHandler* h = script->handlers[i].get())
                into.push_back({&h->body, nullptr, nullptr, ALL_USES, named});
        });
    };
    addScript(ast.script.get());
    if (ast.kelvo) {
        addScript(ast.kelvo->script.get());
        const auto& components = ast.kelvo->components;
        listAll(components.size(), [&](std::size_t i, auto& into) {
            if (const Component* component = components[i].get())
                for (const auto& event : component->events)
                    into.push_back({&event.second, nullptr, nullptr, ALL_USES, named});
        });
    }
    listAll(ast.classes.size(), [&](std::size_t i, auto& into) {
        if (const ClassDef* c = ast.classes[i].get())
            for (const auto& m : c->methods)
                if (m) into.push_back({&m->body, nullptr, nullptr, ALL_USES, false});
    });
    if (ast.kelvo) {
        // Components may hold components; the walk keeps its own stack.
        std::vector<const Component*> pending;
        for (const auto& component : ast.kelvo->components)
            if (component)
                for (const auto& child : component->children)
                    if (child) pending.push_back(child.get());
        while (!pending.empty()) {
            const Component* component = pending.back();
            pending.pop_back();
            for (const auto& event : component->events)
                bodies.push_back({&event.second, nullptr, nullptr, SUMMARY_CALLS, false});
            for (const auto& child : component->children)
                if (child) pending.push_back(child.get());
        }
    }
    for (const auto& global : ast.globals)
        if (global && global->init)
            bodies.push_back({nullptr, global->init.get(), nullptr, ALL_USES, false});

    auto walk = [this, &bodies](std::size_t first, std::size_t last, BodyScanner& walker,
                                BodySummary& names, WalkFindings& found) {
        for (std::size_t i = first; i < last; ++i) {
            const WalkedBody& b = bodies[i];
            if (b.init) {
                walker.scan(*b.init, found.uses, b.parts);
                continue;
            }
            if (!b.names) {
                walker.scan(*b.body, found.uses, b.parts);
                continue;
            }
            names.clear();
            walker.scan(*b.body, found.uses, b.parts, names);
            const std::size_t start = found.pool.size();
            const bool namesWindow = collectNamedComponents(b.f, names, found.pool);
            if (found.pool.size() == start && !namesWindow) continue;
            found.ranges.push_back(
                {b.body, {static_cast<std::uint32_t>(start),
                          static_cast<std::uint32_t>(found.pool.size() - start), namesWindow}});
        }
    };
    // Enters the components named by the bodies of a run, whose pool starts at `offset`.
    auto keepRanges = [this](const WalkFindings& found, std::size_t offset) {
        for (const auto& range : found.ranges) {
            NamedRange at = range.second;
            at.first += static_cast<std::uint32_t>(offset);
            namedRanges[range.first] = at;
        }
    };

    WalkFindings found;
    std::swap(found.uses, programScan);
    std::swap(found.pool, namedPool);
    walk(0, bodies.size(), scanner, scratchSummary, found);
    std::swap(found.uses, programScan);
    std::swap(found.pool, namedPool);
    keepRanges(found, 0);
    programKnown = true;
    return programScan;
}

} // namespace Kelvo6
