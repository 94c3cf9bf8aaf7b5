// Class helpers: every method of a class becomes a free function over Value that receives the
// object as its first parameter, _this.
#include "codegen/generator.hpp"

#include <stdexcept>
#include <vector>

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

} // namespace

// The object arrives by reference, so a method that changes a field changes the caller's
// object; method calls always have a named variable as receiver.
void CodeGenerator::writeClassHelperHead(TextBuffer& out, const ClassDef& c,
                                         const ClassMethod& m) const {
    out << helperReturnType(m.returnType) << ' ' << cppName(c.name) << "__" << cppName(m.name)
        << "(Value& _this";
    for (const auto& param : m.params)
        out << ", " << helperParamType(param.first) << ' ' << cppName(param.second);
    out << ')';
}

void CodeGenerator::buildClassInfos(const AST& ast) {
    classInfos.build(ast.classes);
}

void CodeGenerator::generateAllClasses(const AST& ast) {
    buildClassInfos(ast);
    writeClassHelpers(ast);
}

// Each class's record lists its fields in name order with their program-wide numbers; a
// class with first values gets a maker, C__make(), that new objects come from.
void CodeGenerator::writeClassRecords() {
    if (classInfos.empty()) return;
    for (const ClassInfo* cls : classInfos.inNameOrder()) {
        headerOut << "static const ClassRecord* const " << classRecordName(*cls->name)
                  << " = ClassRecord::define(\"" << *cls->name << "\", {";
        bool first = true;
        for (const std::string& field : cls->fields) {
            headerOut << (first ? "{\"" : ", {\"") << field << "\", "
                      << classInfos.fieldNumber(field) << '}';
            first = false;
        }
        headerOut << "});\n";
        if (!cls->firstValues.empty()) headerOut << "Value " << *cls->name << "__make();\n";
    }
    headerOut << "\n";
}

void CodeGenerator::writeClassHelpers(const AST& ast) {
    headerOut << "// ===== Class helpers generated =====\n";
    // A class missing from the table (the tree changed since it was built) has no methods.
    static const ClassInfo noClass;
    struct Helper {
        const ClassDef* c;
        const ClassMethod* m;
        const ClassInfo* info;
    };
    std::vector<Helper> helpers;
    for (const auto& c : ast.classes) {
        if (!c) continue;
        const ClassInfo* known = classInfos.lookUp(c->name);
        for (const auto& m : c->methods)
            if (m) helpers.push_back({c.get(), m.get(), known ? known : &noClass});
    }
    std::vector<const ClassInfo*> makers;
    if (!classInfos.empty())
        for (const ClassInfo* cls : classInfos.inNameOrder())
            if (!cls->firstValues.empty()) makers.push_back(cls);
    if (helpers.empty() && makers.empty()) return;
    // The bodies are written through mainOut, emptied first: the texts change places
    // meanwhile, so that the helpers go straight to the end of the header.
    mainOut.clear();
    const SwappedTexts intoHeader(mainOut, headerOut);
    for (const ClassInfo* cls : makers)
        writeClassMaker(*cls);
    // The entries a method body leaves in nameTypes stay for the methods after it.
    for (const Helper& helper : helpers) {
        const ClassMethod& m = *helper.m;
        auto found = helper.info->methods.find(m.name);
        // Only a later class of the same name that lacks this method gets here.
        if (found == helper.info->methods.end()) throw std::out_of_range("map::at");
        TextBuffer& out = mainOut;
        writeClassHelperHead(out, *helper.c, m);
        out << " {\n";
        out << "kelvo_call_record kelvo_record(\"";
        writeEscaped(out, m.isConstructor ? helper.c->name : helper.c->name + "." + m.name);
        out << "\");\n";
        {
            // Bare calls of sibling methods and returned values need the method's class and
            // return type.
            const BodyScope scope(*this, returnedValueType(m.returnType), helper.c->name);
            generateClassMethodBody(helper.c->name, *helper.info, found->second, m.body);
        }
        // A helper that returns a value must not run off its end (undefined behaviour).
        if (helperReturnType(m.returnType) != "void" && !endsWithReturn(m.body))
            out << "return {};\n";
        out << "}\n\n";
    }
}

void CodeGenerator::generateClassMethodBody(const std::string& /*className*/, const ClassInfo& info,
                                            const ClassMethodInfo& method,
                                            const std::vector<std::unique_ptr<Stmt>>& body) {
    // Methods have few parameters: a set of their names only pays for a long list.
    NameSet manyParams;
    if (method.params.size() > 8)
        for (const auto& param : method.params)
            manyParams.insert(param.second);
    auto isParameter = [&method, &manyParams](std::string_view name) {
        if (!manyParams.empty()) return manyParams.contains(name);
        for (const auto& param : method.params)
            if (param.second == name) return true;
        return false;
    };
    const std::string record = classRecordName(info.name ? *info.name : std::string());
    int slot = 0;
    for (const std::string_view field : info.fields) {
        if (!isParameter(field))
            mainOut << "auto& " << cppName(field) << " = _this.slotIn(" << record << ", " << slot
                    << ", \"" << field << "\");\n";
        ++slot;
    }
    if (method.isConstructor) {
        for (const auto& param : method.params) {
            const int at = info.fields.indexOf(param.second);
            if (at >= 0)
                mainOut << "_this.slotIn(" << record << ", " << at << ", \"" << param.second
                        << "\") = " << cppName(param.second) << ";\n";
        }
    }
    enterMethodParameters(method);
    const CaptureScope captures(*this, body);
    std::vector<std::pair<std::string, std::string>> params;
    for (const auto& param : method.params)
        params.emplace_back(param.second, param.first == "String" ? "string" : param.first);
    const bool boxedParams = writeParameterBoxes(params);
    for (const auto& stmt : body)
        generateStmt(stmt.get());
    if (boxedParams) {
        if (!endsWithReturn(body) && helperReturnType(std::string(method.returnType)) != "void")
            addLine("return {};");
        addLine("}");
    }
}

} // namespace Kelvo6
