#pragma once

// Expression and statement nodes of the syntax tree.
//
// The nodes are plain data: public fields, constructors and a virtual destructor, nothing else.
// Consumers tell the kinds apart by their dynamic type. Every node owns its children through
// std::unique_ptr; a null child appears only where a field is documented as optional.

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ast/node_pool.hpp"
#include "value/value.hpp"

namespace Kelvo6 {

// Root of all expression nodes.
class Expr {
public:
    Expr() = default;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    virtual ~Expr();
    // Nodes come from the node pool; the size is the size of the node's own class.
    static void* operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void* node, std::size_t size) { NodePool::release(node, size); }
    // The source line, for the nodes whose errors are reported at translation time (member
    // accesses); 0 where the parser records none.
    int line = 0;
};

// Root of all statement nodes. `line` and `column` are where the statement starts in the
// source (0 when the parser did not make it): debug builds name the line in #line directives,
// and an error in the statement's translation points there.
class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    virtual ~Stmt();
    // Nodes come from the node pool; the size is the size of the node's own class.
    static void* operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void* node, std::size_t size) { NodePool::release(node, size); }

    int line = 0;
    int column = 0;
};

// The type test of the tree walks: `node` as a T, or null when it is another kind of node. The
// node classes form a flat hierarchy (each derives directly from Expr or Stmt; keep it so), so a
// node is a T exactly when its dynamic type is T, and the linker keeps one type_info object per
// class in the program: one address comparison tells it, where dynamic_cast would search the
// class hierarchy and compare type names as text.
template <class T, class Node> const T* nodeAs(const Node* node) {
    return node && &typeid(*node) == &typeid(T) ? static_cast<const T*>(node) : nullptr;
}
template <class T, class Node> T* nodeAs(Node* node) {
    return const_cast<T*>(nodeAs<T>(static_cast<const Node*>(node)));
}

using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using ExprList = std::vector<ExprPtr>;
using StmtList = std::vector<StmtPtr>;

// ---------------------------------------------------------------- expressions

// A literal constant, holding the compile-time value copied from its token.
class LiteralExpr : public Expr {
public:
    Value value;
    explicit LiteralExpr(Value value) : value(std::move(value)) {}
};

// A bare name: variable, parameter, function or class.
class IdentifierExpr : public Expr {
public:
    std::string name;
    explicit IdentifierExpr(std::string name) : name(std::move(name)) {}
};

// Two operands joined by `op`: arithmetic, comparison, "=" (assignment) or "." (member access,
// whose right operand is always an IdentifierExpr naming the member).
class BinaryExpr : public Expr {
public:
    ExprPtr left;
    std::string op;
    ExprPtr right;
    BinaryExpr(ExprPtr left, std::string op, ExprPtr right)
        : left(std::move(left)), op(std::move(op)), right(std::move(right)) {}
};

// A prefix operation, "!" or "-".
class UnaryExpr : public Expr {
public:
    std::string op;
    ExprPtr operand;
    UnaryExpr(std::string op, ExprPtr operand) : op(std::move(op)), operand(std::move(operand)) {}
};

// A call: by bare name (`name` set, `callee` null) or of an expression (`name` empty, `callee`
// set, typically a "." BinaryExpr for a method call).
class CallExpr : public Expr {
public:
    std::string name;
    ExprPtr callee;
    ExprList args;
    explicit CallExpr(std::string name) : name(std::move(name)) {}
    explicit CallExpr(ExprPtr callee) : callee(std::move(callee)) {}
};

// An array literal.
class ArrayExpr : public Expr {
public:
    ExprList elements;
    explicit ArrayExpr(ExprList elements) : elements(std::move(elements)) {}
};

// A subscript.
class IndexExpr : public Expr {
public:
    ExprPtr object;
    ExprPtr index;
    IndexExpr(ExprPtr object, ExprPtr index) : object(std::move(object)), index(std::move(index)) {}
};

// An inclusive integer range; `step` null means 1, an empty `filterName` means no filter.
class RangeExpr : public Expr {
public:
    ExprPtr start;
    ExprPtr end;
    ExprPtr step;
    std::string filterName;
    RangeExpr(ExprPtr start, ExprPtr end) : start(std::move(start)), end(std::move(end)) {}
};

// condition ? thenExpr : elseExpr
class TernaryExpr : public Expr {
public:
    ExprPtr condition;
    ExprPtr thenExpr;
    ExprPtr elseExpr;
    TernaryExpr(ExprPtr condition, ExprPtr thenExpr, ExprPtr elseExpr)
        : condition(std::move(condition)), thenExpr(std::move(thenExpr)),
          elseExpr(std::move(elseExpr)) {}
};

// ClassName { field = value, ... }
class ObjectCtorExpr : public Expr {
public:
    std::string className;
    std::vector<std::pair<std::string, ExprPtr>> fields;
    explicit ObjectCtorExpr(std::string className) : className(std::move(className)) {}
};

// [element for varName in iterable where condition]; `condition` null without "where".
class ListComprehensionExpr : public Expr {
public:
    ExprPtr element;
    std::string varName;
    ExprPtr iterable;
    ExprPtr condition;
    ListComprehensionExpr(ExprPtr element, std::string varName, ExprPtr iterable)
        : element(std::move(element)), varName(std::move(varName)), iterable(std::move(iterable)) {}
};

// is(value, typeName)
class IsExpr : public Expr {
public:
    ExprPtr value;
    std::string typeName;
    IsExpr(ExprPtr value, std::string typeName)
        : value(std::move(value)), typeName(std::move(typeName)) {}
};

// therebe(kind, name); `kind` is the kind word as written.
class TherebeExpr : public Expr {
public:
    std::string kind;
    std::string name;
    TherebeExpr(std::string kind, std::string name) : kind(std::move(kind)), name(std::move(name)) {}
};

// have(className, member); `memberName` keeps a leading "." when one was written.
class HaveExpr : public Expr {
public:
    std::string className;
    std::string memberName;
    HaveExpr(std::string className, std::string memberName)
        : className(std::move(className)), memberName(std::move(memberName)) {}
};

// ---------------------------------------------------------------- statements

// An expression evaluated for its effect.
class ExprStmt : public Stmt {
public:
    ExprPtr expr;
    explicit ExprStmt(ExprPtr expr) : expr(std::move(expr)) {}
};

// return [value]; `value` null for a bare return.
class ReturnStmt : public Stmt {
public:
    ExprPtr value;
    explicit ReturnStmt(ExprPtr value) : value(std::move(value)) {}
};

// throw value;
class ThrowStmt : public Stmt {
public:
    ExprPtr value;
    explicit ThrowStmt(ExprPtr value) : value(std::move(value)) {}
};

// A statement run when the enclosing scope is left.
class DeferStmt : public Stmt {
public:
    StmtPtr body;
    explicit DeferStmt(StmtPtr body) : body(std::move(body)) {}
};

// expect condition [, message]; `message` null when none was written.
class ExpectStmt : public Stmt {
public:
    ExprPtr condition;
    ExprPtr message;
    ExpectStmt(ExprPtr condition, ExprPtr message)
        : condition(std::move(condition)), message(std::move(message)) {}
};

// One case of a when statement: a type name (or "else") and the expression it selects.
struct WhenCase {
    std::string typeName;
    ExprPtr result;
};

// A switch on the dynamic type of `target`.
class WhenStmt : public Stmt {
public:
    ExprPtr target;
    std::vector<WhenCase> cases;
    WhenStmt(ExprPtr target, std::vector<WhenCase> cases)
        : target(std::move(target)), cases(std::move(cases)) {}
};

// typeName name [= init]; `typeName` is the type word or class name as written.
class VarDeclStmt : public Stmt {
public:
    std::string typeName;
    std::string name;
    ExprPtr init;
    VarDeclStmt(std::string typeName, std::string name, ExprPtr init)
        : typeName(std::move(typeName)), name(std::move(name)), init(std::move(init)) {}
};

// if (condition) thenBranch [else elseBranch]; each branch holds at most one statement.
class IfStmt : public Stmt {
public:
    ExprPtr condition;
    StmtList thenBranch;
    StmtList elseBranch;
};

// while (condition) body; a braced body is unpacked into `body`.
class WhileStmt : public Stmt {
public:
    ExprPtr condition;
    StmtList body;
};

// for ([varType] varName : iterable) body; `varType` empty when no type was written.
class ForStmt : public Stmt {
public:
    std::string varType;
    std::string varName;
    ExprPtr iterable;
    StmtList body;
};

// for (init; condition; step) body: each clause may be empty (null); `init` is a declaration
// or an expression statement. A braced body is unpacked into `body`.
class ThreeClauseForStmt : public Stmt {
public:
    StmtPtr init;
    ExprPtr condition;
    ExprPtr step;
    StmtList body;
};

// break; leaves the innermost loop.
class BreakStmt : public Stmt {};

// continue; goes on with the next pass of the innermost loop.
class ContinueStmt : public Stmt {};

// { statements }
class BlockStmt : public Stmt {
public:
    StmtList statements;
};

// try { tryBody } catch (catchVar) { catchBody }
class TryStmt : public Stmt {
public:
    StmtList tryBody;
    std::string catchVar;
    StmtList catchBody;
};

} // namespace Kelvo6
