// Statement translation: every statement node becomes lines of C++ in mainOut, indented by the
// current level. Each operation leaves `indent` as it found it.
#include "codegen/translate/core.hpp"
#include "codegen/translate/line_directives.hpp"
#include "lexer/source_diagnostic.hpp"

#include <stdexcept>
#include <unordered_set>

namespace Kelvo6 {

namespace {

// The initial value of a variable declared without an initialiser: the zero of a C++ scalar
// type, an empty map or array for those declared types, null for every other Value.
std::string_view zeroValueText(std::string_view cppType, std::string_view resolvedType) {
    if (cppType == "long long") return "0";
    if (cppType == "bool") return "false";
    if (cppType == "double") return "0.0";
    if (cppType == "std::string") return "std::string()";
    if (resolvedType == "map") return "Value(std::map<std::string, Value>())";
    if (resolvedType == "array") return "Value(std::vector<Value>())";
    return "nullptr";
}

} // namespace

void CodeGeneratorCore::writeStmts(const StmtList& stmts) {
    const std::size_t count = stmts.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The tree is far larger than the caches: the next statement is fetched while this
        // one is translated.
        if (i + 1 < count) prefetchNode(stmts[i + 1].get());
        generateStmt(stmts[i].get());
    }
}

// In a debug build each statement of a body is framed by #line directives: its own line in
// the Kelvo source, then the generated file again. (Global declarations, at indentation 0,
// are moved as text and carry none.)
void CodeGeneratorCore::generateStmt(const Stmt* s) {
    if (!s) return;
    const bool located = !lineDirectiveFile.empty() && s->line > 0 && indent > 0;
    if (located) mainOut << "\n" << lineDirective(s->line, lineDirectiveFile) << "\n";
    // Run-time errors name the line of the statement running: each statement of a body that
    // can fail stores its line first.
    if (openBodyScopes > 0 && s->line > 0 && !nodeAs<BlockStmt>(s) && !nodeAs<TryStmt>(s) &&
        !nodeAs<BreakStmt>(s) && !nodeAs<ContinueStmt>(s))
        mainOut << indentText(indent) << "kelvo_line = " << s->line << ";\n";
    try {
        translateStmt(s);
    } catch (const SourceError&) {
        throw;
    } catch (const std::runtime_error& error) {
        // An error of an expression has no place of its own: it is the innermost statement's.
        if (s->line <= 0) throw;
        throw SourceError(error.what(), s->line, s->column, error.what());
    }
    if (located) mainOut << "\n" << LINE_RESTORE_MARKER << "\n";
}

void CodeGeneratorCore::translateStmt(const Stmt* s) {
    if (auto n = nodeAs<VarDeclStmt>(s)) return genVarDecl(n);
    if (auto n = nodeAs<ExprStmt>(s)) return genExprStmt(n);
    if (auto n = nodeAs<IfStmt>(s)) return genIf(n);
    if (auto n = nodeAs<ReturnStmt>(s)) return genReturn(n);
    if (auto n = nodeAs<BlockStmt>(s)) return genBlock(n);
    if (auto n = nodeAs<ForStmt>(s)) return genFor(n);
    if (auto n = nodeAs<WhileStmt>(s)) return genWhile(n);
    if (auto n = nodeAs<ThreeClauseForStmt>(s)) return genThreeClauseFor(n);
    if (nodeAs<BreakStmt>(s)) return addLine("break;");
    if (nodeAs<ContinueStmt>(s)) return addLine("continue;");
    if (auto n = nodeAs<ThrowStmt>(s)) return genThrow(n);
    if (auto n = nodeAs<TryStmt>(s)) return genTry(n);
    if (auto n = nodeAs<DeferStmt>(s)) return genDefer(n);
    if (auto n = nodeAs<ExpectStmt>(s)) return genExpect(n);
    if (auto n = nodeAs<WhenStmt>(s)) return genWhen(n);
    addLine("/* unknown stmt */");
}

// Expression statements are written where the output stands, without indentation.
void CodeGeneratorCore::genExprStmt(const ExprStmt* s) {
    if (!s->expr) return;
    generateExpr(s->expr.get());
    mainOut << ";\n";
}

std::string_view
CodeGeneratorCore::resolvedTypeOf(const std::string& type,
                                  const std::map<std::string, std::string>& aliases) const {
    if (aliases.empty()) return type;
    // Follow the chain iteratively; a name met a second time closes a cycle and ends the walk.
    // Chains are short: the first names met are kept in a list, any further ones in a set.
    constexpr std::size_t LISTED = 16;
    std::vector<const std::string*> listed;
    std::unordered_set<std::string_view> more;
    listed.push_back(&type);
    const std::string* current = &type;
    for (;;) {
        auto found = aliases.find(*current);
        if (found == aliases.end() || found->second == *current) return *current;
        const std::string& next = found->second;
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (*listed[i] == next) return next;
        if (listed.size() < LISTED)
            listed.push_back(&next);
        else if (!more.insert(next).second)
            return next;
        current = &next;
    }
}

std::string
CodeGeneratorCore::resolveType(const std::string& type,
                               const std::map<std::string, std::string>& aliases) const {
    return std::string(resolvedTypeOf(type, aliases));
}

namespace {

// The C++ type of a variable whose type word, aliases followed, is `r`.
std::string_view cppTypeOfResolved(std::string_view r) {
    if (r == "int") return "long long";
    if (r == "bool") return "bool";
    if (r == "double") return "double";
    if (r == "string") return "std::string";
    return "Value";
}

} // namespace

std::string_view
CodeGeneratorCore::varDeclTypeOf(const std::string& type,
                                 const std::map<std::string, std::string>& aliases) const {
    return cppTypeOfResolved(resolvedTypeOf(type, aliases));
}

std::string
CodeGeneratorCore::generateVarDeclType(const std::string& type,
                                       const std::map<std::string, std::string>& aliases) const {
    return std::string(varDeclTypeOf(type, aliases));
}

void CodeGeneratorCore::genVarDecl(const VarDeclStmt* s) {
    static const std::map<std::string, std::string> noAliases;
    const auto& aliases = typeAliases ? *typeAliases : noAliases;
    const std::string_view resolved = resolvedTypeOf(s->typeName, aliases);
    const std::string_view cppType = cppTypeOfResolved(resolved);
    std::string_view accessor;
    if (s->init) {
        const std::string_view r = resolved;
        if (r == "int")
            accessor = ".asLong()";
        else if (r == "bool")
            accessor = ".asBool()";
        else if (r == "double")
            accessor = ".asFloat()";
        else if (r == "string")
            accessor = ".asString()";
    }
    writeIndent(indent);
    // A variable that an anonymous function uses lives in a box the function shares.
    const bool boxed = isCaptured(s->name);
    if (boxed)
        writeBoxedDeclarationStart(cppType, s->name);
    else
        mainOut << cppType << ' ' << cppName(s->name) << " = \n";
    if (!s->init) {
        mainOut << zeroValueText(cppType, resolved);
    } else if (!accessor.empty()) {
        // An initialiser of a C++ type that fits is written as it is, without a Value between.
        writeConverted(s->init.get(), cppType);
    } else {
        generateExpr(s->init.get());
    }
    if (boxed)
        writeBoxedDeclarationEnd(cppType, s->name);
    else
        mainOut << ";\n";
    if (openBodyScopes == 0) globalVariables.insert(s->name);
    // Remember the declared class so that method calls on the variable resolve later.
    if (cppType == "Value" && nameTypes) (*nameTypes)[s->name] = s->typeName;
    if (cppType == "Value")
        dropTypedVariable(s->name);
    else
        setTypedVariable(s->name, cppType);
}

void CodeGeneratorCore::genIf(const IfStmt* s) {
    mainOut << indentText(indent) << "if (";
    generateExpr(s->condition.get());
    mainOut << ") {\n";
    ++indent;
    writeStmts(s->thenBranch);
    --indent;
    addLine("}");
    if (!s->elseBranch.empty()) {
        addLine("else {");
        ++indent;
        writeStmts(s->elseBranch);
        --indent;
        addLine("}");
    }
}

void CodeGeneratorCore::genWhile(const WhileStmt* s) {
    mainOut << indentText(indent) << "while (";
    generateExpr(s->condition.get());
    mainOut << ") {\n";
    ++indent;
    writeStmts(s->body);
    --indent;
    addLine("}");
}

// The loop stands in a block of its own that holds the first clause, so that a variable it
// declares ends with the loop. The variable hides one of the same name for the loop only.
void CodeGeneratorCore::genThreeClauseFor(const ThreeClauseForStmt* s) {
    const auto* declaration = nodeAs<VarDeclStmt>(s->init.get());
    const std::string declared = declaration ? declaration->name : std::string();
    const std::string* outerTyped = typedVariables.find(declared);
    const bool hadTyped = declaration && outerTyped;
    const std::string typedType = hadTyped ? *outerTyped : std::string();
    const bool hadNameType = declaration && nameTypes && nameTypes->count(declared);
    const std::string nameType = hadNameType ? nameTypes->at(declared) : std::string();

    addLine("{");
    ++indent;
    if (declaration) {
        genVarDecl(declaration);
    } else if (const auto* init = nodeAs<ExprStmt>(s->init.get())) {
        mainOut << indentText(indent);
        generateExpr(init->expr.get());
        mainOut << ";\n";
    }
    mainOut << indentText(indent) << "for (; ";
    generateExpr(s->condition.get());
    mainOut << "; ";
    generateExpr(s->step.get());
    mainOut << ") {\n";
    ++indent;
    writeStmts(s->body);
    --indent;
    addLine("}");
    --indent;
    addLine("}");

    if (!declaration) return;
    if (hadTyped)
        setTypedVariable(declared, typedType);
    else
        dropTypedVariable(declared);
    if (nameTypes) {
        if (hadNameType)
            (*nameTypes)[declared] = nameType;
        else
            nameTypes->erase(declared);
    }
}

void CodeGeneratorCore::genBlock(const BlockStmt* s) {
    addLine("{");
    ++indent;
    writeStmts(s->statements);
    --indent;
    addLine("}");
}

void CodeGeneratorCore::genReturn(const ReturnStmt* s) {
    if (inHandler && !inDeferredBody) {
        // WndProc returns an LRESULT: the value is only evaluated, and the message counts as
        // handled.
        if (s->value) {
            mainOut << indentText(indent);
            generateExpr(s->value.get());
            mainOut << ";\n";
        }
        return addLine("return 0;");
    }
    if (!s->value) {
        // A function that returns something returns the null Value (or zero) here.
        const bool returnsSomething =
            !inDeferredBody && !currentReturnType.empty() &&
            std::string_view(currentReturnType) != "void";
        return addLine(returnsSomething ? std::string_view("return {};")
                                        : std::string_view("return;"));
    }
    mainOut << indentText(indent) << "return ";
    writeConverted(s->value.get(), currentReturnType);
    mainOut << ";\n";
}

void CodeGeneratorCore::genThrow(const ThrowStmt* s) {
    mainOut << indentText(indent) << "throw kelvo_thrown(";
    generateExpr(s->value.get());
    mainOut << ");\n";
}

void CodeGeneratorCore::genTry(const TryStmt* s) {
    addLine("try {");
    ++indent;
    writeStmts(s->tryBody);
    --indent;
    // throw throws whatever its value is (a std::string, a Value, a number) and expect throws
    // std::runtime_error: catch everything and hand it to the handler as a Value.
    addLine("} catch (...) {");
    ++indent;
    if (!s->catchVar.empty()) {
        mainOut << indentText(indent) << "Value " << cppName(s->catchVar) << " = Value::fromCaught();\n";
        dropTypedVariable(s->catchVar);
    }
    writeStmts(s->catchBody);
    --indent;
    addLine("}");
}

bool CodeGeneratorCore::forVariableIsClassTyped(std::string_view vt) {
    return !(vt.empty() || vt == "value" || vt == "Value" || vt == "int" || vt == "double" ||
             vt == "string" || vt == "std::string" || vt == "bool");
}

void CodeGeneratorCore::genFor(const ForStmt* s) {
    const std::string_view vt = s->varType;
    std::string_view cppType = "Value";
    std::string_view prefix;
    std::string_view suffix;
    const bool classTyped = forVariableIsClassTyped(vt);
    if (vt.empty() || vt == "value" || vt == "Value") {
    } else if (vt == "int") {
        cppType = "long long";
        prefix = "(long long)(";
        suffix = ")";
    } else if (vt == "double") {
        cppType = "double";
        prefix = "(double)(";
        suffix = ")";
    } else if (vt == "string" || vt == "std::string") {
        cppType = "std::string";
    } else if (vt == "bool") {
        cppType = "bool";
        prefix = "(bool)(";
        suffix = ")";
    }

    const int L = indent;
    addLine("{");
    indent = L + 1;
    mainOut << indentText(L + 1) << "Value _it = ";
    generateExpr(s->iterable.get());
    mainOut << ";\n";
    mainOut << indentText(L + 1) << "auto& _arr = _it.loopElements();\n";
    mainOut << indentText(L + 1) << "for (size_t _k = 0; _k < _arr.size(); ++_k) {\n";
    indent = L + 2;
    mainOut << indentText(L + 2) << "Value _e = _arr[_k];\n";
    if (cppType == "std::string")
        mainOut << "std::string " << cppName(s->varName) << " = _e.toString();\n";
    else
        mainOut << cppType << " " << cppName(s->varName) << " = " << prefix << "_e" << suffix
                << ";\n";
    if (classTyped && nameTypes) (*nameTypes)[s->varName] = s->varType;
    // The loop variable hides any variable of the same name for the body only.
    const std::string* outer = typedVariables.find(s->varName);
    const bool hadOuter = outer != nullptr;
    const std::string outerType = hadOuter ? *outer : std::string();
    if (cppType == "Value")
        dropTypedVariable(s->varName);
    else
        setTypedVariable(s->varName, cppType);
    writeStmts(s->body);
    if (hadOuter)
        setTypedVariable(s->varName, outerType);
    else
        dropTypedVariable(s->varName);
    if (classTyped && nameTypes) nameTypes->erase(s->varName);
    indent = L + 1;
    mainOut << indentText(L + 1) << "}\n";
    indent = L;
    addLine("}");
}

void CodeGeneratorCore::genExpect(const ExpectStmt* s) {
    addLine("if (!(");
    generateExpr(s->condition.get());
    addLine(")) {");
    ++indent;
    if (s->message) {
        addLine("std::string __expect_msg = ");
        writeConverted(s->message.get(), "std::string");
        addLine(";");
        addLine("kelvo_raise(__expect_msg);");
    } else {
        addLine("kelvo_raise(\"expect condition failed\");");
    }
    --indent;
    addLine("}");
}

void CodeGeneratorCore::genWhen(const WhenStmt* s) {
    const int number = whenCounter++;
    mainOut << indentText(indent) << "Value __when_result_" << number << ";\n";
    addLine("{");
    ++indent;
    mainOut << indentText(indent) << "Value __when_target_" << number << " = \n";
    generateExpr(s->target.get());
    addLine(";");
    const std::string target = "__when_target_" + std::to_string(number);
    // The tests form one if/else-if chain in source order; the first else case, wherever it
    // is written, closes the chain (a plain block when there is no test), so it applies
    // exactly when no other case matches. Later else cases can never apply.
    auto writeResult = [&](const WhenCase& c) {
        ++indent;
        if (c.body) {
            generateStmt(c.body.get());
        } else {
            mainOut << indentText(indent) << "__when_result_" << number << " = \n";
            generateExpr(c.result.get());
            addLine(";");
        }
        --indent;
        addLine("}");
    };
    bool first = true;
    const WhenCase* fallback = nullptr;
    for (const auto& c : s->cases) {
        if (std::string_view(c.typeName) == "else") {
            if (!fallback) fallback = &c;
            continue;
        }
        addLine(first ? std::string_view("if ") : std::string_view("else if "));
        mainOut << indentText(indent);
        writeWhenTest(target, c);
        mainOut << " {\n";
        first = false;
        writeResult(c);
    }
    if (fallback) {
        addLine(first ? std::string_view("{") : std::string_view("else {"));
        writeResult(*fallback);
    }
    --indent;
    addLine("}");
}

// The test of a case other than else on the variable `target`: its type, its range (a number
// from the first to the last, both included) or any of its values, compared with ==.
void CodeGeneratorCore::writeWhenTest(std::string_view target, const WhenCase& c) {
    if (!c.typeName.empty()) {
        mainOut << "(" << target << ".is(\"" << c.typeName << "\"))";
    } else if (c.rangeFirst) {
        mainOut << "((" << target << ".isInt() || " << target << ".isFloat()) && " << target
                << " >= (Value)(";
        generateExpr(c.rangeFirst.get());
        mainOut << ") && " << target << " <= (Value)(";
        generateExpr(c.rangeLast.get());
        mainOut << "))";
    } else {
        mainOut << "(";
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            if (i) mainOut << " || ";
            mainOut << target << " == (Value)(";
            generateExpr(c.values[i].get());
            mainOut << ")";
        }
        mainOut << ")";
    }
}

void CodeGeneratorCore::genDefer(const DeferStmt* s) {
    const int number = deferCounter++;
    addLine("// defer: scheduled cleanup");
    mainOut << indentText(indent) << "auto __dcleanup_" << number << " = [&]() {\n";
    ++indent;
    const bool savedDeferred = inDeferredBody;
    inDeferredBody = true;
    generateStmt(s->body.get());
    inDeferredBody = savedDeferred;
    --indent;
    addLine("};");
    mainOut << indentText(indent) << "auto __dguard_" << number
            << " = std::shared_ptr<void>((void*)1, [__dcleanup_" << number
            << "](void*) { __dcleanup_" << number << "(); });\n";
    mainOut << indentText(indent) << "(void)__dguard_" << number << ";\n";
}

} // namespace Kelvo6
