// The walk behind checkProgram: what the program declares, then every body against it.
#pragma once

#include "checker/checker.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <set>
#include <vector>

namespace Kelvo6 {

class ProgramChecker {
public:
    ProgramChecker(const AST& ast, const ReplacementTable& library,
                   const LibraryOfFunction& shippedLibraryOf)
        : ast(ast), library(library), shippedLibraryOf(shippedLibraryOf) {}
    void run();

    std::vector<CheckError> errors;
    std::size_t total = 0;

private:
    void report(int line, int column, std::string message, std::vector<CheckNote> notes = {});

    // Declarations (checker_program.cpp).
    void collectDeclarations();
    void collectScript(const Script& script);
    void checkWindow(const Kelvo& kelvo);
    void checkComponent(const Component& component);
    void checkSetting(const Property& property, bool window);
    void checkScripts();
    void checkHandler(const EventHandler& handler, const Script& script);
    void checkClass(const ClassDef& cls);
    void checkFunction(const FuncDef& function);
    // The names a handler of `event` sees besides the program's ("" once it ends).
    void enterHandler(const std::string& event);

    // Bodies (checker_bodies.cpp).
    void checkStatements(const StmtList& statements);
    void checkWhenCases(const std::vector<WhenCase>& cases);
    void checkStatement(const Stmt& statement);
    void checkExpr(const Expr* e);
    void checkCondition(const Expr* condition);
    void checkCall(const CallExpr& call);
    void checkNamedCall(const CallExpr& call);
    void checkName(const IdentifierExpr& name);
    void checkTypeWord(const std::string& type, int line, int column);
    void checkDeclaredValue(const VarDeclStmt& declaration);
    void checkArithmetic(const BinaryExpr& operation);
    void reportUnknownName(const std::string& name, int line, int column, bool called);

    // The type word an expression is known to have from its text alone, or "" when only the
    // running program knows it.
    std::string_view knownType(const Expr* e) const;

    // Local names: parameters, variables, loop and catch variables, by scope.
    void declareLocal(std::string_view name, std::string_view type);
    void openScope() { scopeMarks.push_back(locals.size()); }
    void closeScope();
    const std::string_view* localType(std::string_view name) const;
    // The literal kind of the nearest local of the name (see Local), or empty.
    std::string_view localLiteralKind(std::string_view name) const;
    void startBody(); // a function, method or handler begins

    const AST& ast;
    const ReplacementTable& library;
    const LibraryOfFunction& shippedLibraryOf;

    // Program functions by name, each definition in source order.
    std::unordered_map<std::string_view, std::vector<const FuncDef*>> functions;
    std::unordered_map<std::string_view, const ClassDef*> classes;
    std::unordered_map<std::string_view, std::string_view> globals; // name -> type word
    std::unordered_map<std::string_view, const Component*> controls;
    std::unordered_map<std::string_view, bool> typeNames; // typename, using and able names

    struct Local {
        std::string_view name;
        std::string_view type;
        // A `value` variable first given a literal: the literal's kind ("int", "string"...).
        std::string_view literalKind = {};
    };
    // Calls of `value` variables that hold a literal where they are declared: an error once the
    // body is walked, unless the body assigns the name somewhere (it may then hold a function).
    struct LiteralCall {
        std::string_view name;
        std::string_view kind;
        int line;
        int column;
    };
    std::vector<LiteralCall> literalCalls;
    std::set<std::string_view> assignedNames;
    void reportLiteralCalls();
    std::vector<Local> locals;
    std::vector<std::size_t> scopeMarks;
    // The innermost declaration of each local name, as an index into `locals` plus one.
    std::unordered_map<std::string_view, std::vector<std::size_t>> localIndex;

    const ClassDef* currentClass = nullptr;
    bool inPaintHandler = false;
    bool inMouseHandler = false;
};

} // namespace Kelvo6
