// What a generator of one job needs to write items of a loop on a thread of its own: the
// translation state of the generator that runs the loop, and the entries of nameTypes that
// the items before the job would have left.
#include "codegen/code_generator_core.hpp"

#include <map>

namespace Kelvo6 {

void CodeGeneratorCore::adoptTranslationState(const CodeGeneratorCore& from) {
    classTable = from.classTable;
    functionNames = from.functionNames;
    typeAliases = from.typeAliases;
    libraryReturnTypes = from.libraryReturnTypes;
    windowName = from.windowName;
    broadcastVar = from.broadcastVar;
    deferCounter = from.deferCounter;
    whenCounter = from.whenCounter;
    currentClass = from.currentClass;
    currentReturnType = from.currentReturnType;
    inHandler = from.inHandler;
    drawingCalls = from.drawingCalls;
    alertTitle = from.alertTitle;
    typedVariables = from.typedVariables;
    lineDirectiveFile = from.lineDirectiveFile;
    inDeferredBody = from.inDeferredBody;
    sharedSignatures = from.sharedSignatures ? from.sharedSignatures : &from.scriptSignatures;
    sharedClassTable = true;
    lastClass = nullptr;
}

// The same changes as genVarDecl, genFor and genThreeClauseFor make, in the same order, over
// every statement that the translation of the body reaches.
bool CodeGeneratorCore::carryNameTypes(const StmtList& body, NameTypes& types) const {
    bool entered = false;
    for (const auto& stmt : body)
        entered |= carryNameTypes(stmt.get(), types);
    return entered;
}

bool CodeGeneratorCore::carryNameTypes(const Stmt* s, NameTypes& types) const {
    if (!s) return false;
    static const std::map<std::string, std::string> noAliases;
    const auto& aliases = typeAliases ? *typeAliases : noAliases;
    auto declare = [&](const VarDeclStmt& decl) {
        if (varDeclTypeOf(decl.typeName, aliases) != "Value") return false;
        types[decl.name] = decl.typeName;
        return true;
    };
    if (const auto* decl = nodeAs<VarDeclStmt>(s)) return declare(*decl);
    if (const auto* ifs = nodeAs<IfStmt>(s)) {
        const bool entered = carryNameTypes(ifs->thenBranch, types);
        return carryNameTypes(ifs->elseBranch, types) || entered;
    }
    if (const auto* block = nodeAs<BlockStmt>(s)) return carryNameTypes(block->statements, types);
    if (const auto* loop = nodeAs<ForStmt>(s)) {
        const bool classTyped = forVariableIsClassTyped(loop->varType);
        if (classTyped) types[loop->varName] = loop->varType;
        const bool entered = carryNameTypes(loop->body, types);
        if (classTyped) types.erase(loop->varName);
        return classTyped || entered;
    }
    if (const auto* loop = nodeAs<WhileStmt>(s)) return carryNameTypes(loop->body, types);
    if (const auto* loop = nodeAs<ThreeClauseForStmt>(s)) {
        const auto* decl = nodeAs<VarDeclStmt>(loop->init.get());
        if (!decl) return carryNameTypes(loop->body, types);
        // The loop's variable hides an entry of its name for the loop only.
        const std::string* outer = types.find(decl->name);
        const bool had = outer != nullptr;
        const std::string outerType = had ? *outer : std::string();
        bool entered = declare(*decl);
        entered |= carryNameTypes(loop->body, types);
        if (had)
            types[decl->name] = outerType;
        else
            types.erase(decl->name);
        return entered;
    }
    if (const auto* attempt = nodeAs<TryStmt>(s)) {
        const bool entered = carryNameTypes(attempt->tryBody, types);
        return carryNameTypes(attempt->catchBody, types) || entered;
    }
    if (const auto* deferred = nodeAs<DeferStmt>(s)) return carryNameTypes(deferred->body.get(), types);
    return false;
}

} // namespace Kelvo6
