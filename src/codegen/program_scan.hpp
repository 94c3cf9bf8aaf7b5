// Read-only scans over statement lists that the program generation needs before it writes
// a piece of text: which names a body uses and declares, and whether it touches a property
// of a window control.
#pragma once

#include "ast/nodes.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace Kelvo6 {

// Calls `onExpr` for every expression node and `onStmt` for every statement node of `body`,
// at any depth. The walk keeps its own stack, so deeply nested source cannot exhaust the
// call stack.
void visitNodes(const StmtList& body, const std::function<void(const Expr&)>& onExpr,
                const std::function<void(const Stmt&)>& onStmt);

// The same for one expression and its subexpressions.
void visitNodes(const Expr& root, const std::function<void(const Expr&)>& onExpr);

// Adds the name of every identifier that `body` reads or writes to `names`.
void collectIdentifierNames(const StmtList& body, std::set<std::string>& names);

// Adds every name that `body` declares to `names`: variables, loop variables, catch
// variables and the variables of list comprehensions.
void collectDeclaredNames(const StmtList& body, std::set<std::string>& names);

// Whether `body` assigns the text of a control or reads or assigns its check state or its
// position: a member access "text" (as an assignment target), "checked" or "value" on a
// name that `controlTypes` maps to a control type word.
bool usesControlProperty(const StmtList& body,
                         const std::map<std::string, std::string>& controlTypes);
bool usesControlProperty(const Expr& e, const std::map<std::string, std::string>& controlTypes);

// Which kinds of member a body touches on the names of `owners` (control type words, "window"
// for the window and "timer" for its timers): the text, check state and position of a control
// (properties), its other members (members), and members of the window or a timer (window).
struct MemberUse {
    bool properties = false;
    bool members = false;
    bool window = false;
};
void collectMemberUse(const StmtList& body, const std::map<std::string, std::string>& owners,
                      MemberUse& use);
void collectMemberUse(const Expr& e, const std::map<std::string, std::string>& owners,
                      MemberUse& use);

} // namespace Kelvo6
