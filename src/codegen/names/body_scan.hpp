// Read-only scans over statement lists that the program generation needs before it writes
// a piece of text: which names a body uses, declares and calls, and which members of which
// names it touches. One walk of a body gathers all of it into a BodySummary.
#pragma once

#include "ast/nodes.hpp"
#include "support/name_set.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvo6 {

// What one body (or one expression) contains, gathered in a single walk.
struct BodySummary {
    // Names of identifiers the body reads or writes (not the member names after ".").
    NameSet identifiers;
    // Names the body declares: variables, loop variables, catch variables and the variables
    // of list comprehensions.
    NameSet declared;
    // Names the body calls by name, and the filter functions of ranges. A call through an
    // expression counts only the calls in the object of a member call (`a.b(...)` counts the
    // calls in `a`) and in the arguments.
    NameSet calls;
    // The method names of the member calls counted above (`x.f(...)` may call the library
    // function f(x, ...)).
    NameSet methodCalls;
    // For each name that is the object of a member access `name.member` (both plain names):
    // which members, as MemberUse bits.
    NameSet accessed;
    std::vector<std::uint8_t> accessKinds;
    // Names whose member "text" is assigned (`name.text = ...`).
    NameSet textAssigned;
    // (name, type) of every variable and loop variable declared with one of the control
    // type words, in the order of the walk.
    std::vector<std::pair<std::string_view, std::string_view>> controlDecls;
    // The anonymous functions met, whatever the parts gathered; one inside another comes
    // after it.
    std::vector<const FunctionExpr*> functionLiterals;

    // Empties every part; the memory is kept for the next walk.
    void clear();
    // Adds what `other` holds, as if its walk had gone on in this summary: names new here
    // come after the ones here, in their order in `other`.
    void add(const BodySummary& other);
    // The bits of accessKinds.
    static constexpr std::uint8_t checkOrValue = 1; // "checked" or "value"
    static constexpr std::uint8_t textMember = 2;   // "text"
    static constexpr std::uint8_t otherMember = 4;  // any other member
};

// The parts of a BodySummary that a walk gathers: a walk that needs only some of them skips
// the work (and the memory) of the others.
enum SummaryParts : std::uint8_t {
    // identifiers and declared
    SUMMARY_NAMES = 1,
    // calls and methodCalls
    SUMMARY_CALLS = 2,
    // accessed, accessKinds, textAssigned and controlDecls
    SUMMARY_MEMBERS = 4,
    SUMMARY_ALL = 7,
};

// Gathers the summary of bodies (or of single expressions) into a summary, adding to what it
// holds. The walk keeps its own stack, so deeply nested source cannot exhaust the call stack;
// one scanner kept for many bodies reuses that stack. `isControlType` tells the control type
// words of declarations.
class BodyScanner {
public:
    explicit BodyScanner(bool (*isControlType)(const std::string&)) : isControlType(isControlType) {}
    void scan(const StmtList& body, BodySummary& summary, std::uint8_t parts = SUMMARY_ALL);
    void scan(const Expr& root, BodySummary& summary, std::uint8_t parts = SUMMARY_ALL);
    // The `parts` other than the names into `summary`, the names into `names`: one walk for
    // what is gathered over many bodies and what is wanted of this body alone.
    void scan(const StmtList& body, BodySummary& summary, std::uint8_t parts, BodySummary& names);

    // A node waiting in the walk, with the walk's marks on it.
    struct Pending {
        const void* node;
        std::uint8_t marks;
    };

private:
    bool (*isControlType)(const std::string&);
    std::vector<Pending> stack;
};

// Which kinds of member a program touches on the names of its controls, its window and its
// timers: the text, check state and position of a control (properties), its other members
// (members), and members of the window or a timer (window).
struct MemberUse {
    bool properties = false;
    bool members = false;
    bool window = false;
};

// The names that own members, each with its control type word ("window" for the window,
// "timer" for a timer). A later entry of a name replaces the earlier one.
class OwnerTable {
public:
    void set(std::string_view name, std::string_view type);
    // The type word of `name`; null when it is no owner.
    const std::string_view* typeOf(std::string_view name) const;
    bool contains(std::string_view name) const { return names_.contains(name); }

private:
    NameSet names_;
    std::vector<std::string_view> types_;
};

// Adds to `use` what the body of `summary` touches on the names of `owners`.
void noteMemberUse(const BodySummary& summary, const OwnerTable& owners, MemberUse& use);

} // namespace Kelvo6
