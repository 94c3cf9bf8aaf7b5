// Class helpers: every method of a class becomes a free function over Value that receives the
// object as its first parameter, _this.
#include "codegen/code_generator.hpp"

#include <stdexcept>

namespace Kelvo6 {

namespace {

std::string_view helperReturnType(const std::string& declared) {
    return declared.empty() || declared == "void" ? "void" : "Value";
}

std::string_view helperParamType(const std::string& declared) {
    if (declared == "int") return "long long";
    if (declared == "double") return "double";
    if (declared == "string" || declared == "String") return "std::string";
    if (declared == "bool") return "bool";
    return "Value";
}

// The type that a returned value is converted to: the declared scalar type, so that a method
// declared int returns an int although its helper returns a Value; the helper's type
// otherwise.
std::string returnedValueType(const std::string& declared) {
    if (declared == "int") return "long long";
    if (declared == "double" || declared == "bool") return declared;
    if (declared == "string" || declared == "String") return "std::string";
    return std::string(helperReturnType(declared));
}

// The zero a field of a declared type starts with; empty for untyped fields, which start null.
std::string fieldZeroText(const std::string& type) {
    if (type == "int") return "Value((long long)0)";
    if (type == "double") return "Value(0.0)";
    if (type == "bool") return "Value(false)";
    if (type == "string" || type == "String") return "Value(std::string())";
    if (type == "array") return "Value(std::vector<Value>())";
    if (type == "map") return "Value(std::map<std::string, Value>())";
    return "";
}

CodeGeneratorCore::ClassInfo buildClassInfo(const ClassDef& c) {
    CodeGeneratorCore::ClassInfo info;
    for (const ClassField& field : c.fields) {
        const bool first = info.fields.insert(field.name).second;
        const std::string zero = fieldZeroText(field.type);
        if (first && !zero.empty()) info.fieldZeros.emplace_back(field.name, zero);
    }
    for (const auto& method : c.methods) {
        if (!method) continue;
        CodeGeneratorCore::ClassMethodInfo m;
        m.returnType = method->returnType;
        m.params = method->params;
        m.isConstructor = method->isConstructor;
        auto earlier = info.methods.find(method->name);
        if (earlier != info.methods.end())
            m.overloaded =
                earlier->second.overloaded || earlier->second.params.size() != m.params.size();
        info.methods[method->name] = std::move(m);
    }
    return info;
}

} // namespace

// The object arrives by reference, so a method that changes a field changes the caller's
// object; method calls always have a named variable as receiver.
std::string CodeGenerator::classHelperHead(const ClassDef& c, const ClassMethod& m) {
    TextBuffer head;
    writeClassHelperHead(head, c, m);
    return head.str();
}

void CodeGenerator::writeClassHelperHead(TextBuffer& out, const ClassDef& c,
                                         const ClassMethod& m) {
    out << helperReturnType(m.returnType) << ' ' << c.name << "__" << m.name << "(Value& _this";
    for (const auto& param : m.params)
        out << ", " << helperParamType(param.first) << ' ' << param.second;
    out << ')';
}

void CodeGenerator::buildClassInfos(const AST& ast) {
    classInfos.clear();
    for (const auto& c : ast.classes)
        if (c) classInfos[c->name] = buildClassInfo(*c);
    classTableChanged();
}

void CodeGenerator::generateAllClasses(const AST& ast) {
    buildClassInfos(ast);
    writeClassHelpers(ast);
}

void CodeGenerator::writeClassHelpers(const AST& ast) {
    headerOut << "// ===== Class helpers generated =====\n";
    for (const auto& c : ast.classes) {
        if (!c) continue;
        const ClassInfo* known = findClass(c->name);
        // A class of an empty name has no helpers to call; its entry is looked up as before.
        const ClassInfo& info = known ? *known : classInfos[c->name];
        for (const auto& m : c->methods) {
            if (!m) continue;
            auto found = info.methods.find(m->name);
            // Only a later class of the same name that lacks this method gets here.
            if (found == info.methods.end()) throw std::out_of_range("map::at");
            writeClassHelperHead(headerOut, *c, *m);
            headerOut << " {\n";
            mainOut.clear();
            // The body is written through mainOut: the texts change places meanwhile, so that
            // it goes straight to the end of the header.
            {
                const SwappedTexts intoHeader(mainOut, headerOut);
                // Bare calls of sibling methods and returned values need the method's class
                // and return type.
                const BodyScope scope(*this, returnedValueType(m->returnType), c->name);
                generateClassMethodBody(c->name, info, found->second, m->body);
            }
            // A helper that returns a value must not run off its end (undefined behaviour).
            if (helperReturnType(m->returnType) != "void" && !endsWithReturn(m->body))
                headerOut << "return {};\n";
            headerOut << "}\n\n";
        }
    }
}

void CodeGenerator::generateClassMethodBody(const std::string& /*className*/, const ClassInfo& info,
                                            const ClassMethodInfo& method,
                                            const std::vector<std::unique_ptr<Stmt>>& body) {
    // Methods have few parameters: a set of their names only pays for a long list.
    std::set<std::string> manyParams;
    if (method.params.size() > 8)
        for (const auto& param : method.params)
            manyParams.insert(param.second);
    auto isParameter = [&method, &manyParams](const std::string& name) {
        if (!manyParams.empty()) return manyParams.count(name) > 0;
        for (const auto& param : method.params)
            if (param.second == name) return true;
        return false;
    };
    for (const std::string& field : info.fields)
        if (!isParameter(field))
            mainOut << "auto& " << field << " = _this[\"" << field << "\"];\n";
    if (method.isConstructor) {
        for (const auto& param : method.params)
            if (info.fields.count(param.second))
                mainOut << "_this[\"" << param.second << "\"] = " << param.second << ";\n";
    }
    enterMethodParameters(method);
    for (const auto& stmt : body)
        generateStmt(stmt.get());
}

} // namespace Kelvo6
