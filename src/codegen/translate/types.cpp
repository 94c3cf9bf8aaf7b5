// What the translation knows about C++ types: the body being translated, the signatures of the
// script functions, the typed variables, and the conversion of a Value at the places whose C++
// type is not Value (the runtime's conversions are explicit, so the text must spell them out).
#include "codegen/translate/core.hpp"

namespace Kelvo6 {

namespace {

bool isArithmetic(std::string_view cppType) {
    return cppType == "int" || cppType == "long long" || cppType == "double" || cppType == "bool";
}

// The accessor that reads a Value as the given C++ type; empty when none is needed.
std::string_view accessorFor(std::string_view cppType) {
    if (cppType == "int") return ".asInt()";
    if (cppType == "long long") return ".asLong()";
    if (cppType == "double") return ".asFloat()";
    if (cppType == "bool") return ".asBool()";
    if (cppType == "std::string") return ".asString()";
    return std::string_view();
}

// The C++ type of a script function's return value or parameter for its declared type word.
std::string_view scriptCppType(std::string_view declared) {
    if (declared == "void") return "void";
    if (declared == "bool") return "bool";
    if (declared == "int") return "long long";
    if (declared == "double") return "double";
    if (declared == "string") return "std::string";
    return "Value";
}

bool isComparison(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=" ||
           op == "&&" || op == "||";
}

bool isArithmeticOp(std::string_view op) {
    return op == "+" || op == "-" || op == "*" || op == "/" || op == "%";
}

} // namespace

CodeGeneratorCore::BodyScope::BodyScope(CodeGeneratorCore& core, std::string_view cppReturnType,
                                        const std::string& className)
    : core(core), savedClass(core.currentClass), savedReturnType(core.currentReturnType),
      savedInHandler(core.inHandler), undoMark(core.typedUndo.size()) {
    ++core.openBodyScopes;
    core.currentClass = className;
    core.currentReturnType = cppReturnType;
    core.inHandler = false;
    // Inside a method the fields are Values that hide typed globals of the same name.
    if (core.typedVariables.empty()) return;
    if (const ClassInfo* cls = core.findClass(className))
        for (const std::string_view field : cls->fields)
            core.dropTypedVariable(std::string(field));
}

CodeGeneratorCore::BodyScope::~BodyScope() {
    core.currentClass = savedClass;
    core.currentReturnType = savedReturnType;
    core.inHandler = savedInHandler;
    // Every change made since the scope opened is taken back, the latest first.
    while (core.typedUndo.size() > undoMark) {
        TypedChange& change = core.typedUndo.back();
        if (change.existed)
            core.typedVariables[change.name] = std::move(change.type);
        else
            core.typedVariables.erase(change.name);
        core.typedUndo.pop_back();
    }
    --core.openBodyScopes;
}

void CodeGeneratorCore::noteTypedChange(const std::string& name) {
    if (openBodyScopes == 0) return;
    if (const std::string* found = typedVariables.find(name))
        typedUndo.push_back({name, true, *found});
    else
        typedUndo.push_back({name, false, std::string()});
}

void CodeGeneratorCore::setTypedVariable(const std::string& name, std::string_view cppType) {
    noteTypedChange(name);
    typedVariables[name] = std::string(cppType);
}

void CodeGeneratorCore::dropTypedVariable(const std::string& name) {
    if (!typedVariables.count(name)) return;
    noteTypedChange(name);
    typedVariables.erase(name);
}

std::string_view CodeGeneratorCore::methodParamCppType(std::string_view declared) {
    if (declared == "int") return "long long";
    if (declared == "double") return "double";
    if (declared == "string" || declared == "String") return "std::string";
    if (declared == "bool") return "bool";
    return "Value";
}

// A parameter hides a variable of the same name declared outside the method, typed or not.
void CodeGeneratorCore::enterMethodParameters(const ClassMethodInfo& method) {
    for (const auto& param : method.params) {
        const std::string_view cppType = methodParamCppType(param.first);
        if (cppType == "Value")
            dropTypedVariable(param.second);
        else
            setTypedVariable(param.second, cppType);
    }
}

void CodeGeneratorCore::registerScriptFunctions(const AST& ast) {
    scriptSignatures.clear();
    const Script* windowScript = ast.kelvo ? ast.kelvo->script.get() : nullptr;
    const std::initializer_list<const Script*> scripts{ast.script.get(), windowScript};
    std::size_t count = 0;
    for (const Script* script : scripts)
        if (script) count += script->functions.size();
    auto fill = [](FunctionSignature& sig, const FuncDef& f) {
        sig.returnType = f.returnType;
        sig.paramTypes.clear();
        sig.paramTypes.reserve(f.params.size());
        for (const auto& param : f.params)
            sig.paramTypes.push_back(param.second);
    };
    for (const Script* script : scripts) {
        if (!script) continue;
        for (const auto& f : script->functions) {
            if (!f) continue;
            const auto entry = scriptSignatures.tryAdd(f->name);
            FunctionSignature& sig = *entry.first;
            if (!entry.second && sig.paramTypes.size() != f->params.size()) sig.overloaded = true;
            fill(sig, *f);
        }
    }
}

const CodeGeneratorCore::FunctionSignature*
CodeGeneratorCore::signatureOf(const std::string& name) const {
    return scriptSignatures.find(name);
}

bool CodeGeneratorCore::readsStandardInput() const {
    static const std::string name = "readLine";
    return !signatureOf(name) && !(libraryReturnTypes && libraryReturnTypes->count(name));
}

const CodeGeneratorCore::ClassInfo* CodeGeneratorCore::findClass(const std::string& name) const {
    if (!classTable || name.empty()) return nullptr;
    return classTable->find(name);
}

const ClassMethodRefs* CodeGeneratorCore::classesWithMethod(const std::string& name) const {
    if (!classTable || classTable->empty()) return nullptr;
    return classTable->withMethod(name);
}

std::string_view CodeGeneratorCore::typedVariableType(const std::string& name) const {
    const bool typed = !typedVariables.empty();
    const bool named = nameTypes && !nameTypes->empty();
    if (!typed && !named) return std::string_view();
    // Both tables are asked with one hash of the name.
    const std::uint32_t hash = NameTypes::hashOf(name);
    if (typed)
        if (const std::string* type = typedVariables.find(name, hash)) return *type;
    // Script function parameters are entered in nameTypes with their declared type word.
    if (named) {
        if (const std::string* found = nameTypes->find(name, hash)) {
            static const std::map<std::string, std::string> noAliases;
            const std::string_view cpp =
                varDeclTypeOf(*found, typeAliases ? *typeAliases : noAliases);
            if (cpp != "Value") return cpp;
        }
    }
    return std::string_view();
}

// Two operands of the C++ type int (literals) would overflow in 32 bits: the sum, difference
// or product is taken in long long, as every integer of a program is.
bool CodeGeneratorCore::widensToLongLong(std::string_view op, std::string_view leftType,
                                         std::string_view rightType) {
    return (op == "+" || op == "-" || op == "*") && leftType == "int" && rightType == "int";
}

bool CodeGeneratorCore::isIntegerType(std::string_view cppType) {
    return cppType == "int" || cppType == "long long" || cppType == "bool";
}

std::string_view CodeGeneratorCore::linkTypeOf(const Expr* link,
                                               std::string_view leftType) const {
    if (nodeAs<IndexExpr>(link))
        return leftType == "std::string" ? "std::string" : "Value";
    const auto* bin = static_cast<const BinaryExpr*>(link);
    const std::string_view op = bin->op;
    if (isComparison(op)) return "bool";
    // An assignment to a member gives the member's place, a Value.
    if (op == "=") return nodeAs<BinaryExpr>(bin->left.get()) ? "Value" : leftType;
    if (!isArithmeticOp(op)) return "Value";
    const std::string_view r = staticTypeOf(bin->right.get());
    if (isArithmetic(leftType) && isArithmetic(r)) {
        if (op == "%") return "long long";
        if (leftType == "double" || r == "double") return "double";
        if (op == "/" && divisionForm(bin, leftType, r) != DivisionForm::Plain)
            return "long long";
        if (widensToLongLong(op, leftType, r)) return "long long";
        return leftType == "long long" || r == "long long" ? "long long" : "int";
    }
    if (op == "+" && leftType == "std::string" && r == "std::string") return "std::string";
    return "Value";
}

CodeGeneratorCore::DivisionForm CodeGeneratorCore::divisionForm(const BinaryExpr* b,
                                                                std::string_view leftType,
                                                                std::string_view rightType) {
    const std::string_view op = b->op;
    if ((op != "/" && op != "%") || !isArithmetic(leftType) || !isArithmetic(rightType))
        return DivisionForm::Plain;
    const bool integer = isIntegerType(leftType) && isIntegerType(rightType);
    // C++ has no remainder of doubles: it is taken of the integer parts, as for Values.
    if (op == "%" && !integer) return DivisionForm::IntMod;
    // A divisor written as a non-zero number cannot trap (literals are never negative).
    if (auto lit = nodeAs<LiteralExpr>(b->right.get())) {
        const LiteralValue& v = lit->value;
        if ((v.isInt() && v.asInt() != 0) || (v.isFloat() && v.asFloat() != 0.0))
            return DivisionForm::Plain;
    }
    if (op == "%") return DivisionForm::IntMod;
    return integer ? DivisionForm::IntDiv : DivisionForm::FloatDiv;
}

std::string_view CodeGeneratorCore::staticTypeOf(const Expr* e) const {
    // A left-nested chain of operators and subscripts is folded from its innermost operand
    // outwards, without recursing along the left operands.
    std::vector<const Expr*> links;
    const Expr* cur = e;
    for (;;) {
        if (auto bin = nodeAs<BinaryExpr>(cur)) {
            const std::string_view op = bin->op;
            if (op == "=" || isArithmeticOp(op)) {
                links.push_back(bin);
                cur = bin->left.get();
                continue;
            }
        } else if (auto ix = nodeAs<IndexExpr>(cur)) {
            links.push_back(ix);
            cur = ix->object.get();
            continue;
        }
        break;
    }
    std::string_view type = leafTypeOf(cur);
    for (std::size_t i = links.size(); i-- > 0;)
        type = linkTypeOf(links[i], type);
    return type;
}

std::string_view CodeGeneratorCore::leafTypeOf(const Expr* e) const {
    if (auto lit = nodeAs<LiteralExpr>(e)) {
        const LiteralValue& v = lit->value;
        if (v.isInt()) return "int";
        if (v.isFloat()) return "double";
        if (v.isBool()) return "bool";
        if (v.isString() || v.isColor()) return "std::string";
        return "Value";
    }
    if (auto ident = nodeAs<IdentifierExpr>(e)) {
        const std::string_view typed = typedVariableType(ident->name);
        return typed.empty() ? "Value" : typed;
    }
    if (auto un = nodeAs<UnaryExpr>(e)) {
        if (std::string_view(un->op) == "!") return "bool";
        const std::string_view operand = staticTypeOf(un->operand.get());
        return isArithmetic(operand) ? operand : "Value";
    }
    if (auto bin = nodeAs<BinaryExpr>(e)) {
        if (isComparison(bin->op)) return "bool";
        std::string_view readType = "Value";
        knownFieldOwner(bin, &readType);
        return readType;
    }
    if (auto call = nodeAs<CallExpr>(e)) {
        if (call->callee) return "Value";
        if (std::string_view(call->name) == "alert") return "int";
        if (const FunctionSignature* sig = signatureOf(call->name)) {
            const std::string_view cpp = scriptCppType(sig->returnType);
            return cpp == "void" ? "Value" : cpp;
        }
    }
    return "Value";
}

void CodeGeneratorCore::writeConverted(const Expr* e, std::string_view cppType) {
    const std::string_view accessor = accessorFor(cppType);
    if (accessor.empty()) return generateExpr(e);
    const std::string_view source = staticTypeOf(e);
    const bool numericTarget = cppType != "std::string";
    if ((numericTarget && isArithmetic(source)) || (!numericTarget && source == "std::string")) {
        generateExpr(e);
        return;
    }
    mainOut << "Value(";
    generateExpr(e);
    mainOut << ")" << accessor;
}

} // namespace Kelvo6
