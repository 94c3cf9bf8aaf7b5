/*
 * Turns syntax trees into one-line text, so that a test can compare a whole shape with a single
 * string. The print overloads call one another down the tree: statements print their expressions
 * and nested lists, and function expressions and when cases lead back from expressions to
 * statements. Each node type has its own branch, found by dynamic_cast, and a type without one
 * prints as an "<unknown ...>" marker. Absent parts either print as "_" or are left out, depending
 * on the form. The tests compare this output exactly, so any change in spacing or order here
 * changes what they must expect.
 */
#include "parser/tree_printer.hpp"

#include <string>
#include <vector>

namespace Kelvo6 {
namespace test {

namespace {

// Puts a space before every part, the first included, so callers append the result directly to a
// head. An empty list adds nothing: a call without arguments prints as "(call run)" with no space
// before the bracket.
std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        out += " " + part;
    }
    return out;
}

// Marks the kind of a literal as well as its value, so that literals that look alike stay
// distinct: the string "1" prints in quotes, the integer 1 bare, a float with "double:" in front.
// Strings are not escaped, so a quote inside one appears as it is.
std::string printValue(const LiteralValue& value) {
    if (value.isString()) {
        return "\"" + value.asString() + "\"";
    }
    if (value.isColor()) {
        return "color:" + value.asColor();
    }
    if (value.isFloat()) {
        return "double:" + Value(value.asFloat()).toString();
    }
    if (value.isInt()) {
        return Value(value.asInt()).toString();
    }
    if (value.isBool()) {
        return Value(value.asBool()).toString();
    }
    // Reached when the literal is none of the kinds above; it prints whatever a
    // default-constructed Value prints.
    return Value().toString();
}

std::string printList(const ExprList& list) {
    std::vector<std::string> parts;
    for (const auto& expr : list) {
        parts.push_back(print(expr.get()));
    }
    return join(parts);
}

} // namespace

// " [head body]" per case: the type name, "else", the values joined by "," or "in a..b".
std::string printCases(const std::vector<WhenCase>& cases) {
    std::string out;
    for (const auto& c : cases) {
        std::string head = c.typeName;
        // A range replaces the type name as the head, so a case from 1 to 5 reads "in 1..5".
        // Values are appended after whatever head is there.
        if (c.rangeFirst) head = "in " + print(c.rangeFirst.get()) + ".." + print(c.rangeLast.get());
        for (std::size_t i = 0; i < c.values.size(); ++i)
            head += (i ? "," : "") + print(c.values[i].get());
        // A body takes precedence over a result expression. A case with neither prints "_",
        // through the null branch of print.
        out += " [" + head + " " + (c.body ? print(c.body.get()) : print(c.result.get())) + "]";
    }
    return out;
}

// A new expression type needs a branch here; until it has one, trees that contain it print
// "<unknown expr>" at that spot.
std::string print(const Expr* expr) {
    // Must come before the casts: dynamic_cast on a null pointer yields null, so a missing child
    // would otherwise fall through to "<unknown expr>".
    if (!expr) {
        return "_";
    }
    if (auto* e = dynamic_cast<const LiteralExpr*>(expr)) {
        return printValue(e->value);
    }
    if (auto* e = dynamic_cast<const IdentifierExpr*>(expr)) {
        return e->name;
    }
    if (auto* e = dynamic_cast<const BinaryExpr*>(expr)) {
        // The operator comes first and the operands are bracketed, which makes precedence visible:
        // "base * 2" gives "(* base 2)".
        return "(" + std::string(e->op.text()) + " " + print(e->left.get()) + " " + print(e->right.get()) + ")";
    }
    if (auto* e = dynamic_cast<const UnaryExpr*>(expr)) {
        return "(" + std::string(e->op.text()) + " " + print(e->operand.get()) + ")";
    }
    if (auto* e = dynamic_cast<const CallExpr*>(expr)) {
        // A call through an expression prints as "callx" followed by that expression, a call by
        // name as "call" and the name, so a test can tell the two apart.
        if (e->callee) {
            return "(callx " + print(e->callee.get()) + printList(e->args) + ")";
        }
        return "(call " + e->name + printList(e->args) + ")";
    }
    if (auto* e = dynamic_cast<const ArrayExpr*>(expr)) {
        return "(array" + printList(e->elements) + ")";
    }
    if (auto* e = dynamic_cast<const IndexExpr*>(expr)) {
        return "(index " + print(e->object.get()) + " " + print(e->index.get()) + ")";
    }
    if (auto* e = dynamic_cast<const RangeExpr*>(expr)) {
        std::string out = "(range " + print(e->start.get()) + " " + print(e->end.get());
        // Step and filter are labelled and left out when absent, so a plain range stays "(range 0
        // 10)" and one with only a filter cannot be mistaken for one with a step.
        if (e->step) {
            out += " step=" + print(e->step.get());
        }
        if (!e->filterName.empty()) {
            out += " filter=" + e->filterName;
        }
        return out + ")";
    }
    if (auto* e = dynamic_cast<const TernaryExpr*>(expr)) {
        return "(? " + print(e->condition.get()) + " " + print(e->thenExpr.get()) + " " +
               print(e->elseExpr.get()) + ")";
    }
    if (auto* e = dynamic_cast<const ObjectCtorExpr*>(expr)) {
        std::string out = "(new " + e->className;
        for (const auto& field : e->fields) {
            out += " " + field.first + "=" + print(field.second.get());
        }
        return out + ")";
    }
    if (auto* e = dynamic_cast<const ListComprehensionExpr*>(expr)) {
        std::string out = "(listcomp " + print(e->element.get()) + " " + e->varName + " " +
                          print(e->iterable.get());
        if (e->condition) {
            out += " where=" + print(e->condition.get());
        }
        return out + ")";
    }
    if (auto* e = dynamic_cast<const FunctionExpr*>(expr)) {
        std::string out = "(fn";
        for (const auto& param : e->params)
            out += " " + param.first + ":" + param.second;
        // The arrow form is chosen by the presence of a result expression, and the body is then
        // not printed. Parameters keep their colon without a type, so an untyped x gives "(fn x:
        // => ...)".
        if (e->result) return out + " => " + print(e->result.get()) + ")";
        return out + " " + print(e->body) + ")";
    }
    if (auto* e = dynamic_cast<const MapExpr*>(expr)) {
        std::string out = "(map";
        for (const auto& entry : e->entries)
            out += " " + entry.first + ":" + print(entry.second.get());
        return out + ")";
    }
    if (auto* e = dynamic_cast<const WhenExpr*>(expr)) {
        // "when-value" separates the expression form from the statement form, which prints as
        // "when"; both share printCases.
        return "(when-value " + print(e->target.get()) + printCases(e->cases) + ")";
    }
    if (auto* e = dynamic_cast<const IsExpr*>(expr)) {
        return "(is " + print(e->value.get()) + " " + e->typeName + ")";
    }
    if (auto* e = dynamic_cast<const TherebeExpr*>(expr)) {
        return "(therebe " + e->kind + " " + e->name + ")";
    }
    if (auto* e = dynamic_cast<const HaveExpr*>(expr)) {
        return "(have " + e->className + " " + e->memberName + ")";
    }
    return "<unknown expr>";
}

// Statements are separated by single spaces inside braces, and an empty list prints as "{}". Two
// calls in a row read "{(call b); (call c);}".
std::string print(const StmtList& statements) {
    std::string out = "{";
    for (std::size_t i = 0; i < statements.size(); ++i) {
        out += (i ? " " : "") + print(statements[i].get());
    }
    return out + "}";
}

// Works like the expression overload: null gives "_" and a type without a branch gives "<unknown
// stmt>".
std::string print(const Stmt* stmt) {
    if (!stmt) {
        return "_";
    }
    if (auto* s = dynamic_cast<const ExprStmt*>(stmt)) {
        // The trailing ';' is what distinguishes an expression used as a statement from the bare
        // expression.
        return print(s->expr.get()) + ";";
    }
    if (auto* s = dynamic_cast<const ReturnStmt*>(stmt)) {
        return s->value ? "(return " + print(s->value.get()) + ")" : "(return)";
    }
    if (auto* s = dynamic_cast<const ThrowStmt*>(stmt)) {
        return "(throw " + print(s->value.get()) + ")";
    }
    if (auto* s = dynamic_cast<const DeferStmt*>(stmt)) {
        return "(defer " + print(s->body.get()) + ")";
    }
    if (auto* s = dynamic_cast<const ExpectStmt*>(stmt)) {
        std::string out = "(expect " + print(s->condition.get());
        if (s->message) {
            out += " " + print(s->message.get());
        }
        return out + ")";
    }
    if (auto* s = dynamic_cast<const WhenStmt*>(stmt)) {
        return "(when " + print(s->target.get()) + printCases(s->cases) + ")";
    }
    if (auto* s = dynamic_cast<const VarDeclStmt*>(stmt)) {
        std::string out = "(var " + s->typeName + " " + s->name;
        // Without an initial value the third part is dropped: "(var button spare)" against "(var
        // int count 0)".
        if (s->init) {
            out += " " + print(s->init.get());
        }
        return out + ")";
    }
    if (auto* s = dynamic_cast<const IfStmt*>(stmt)) {
        std::string out = "(if " + print(s->condition.get()) + " " + print(s->thenBranch);
        // An empty else branch prints nothing, so "else { }" and no else at all give the same
        // text.
        if (!s->elseBranch.empty()) {
            out += " else " + print(s->elseBranch);
        }
        return out + ")";
    }
    if (auto* s = dynamic_cast<const WhileStmt*>(stmt)) {
        return "(while " + print(s->condition.get()) + " " + print(s->body) + ")";
    }
    if (auto* s = dynamic_cast<const ForStmt*>(stmt)) {
        // "_" stands for a loop variable declared without a type, which keeps the name in the same
        // position either way.
        return "(for " + (s->varType.empty() ? std::string("_") : s->varType) + " " + s->varName +
               " " + print(s->iterable.get()) + " " + print(s->body) + ")";
    }
    if (auto* s = dynamic_cast<const ThreeClauseForStmt*>(stmt)) {
        // All three clauses keep their place even when absent, so a loop without a condition shows
        // "_" in second position and its step is not misread as the condition.
        return "(for3 " + print(s->init.get()) + " " +
               (s->condition ? print(s->condition.get()) : std::string("_")) + " " +
               (s->step ? print(s->step.get()) : std::string("_")) + " " + print(s->body) + ")";
    }
    if (dynamic_cast<const BreakStmt*>(stmt)) {
        return "(break)";
    }
    if (dynamic_cast<const ContinueStmt*>(stmt)) {
        return "(continue)";
    }
    if (auto* s = dynamic_cast<const BlockStmt*>(stmt)) {
        // A block adds no tag of its own and looks the same as a statement list.
        return print(s->statements);
    }
    if (auto* s = dynamic_cast<const TryStmt*>(stmt)) {
        return "(try " + print(s->tryBody) + " catch " + s->catchVar + " " + print(s->catchBody) +
               ")";
    }
    return "<unknown stmt>";
}

namespace {

// Joins each pair as "first:second". The colon stays when the second part is empty, so "(a:int
// b:)" shows that b has no type.
std::string printParams(const std::vector<std::pair<std::string, std::string>>& params) {
    std::string out = "(";
    for (std::size_t i = 0; i < params.size(); ++i) {
        out += (i ? " " : "") + params[i].first + ":" + params[i].second;
    }
    return out + ")";
}

} // namespace

// (func name returnType (first:second ...) {body}); an empty return type prints as "_".
std::string print(const FuncDef& function) {
    // The name, return type and parameters have fixed positions; the "_" for an empty return type
    // keeps them from shifting.
    return "(func " + function.name + " " +
           (function.returnType.empty() ? std::string("_") : function.returnType) + " " +
           printParams(function.params) + " " + print(function.body) + ")";
}

// (method|ctor name returnType (first:second ...) {body})
std::string print(const ClassMethod& method) {
    // Only the leading tag tells a constructor from a method; the rest has the same layout as a
    // free function.
    return std::string(method.isConstructor ? "(ctor " : "(method ") + method.name + " " +
           (method.returnType.empty() ? std::string("_") : method.returnType) + " " +
           printParams(method.params) + " " + print(method.body) + ")";
}

} // namespace test
} // namespace Kelvo6
