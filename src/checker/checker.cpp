/*
 * Runs the check of a program and holds the state its parts share: the error list and the stack of
 * local variables. checkProgram has one ProgramChecker walk the globals, the window, the scripts
 * and the classes, then sorts the reported errors and cuts them to the limit. Calls of variables
 * that began as a literal wait in literalCalls until their body is over, because an assignment
 * anywhere in it may make them valid.
 */
#include "checker/checker.hpp"

#include "checker/program_checker.hpp"

#include <algorithm>

namespace Kelvo6 {

std::vector<CheckError> checkProgram(const AST& ast, const ReplacementTable& library,
                                     const LibraryOfFunction& shippedLibraryOf,
                                     std::size_t* total) {
    ProgramChecker checker(ast, library, shippedLibraryOf);
    checker.run();
    // The walk goes by kinds of declaration; the user reads them top to bottom.
    std::stable_sort(checker.errors.begin(), checker.errors.end(),
                     [](const CheckError& a, const CheckError& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    if (total) *total = checker.total;
    if (checker.errors.size() > MAX_CHECK_ERRORS) checker.errors.resize(MAX_CHECK_ERRORS);
    // The list is a member of a local object, which a plain return would copy; the move hands it
    // over.
    return std::move(checker.errors);
}

void ProgramChecker::report(int line, int column, std::string message,
                            std::vector<CheckNote> notes) {
    // Counted before the limit below, so the total stays right for errors that are not kept.
    ++total;
    // Kept a little past the limit, so that the sort still shows the first ones in the source.
    if (errors.size() >= 4 * MAX_CHECK_ERRORS) return;
    errors.push_back(CheckError{line, column, std::move(message), std::move(notes)});
}

void ProgramChecker::run() {
    collectDeclarations();
    for (const auto& global : ast.globals)
        if (global) {
            checkTypeWord(global->typeName, global->line, global->column);
            checkExpr(global->init.get());
            checkDeclaredValue(*global);
        }
    if (ast.kelvo) checkWindow(*ast.kelvo);
    checkScripts();
    for (const auto& cls : ast.classes)
        if (cls) checkClass(*cls);
    reportLiteralCalls();
}

void ProgramChecker::declareLocal(std::string_view name, std::string_view type) {
    locals.push_back(Local{name, type});
    // Stores the position plus one, the size after the push; the lookups subtract it again.
    localIndex[name].push_back(locals.size());
}

void ProgramChecker::closeScope() {
    const std::size_t mark = scopeMarks.back();
    scopeMarks.pop_back();
    while (locals.size() > mark) {
        // With an outer x at 1 and an inner x at 3, the index holds {1, 3}; closing the inner
        // scope leaves {1}, so x means the outer one again.
        auto found = localIndex.find(locals.back().name);
        found->second.pop_back();
        if (found->second.empty()) localIndex.erase(found);
        locals.pop_back();
    }
}

const std::string_view* ProgramChecker::localType(std::string_view name) const {
    const auto found = localIndex.find(name);
    if (found == localIndex.end() || found->second.empty()) return nullptr;
    return &locals[found->second.back() - 1].type;
}

std::string_view ProgramChecker::localLiteralKind(std::string_view name) const {
    const auto found = localIndex.find(name);
    if (found == localIndex.end() || found->second.empty()) return {};
    return locals[found->second.back() - 1].literalKind;
}

void ProgramChecker::reportLiteralCalls() {
    // Assignments are matched by name alone: one to any variable of that name in the body drops
    // the error.
    for (const LiteralCall& call : literalCalls)
        if (!assignedNames.count(call.name))
            report(call.line, call.column, "cannot call a " + std::string(call.kind));
    literalCalls.clear();
    assignedNames.clear();
}

void ProgramChecker::startBody() {
    // Settles the previous body's calls first, so that assignments in the next body cannot excuse
    // them.
    reportLiteralCalls();
    locals.clear();
    scopeMarks.clear();
    localIndex.clear();
}

} // namespace Kelvo6
