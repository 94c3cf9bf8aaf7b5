#pragma once

// Expression and statement nodes of the syntax tree.
//
// The nodes are plain data: public fields, constructors and a virtual destructor, nothing else.
// Consumers tell the kinds apart by their dynamic type. Every node owns its children through
// std::unique_ptr; a null child appears only where a field is documented as optional.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    // Where the expression starts in the source (a member access: where its member name is),
    // for messages; 0 where the parser records none. The column is kept short, so that it
    // fits the room the base leaves after the line; a longer one reads as 0xFFFF.
    int line = 0;
    std::uint16_t column = 0;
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

namespace OperatorTexts {
// The operators the parser writes into nodes, numbered by their place here.
inline constexpr std::string_view COMMON[] = {"=",  ".", "+", "-",  "*",  "/",  "%",  "==",
                                              "!=", "<", ">", "<=", ">=", "&&", "||", "!"};
inline constexpr std::size_t COMMON_COUNT = sizeof(COMMON) / sizeof(COMMON[0]);
// Any other text is numbered after them, once for the rest of the run.
std::uint16_t numberOfOther(std::string_view text);
std::string_view textOfOther(std::uint16_t number);
} // namespace OperatorTexts

// The text of an operator in a node, kept as the number of its one shared copy: 2 bytes in
// the node where a std::string took 32. Reads like a string_view ("op == \".\"", "out << op").
class OperatorText {
public:
    OperatorText() : number(0) {}
    OperatorText(const char* text) : OperatorText(std::string_view(text)) {}
    OperatorText(const std::string& text) : OperatorText(std::string_view(text)) {}
    OperatorText(std::string_view text) {
        for (std::size_t i = 0; i < OperatorTexts::COMMON_COUNT; ++i) {
            if (OperatorTexts::COMMON[i] == text) {
                number = static_cast<std::uint16_t>(i);
                return;
            }
        }
        number = OperatorTexts::numberOfOther(text);
    }

    std::string_view text() const {
        return number < OperatorTexts::COMMON_COUNT ? OperatorTexts::COMMON[number]
                                                    : OperatorTexts::textOfOther(number);
    }
    operator std::string_view() const { return text(); }

    friend bool operator==(OperatorText a, OperatorText b) { return a.number == b.number; }
    friend bool operator!=(OperatorText a, OperatorText b) { return a.number != b.number; }
    friend bool operator==(OperatorText a, std::string_view b) { return a.text() == b; }
    friend bool operator!=(OperatorText a, std::string_view b) { return a.text() != b; }
    friend bool operator==(OperatorText a, const char* b) { return a.text() == b; }
    friend bool operator!=(OperatorText a, const char* b) { return a.text() != b; }
    friend bool operator==(OperatorText a, const std::string& b) { return a.text() == b; }
    friend bool operator!=(OperatorText a, const std::string& b) { return a.text() != b; }
    template <class Text> friend bool operator==(const Text& a, OperatorText b) { return b == a; }
    template <class Text> friend bool operator!=(const Text& a, OperatorText b) { return b != a; }

private:
    std::uint16_t number;
};

// ---------------------------------------------------------------- expressions

// The constant of a literal: a number, a truth value, null, or a text (strings and colours).
// Read with the names of Value's accessors, so that the generator treats both alike. A text is
// a copy of its own, since the tokens it was read from go before the tree does. 16 bytes,
// where a Value takes ten times as much.
class LiteralValue {
public:
    enum class Kind : unsigned char { Null, Int, Double, String, Bool, Color };

    LiteralValue() = default;
    static LiteralValue ofInt(std::int64_t v);
    static LiteralValue ofDouble(double v);
    static LiteralValue ofBool(bool v);
    // `kind` is String or Color.
    static LiteralValue ofText(Kind kind, std::string_view text);
    // The literal of a Value; kinds beyond the literal ones read as null.
    static LiteralValue of(const Value& v);

    LiteralValue(LiteralValue&& other) noexcept;
    LiteralValue& operator=(LiteralValue&& other) noexcept;
    LiteralValue(const LiteralValue&) = delete;
    LiteralValue& operator=(const LiteralValue&) = delete;
    ~LiteralValue();

    Kind kind() const { return valueKind; }
    bool isNull() const { return valueKind == Kind::Null; }
    bool isInt() const { return valueKind == Kind::Int; }
    bool isFloat() const { return valueKind == Kind::Double; }
    bool isString() const { return valueKind == Kind::String; }
    bool isBool() const { return valueKind == Kind::Bool; }
    bool isColor() const { return valueKind == Kind::Color; }

    // As Value's accessors: they read the field as it is, without checking the kind.
    int asInt() const {
        return valueKind == Kind::Int ? static_cast<int>(static_cast<std::int32_t>(number.i)) : 0;
    }
    double asFloat() const { return valueKind == Kind::Double ? number.d : 0.0; }
    bool asBool() const { return valueKind == Kind::Bool && number.i != 0; }
    std::string_view text() const {
        return isText() ? std::string_view(number.text, textLength) : std::string_view();
    }
    std::string asString() const { return std::string(text()); }
    std::string asColor() const { return std::string(text()); }

private:
    bool isText() const { return valueKind == Kind::String || valueKind == Kind::Color; }

    union Number {
        std::int64_t i;
        double d;
        const char* text;
    } number{0};
    std::uint32_t textLength = 0;
    Kind valueKind = Kind::Null;
};

// A literal constant, decoded from its token.
class LiteralExpr : public Expr {
public:
    LiteralValue value;
    explicit LiteralExpr(LiteralValue value) : value(std::move(value)) {}
    explicit LiteralExpr(const Value& value) : value(LiteralValue::of(value)) {}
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
    // First, so that it fills the room the base leaves after its line.
    OperatorText op;
    ExprPtr left;
    ExprPtr right;
    BinaryExpr(ExprPtr left, OperatorText op, ExprPtr right)
        : op(op), left(std::move(left)), right(std::move(right)) {}
    // Releases a chain of left operands in a loop: a flat chain may be of any length.
    ~BinaryExpr() override;
};

// A prefix operation, "!" or "-".
class UnaryExpr : public Expr {
public:
    OperatorText op;
    ExprPtr operand;
    UnaryExpr(OperatorText op, ExprPtr operand) : op(op), operand(std::move(operand)) {}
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

// { "key": value, name: value, ... } or {:}: a map of the entries, in source order (a later
// entry of the same key replaces the earlier one). A bare name before ":" is the key's text.
class MapExpr : public Expr {
public:
    std::vector<std::pair<std::string, ExprPtr>> entries;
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

// when (target) { cases } used as an expression: the value of the chosen case's expression,
// null when no case matches.
struct WhenCase;
class WhenExpr : public Expr {
public:
    ExprPtr target;
    std::vector<WhenCase> cases;
    WhenExpr(ExprPtr target, std::vector<WhenCase> cases);
    ~WhenExpr() override;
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

// fn(params) { body } or fn(params) => result: an anonymous function, which is a value. Its
// body sees the variables of the functions around it, by reference. `params` pairs are (name,
// type word or empty); `result` is set for the short form and `body` for the braced one.
class FunctionExpr : public Expr {
public:
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::unique_ptr<Stmt>> body;
    ExprPtr result;
    FunctionExpr();
    ~FunctionExpr() override;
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

// One case of a when: `is Type` (the type name), `else` ("else"), one or more values (an
// empty type name and `values`, matched with ==) or a range `in first..last` (an empty type
// name and both bounds, each included). It selects an expression (`result`) or, in a when
// statement, a statement or block (`body`, with `result` null).
struct WhenCase {
    WhenCase() = default;
    WhenCase(std::string typeName, ExprPtr result)
        : typeName(std::move(typeName)), result(std::move(result)) {}

    std::string typeName;
    ExprPtr result;
    ExprList values;
    ExprPtr rangeFirst;
    ExprPtr rangeLast;
    StmtPtr body;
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
