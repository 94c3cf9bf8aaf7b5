// Functions as values: anonymous functions, the value of a named function, calls of a value,
// and the boxes that keep the variables anonymous functions capture alive.
//
// An anonymous function becomes a runtime function whose body is a C++ lambda. It sees the
// variables around it by reference: a variable that some anonymous function of its body uses
// is declared in a counted box (a shared_ptr) under a reference of its own name, and the
// lambda holds a copy of the box, so the variable lives on after its frame has ended.
#include <set>
#include <stdexcept>

#include "codegen/translate/core.hpp"
#include "codegen/names/body_scan.hpp"
#include "codegen/names/reserved_names.hpp"
#include "codegen/translate/expression_forms.hpp"

namespace Kelvo6 {

namespace {

std::string boxName(std::string_view name) {
    return "kelvo_box_" + std::string(name);
}

// The accessor that stores a Value in a variable of a scalar C++ type.
std::string_view accessorOf(std::string_view cppType) {
    if (cppType == "long long") return ".asLong()";
    if (cppType == "double") return ".asFloat()";
    if (cppType == "bool") return ".asBool()";
    if (cppType == "std::string") return ".asString()";
    return "";
}

bool noControlType(const std::string&) {
    return false;
}

} // namespace

CodeGeneratorCore::CaptureScope::CaptureScope(CodeGeneratorCore& core, const StmtList& body,
                                              const Expr* result, bool nested)
    : core(core), savedCaptured(core.capturedNames), savedBoxes(core.boxesInScope) {
    core.capturedNames.clear();
    // The boxes of an enclosing function are in sight of an anonymous function only.
    if (!nested) core.boxesInScope.clear();
    if (!core.programHasFunctionLiterals) return;
    BodyScanner scanner(noControlType);
    BodySummary found;
    scanner.scan(body, found, SUMMARY_NAMES);
    if (result) scanner.scan(*result, found, SUMMARY_NAMES);
    // The names used inside the anonymous functions of the body; one nested in another has
    // been seen with the outer one, which the walk meets first.
    std::set<const FunctionExpr*> covered;
    BodySummary inside;
    for (const FunctionExpr* literal : found.functionLiterals) {
        if (covered.count(literal)) continue;
        inside.clear();
        scanner.scan(*literal, inside, SUMMARY_NAMES);
        for (const std::string_view name : inside.identifiers.names())
            core.capturedNames.insert(name);
        covered.insert(inside.functionLiterals.begin(), inside.functionLiterals.end());
    }
}

CodeGeneratorCore::CaptureScope::~CaptureScope() {
    core.capturedNames = std::move(savedCaptured);
    core.boxesInScope = std::move(savedBoxes);
}

bool CodeGeneratorCore::isCaptured(const std::string& name) const {
    return !capturedNames.empty() && capturedNames.contains(name);
}

void CodeGeneratorCore::writeBoxedDeclarationStart(std::string_view cppType,
                                                   const std::string& name) {
    mainOut << "auto " << boxName(name) << " = std::make_shared<" << cppType << ">(";
}

void CodeGeneratorCore::writeBoxedDeclarationEnd(std::string_view cppType,
                                                 const std::string& name) {
    mainOut << "); " << cppType << "& " << cppName(name) << " = *" << boxName(name) << ";\n";
    boxesInScope.insert(name);
}

bool CodeGeneratorCore::writeParameterBoxes(
    const std::vector<std::pair<std::string, std::string>>& typedParams) {
    bool any = false;
    for (const auto& param : typedParams) {
        if (!isCaptured(param.first)) continue;
        const std::string_view cppType = scriptParamCppType(param.second);
        mainOut << indentText(indent) << "auto " << boxName(param.first) << " = std::make_shared<"
                << cppType << ">(" << cppName(param.first) << ");\n";
        any = true;
    }
    if (!any) return false;
    // The body stands in a block of its own, where each name can stand for its box.
    addLine("{");
    for (const auto& param : typedParams) {
        if (!isCaptured(param.first)) continue;
        mainOut << indentText(indent) << scriptParamCppType(param.second) << "& " << cppName(param.first)
                << " = *" << boxName(param.first) << ";\n";
        boxesInScope.insert(param.first);
    }
    return true;
}

void CodeGeneratorCore::genFunction(const FunctionExpr* e) {
    // At namespace scope (the first value of a global) there is nothing to capture.
    const bool inBody = openBodyScopes > 0;
    mainOut << "Value::makeFunction(\"\", " << e->params.size() << ", ["
            << (inBody ? "=" : "") << "](const ValueArray&"
            << (e->params.empty() ? "" : " kelvo_args") << ") mutable -> Value {\n";
    ++indent;
    // The outer boxes and fields the body uses are reached through their names again.
    BodySummary used;
    BodyScanner scanner(noControlType);
    scanner.scan(*e, used, SUMMARY_NAMES);
    auto isParam = [e](std::string_view name) {
        for (const auto& param : e->params)
            if (param.first == name) return true;
        return false;
    };
    const ClassInfo* cls = findClass(currentClass);
    for (const std::string_view name : used.identifiers.names()) {
        if (isParam(name)) continue;
        if (boxesInScope.contains(name)) {
            mainOut << indentText(indent) << "auto& " << cppName(name) << " = *" << boxName(name) << ";\n";
        } else if (cls && cls->fields.count(std::string(name))) {
            mainOut << indentText(indent) << "auto& " << cppName(name) << " = _this[\"" << name << "\"];\n";
        }
    }

    const CaptureScope captures(*this, e->body, e->result.get(), true);
    const BodyScope scope(*this, "Value", currentClass);
    const bool savedDeferred = inDeferredBody;
    inDeferredBody = false;
    // The parameters hide names of the same name around the function while its body lasts.
    std::vector<std::pair<std::string, const std::string*>> hidden;
    std::vector<std::string> hiddenTypes;
    hiddenTypes.reserve(e->params.size());
    for (std::size_t i = 0; i < e->params.size(); ++i) {
        const std::string& name = e->params[i].first;
        const std::string_view cppType = scriptParamCppType(e->params[i].second);
        const std::string argument = "kelvo_args[" + std::to_string(i) + "]";
        const std::string_view accessor = accessorOf(cppType);
        mainOut << indentText(indent);
        if (isCaptured(name)) {
            writeBoxedDeclarationStart(cppType, name);
            mainOut << argument << accessor;
            writeBoxedDeclarationEnd(cppType, name);
        } else {
            mainOut << cppType << ' ' << cppName(name) << " = " << argument << accessor << ";\n";
        }
        if (cppType == "Value")
            dropTypedVariable(name);
        else
            setTypedVariable(name, cppType);
        if (nameTypes) {
            const std::string* before = nameTypes->find(name);
            hiddenTypes.push_back(before ? *before : std::string());
            hidden.emplace_back(name, before ? &hiddenTypes.back() : nullptr);
            (*nameTypes)[name] = e->params[i].second.empty() ? "value" : e->params[i].second;
        }
    }
    if (e->result) {
        mainOut << indentText(indent) << "return ";
        writeConverted(e->result.get(), "Value");
        mainOut << ";\n";
    } else {
        for (const auto& stmt : e->body)
            generateStmt(stmt.get());
        if (!endsInReturn(e->body)) addLine("return {};");
    }
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
        if (it->second)
            (*nameTypes)[it->first] = *it->second;
        else
            nameTypes->erase(it->first);
    }
    inDeferredBody = savedDeferred;
    --indent;
    mainOut << indentText(indent) << "})";
}

bool CodeGeneratorCore::endsInReturn(const StmtList& body) {
    return !body.empty() && nodeAs<ReturnStmt>(body.back().get());
}

// A name of a function of the program or of a library that no variable in sight hides: its
// value is the function. Where the translation cannot tell (a loop variable, a field), the
// generated C++ tells: Value::of gives a variable of the name itself.
bool CodeGeneratorCore::namesFunctionValue(const std::string& name) const {
    const FunctionSignature* sig = signatureOf(name);
    const bool library = libraryReturnTypes && libraryReturnTypes->count(name);
    if (sig ? sig->overloaded : !library) return false;
    if (nameTypes && nameTypes->find(name)) return false;
    if (!typedVariableType(name).empty() || globalVariables.contains(name)) return false;
    // Inside a method, a field of the name hides the function.
    if (const ClassInfo* cls = findClass(currentClass))
        if (cls->fields.count(name)) return false;
    return true;
}

void CodeGeneratorCore::writeFunctionValue(const std::string& name) {
    const FunctionSignature* sig = signatureOf(name);
    const bool standardName = sig && isStandardLibraryName(name);
    mainOut << "Value::of(" << (standardName || namesStandardType(name) ? "::" : "")
            << functionCppName(name) << ", \"";
    writeEscaped(mainOut, name);
    mainOut << "\")";
}

bool CodeGeneratorCore::namesStandardType(std::string_view name) {
    return name == "map" || name == "set" || name == "list" || name == "vector" ||
           name == "queue" || name == "stack" || name == "array" || name == "pair";
}

// callee(args) for a callee that is no name and no member: its value is called.
void CodeGeneratorCore::writeValueCall(const Expr* callee, const ExprList& args) {
    mainOut << "Value(";
    generateExpr(callee);
    mainOut << ").call(ValueArray{";
    writeArgs(args);
    mainOut << "})";
}

// obj.m without a call, where m is a method of some class and a field of none: the method
// bound to the object, which the runtime dispatches as obj.m(args) would be. A value that is
// no object reads its member m as before.
bool CodeGeneratorCore::writeBoundMethod(const BinaryExpr* e) {
    if (std::string_view(e->op) != "." || !classTable || isAllAccess(e)) return false;
    const IdentifierExpr* member = asIdentifier(e->right);
    if (!member) return false;
    const auto* classes = classesWithMethod(member->name);
    if (!classes) return false;
    if (const IdentifierExpr* owner = asIdentifier(e->left))
        if (!memberOwnerTypeOf(owner->name).empty() || owner->name == windowName) return false;
    if (!controlPropertyHelper(e).empty()) return false;
    for (const ClassInfo* cls : classTable->inNameOrder())
        if (cls && cls->fields.count(member->name)) return false;
    std::set<std::size_t> arities;
    for (const ClassMethodRef& cls : *classes)
        if (!cls.method->isConstructor) arities.insert(cls.method->params.size());
    if (arities.empty()) return false;
    mainOut << "Value::bind(";
    generateExpr(e->left.get());
    mainOut << ", \"";
    writeEscaped(mainOut, member->name);
    mainOut << "\", [](Value& kelvo_self, const ValueArray& kelvo_args) -> Value { ";
    const IdentifierExpr self("kelvo_self");
    const OwnTemporary selfAsItIs(*this, self);
    for (const std::size_t arity : arities) {
        ExprList args;
        std::vector<std::unique_ptr<OwnTemporary>> argsAsTheyAre;
        for (std::size_t i = 0; i < arity; ++i) {
            args.push_back(std::make_unique<IdentifierExpr>("kelvo_args[" + std::to_string(i) + "]"));
            argsAsTheyAre.push_back(std::make_unique<OwnTemporary>(*this, *nodeAs<IdentifierExpr>(args.back().get())));
        }
        mainOut << "if (kelvo_args.size() == " << arity << ") return ";
        writeMethodCall(&self, member->name, e->line, args);
        mainOut << "; ";
    }
    mainOut << "Value::noMethod(\"";
    writeEscaped(mainOut, member->name);
    mainOut << "\", kelvo_self); })";
    return true;
}

} // namespace Kelvo6
