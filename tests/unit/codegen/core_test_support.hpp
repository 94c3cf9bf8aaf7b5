// Small builders for hand-made syntax trees and a fixture holding a CodeGeneratorCore with its
// two streams and indentation level, shared by the core translation tests.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "codegen/translate/core.hpp"

namespace Kelvo6 {
namespace build {

inline ExprPtr lit(const Value& v) {
    return std::make_unique<LiteralExpr>(v);
}
inline ExprPtr num(int v) {
    return lit(Value(v));
}
inline ExprPtr str(const std::string& s) {
    return lit(Value(s));
}
inline ExprPtr id(const std::string& name) {
    return std::make_unique<IdentifierExpr>(name);
}
inline ExprPtr bin(ExprPtr l, const std::string& op, ExprPtr r) {
    return std::make_unique<BinaryExpr>(std::move(l), op, std::move(r));
}
// object.member
inline ExprPtr mem(ExprPtr object, const std::string& member) {
    return bin(std::move(object), ".", id(member));
}
inline ExprPtr un(const std::string& op, ExprPtr e) {
    return std::make_unique<UnaryExpr>(op, std::move(e));
}

inline void addArgs(ExprList&) {}
template <typename... Rest> void addArgs(ExprList& list, ExprPtr first, Rest... rest) {
    list.push_back(std::move(first));
    addArgs(list, std::move(rest)...);
}
template <typename... Args> ExprList list(Args... args) {
    ExprList out;
    addArgs(out, std::move(args)...);
    return out;
}

// name(args...)
template <typename... Args> ExprPtr call(const std::string& name, Args... args) {
    auto c = std::make_unique<CallExpr>(name);
    c->args = list(std::move(args)...);
    return c;
}
// callee(args...), for example a method call on mem(...)
template <typename... Args> ExprPtr callOn(ExprPtr callee, Args... args) {
    auto c = std::make_unique<CallExpr>(std::move(callee));
    c->args = list(std::move(args)...);
    return c;
}
inline ExprPtr index(ExprPtr object, ExprPtr idx) {
    return std::make_unique<IndexExpr>(std::move(object), std::move(idx));
}
inline ExprPtr range(ExprPtr start, ExprPtr end, ExprPtr step = nullptr,
                     const std::string& filter = "") {
    auto r = std::make_unique<RangeExpr>(std::move(start), std::move(end));
    r->step = std::move(step);
    r->filterName = filter;
    return r;
}
inline ExprPtr listComp(ExprPtr element, const std::string& var, ExprPtr iterable,
                        ExprPtr condition = nullptr) {
    auto lc = std::make_unique<ListComprehensionExpr>(std::move(element), var, std::move(iterable));
    lc->condition = std::move(condition);
    return lc;
}
inline ExprPtr isExpr(ExprPtr value, const std::string& type) {
    return std::make_unique<IsExpr>(std::move(value), type);
}

inline StmtPtr exprStmt(ExprPtr e) {
    return std::make_unique<ExprStmt>(std::move(e));
}
inline StmtPtr ret(ExprPtr e = nullptr) {
    return std::make_unique<ReturnStmt>(std::move(e));
}
inline StmtPtr varDecl(const std::string& type, const std::string& name, ExprPtr init = nullptr) {
    return std::make_unique<VarDeclStmt>(type, name, std::move(init));
}

inline void addStmts(StmtList&) {}
template <typename... Rest> void addStmts(StmtList& out, StmtPtr first, Rest... rest) {
    out.push_back(std::move(first));
    addStmts(out, std::move(rest)...);
}
template <typename... Stmts> StmtList stmts(Stmts... s) {
    StmtList out;
    addStmts(out, std::move(s)...);
    return out;
}

inline StmtPtr forEach(const std::string& type, const std::string& var, ExprPtr iterable,
                       StmtList body) {
    auto f = std::make_unique<ForStmt>();
    f->varType = type;
    f->varName = var;
    f->iterable = std::move(iterable);
    f->body = std::move(body);
    return f;
}

} // namespace build

// A core with a class table (Point with fields x, y and method move; Shape with method draw),
// a name-to-type table and a set of script function names, all attached.
class CoreTest : public ::testing::Test {
protected:
    TextBuffer mainOut;
    TextBuffer headerOut;
    int indent = 0;
    ClassTable classes;
    // The texts and parameter lists of the hand-made fields and methods, which the table
    // only views.
    std::deque<std::string> methodTexts;
    std::deque<std::vector<std::pair<std::string, std::string>>> paramLists;
    NameTypes names;
    NameSet functions;
    std::map<std::string, std::string> aliases;
    CodeGeneratorCore core{mainOut, headerOut, indent};

    CoreTest() {
        functions.insert("helper");
        addField("Point", "x");
        addField("Point", "y");
        addMethod("Point", "move", "", {{"int", "dx"}, {"int", "dy"}}, false);
        addMethod("Shape", "draw", "", {{"", "x"}, {"", "y"}}, false);
        names["p"] = "Point";
        names["q"] = "Ghost";
        names["ok"] = "button";
    }

    // Enters the field `name` of the class `cls` into the class table.
    void addField(const std::string& cls, const std::string& name) {
        methodTexts.push_back(name);
        classes.define(cls).fields.insert(methodTexts.back());
    }

    // Enters the method `name` of the class `cls` into the class table.
    void addMethod(const std::string& cls, const std::string& name, const std::string& returnType,
                   std::vector<std::pair<std::string, std::string>> params, bool ctor) {
        methodTexts.push_back(name);
        const std::string& kept = methodTexts.back();
        methodTexts.push_back(returnType);
        paramLists.push_back(std::move(params));
        classes.define(cls).methods.set(kept, {methodTexts.back(), paramLists.back(), ctor});
    }

    void attachViews() {
        core.classTable = &classes;
        core.nameTypes = &names;
        core.functionNames = &functions;
        core.typeAliases = &aliases;
    }

    // The text of one expression, written at the current indentation level.
    std::string exprText(const Expr* e) {
        mainOut.clear();
        core.generateExpr(e);
        return mainOut.str();
    }

    std::string stmtText(const Stmt* s) {
        mainOut.clear();
        core.generateStmt(s);
        return mainOut.str();
    }
};

} // namespace Kelvo6
