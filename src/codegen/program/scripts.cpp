// Definitions of script functions (translated from the tree) and of library functions (copied
// from the replacement table).
#include "codegen/generator.hpp"
#include "codegen/names/body_scan.hpp"
#include "codegen/names/reserved_names.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

std::string_view scriptType(std::string_view declared) {
    if (declared == "void") return "void";
    if (declared == "bool") return "bool";
    if (declared == "int") return "long long";
    if (declared == "double") return "double";
    if (declared == "string") return "std::string";
    return "Value";
}

std::string libraryType(const std::string& declared) {
    return declared == "value" ? "Value" : declared;
}

// The parameters of a library function; an entry has one type per parameter name, a missing
// type is taken as "value".
std::string libraryParams(const FunctionEntry& entry) {
    std::string text;
    for (size_t i = 0; i < entry.paramNames.size(); ++i) {
        if (i) text += ", ";
        const std::string& type = i < entry.paramTypes.size() ? entry.paramTypes[i] : "value";
        const std::string& name = entry.paramNames[i];
        // A value parameter is read in place; one marked & is the caller's variable itself.
        if (type == "value" && (name.empty() || name[0] != '&'))
            text += "const Value&";
        else
            text += libraryType(type);
        text += " " + name;
    }
    return text;
}

} // namespace

bool CodeGenerator::endsWithReturn(const std::vector<std::unique_ptr<Stmt>>& body) {
    return !body.empty() && nodeAs<ReturnStmt>(body.back().get()) != nullptr;
}

std::string CodeGenerator::scriptFunctionHead(const FuncDef& f) const {
    TextBuffer head;
    writeScriptFunctionHead(head, f);
    return head.str();
}

void CodeGenerator::writeScriptFunctionHead(TextBuffer& out, const FuncDef& f) const {
    out << scriptType(f.returnType) << ' ' << functionCppName(f.name) << '(';
    for (size_t i = 0; i < f.params.size(); ++i) {
        if (i) out << ", ";
        out << scriptType(f.params[i].second) << ' ' << cppName(f.params[i].first);
    }
    out << ')';
}

const NameSet& CodeGenerator::componentIndex(const Kelvo& kelvo) const {
    if (inGenerate && positionsKnown && positionsOf == &kelvo) return componentNames;
    componentNames.clear();
    componentPositions.clear();
    const auto& components = kelvo.components;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i] && componentNames.insert(components[i]->name))
            componentPositions.push_back(i);
    positionsKnown = true;
    positionsOf = &kelvo;
    return componentNames;
}

std::vector<const Component*> CodeGenerator::componentsNamedIn(const NameSet& named) const {
    std::vector<const Component*> found;
    if (!window || named.empty()) return found;
    const auto& components = window->components;
    if (named.size() >= components.size() || !inGenerate) {
        for (const auto& component : components)
            if (component && named.contains(component->name)) found.push_back(component.get());
        return found;
    }
    componentIndex(*window);
    std::vector<std::size_t> positions;
    for (const std::string_view name : named.names()) {
        const std::size_t at = componentNames.find(name);
        if (at != NameSet::npos) positions.push_back(componentPositions[at]);
    }
    std::sort(positions.begin(), positions.end());
    for (const std::size_t i : positions)
        found.push_back(components[i].get());
    return found;
}

namespace {

// Whether `f` declares `name` itself or takes it as a parameter: then it hides the control.
bool ownName(const FuncDef& f, const BodySummary& summary, const std::string& name) {
    if (summary.declared.contains(name)) return true;
    for (const auto& param : f.params)
        if (param.first == name) return true;
    return false;
}

} // namespace

bool CodeGenerator::collectNamedComponents(const FuncDef* f, const BodySummary& names,
                                           std::vector<const Component*>& into) const {
    if (!window || names.identifiers.empty()) return false;
    // A global variable of a component's name hides the component as a local does.
    for (const Component* component : componentsNamedIn(names.identifiers))
        if ((!f || !ownName(*f, names, component->name)) &&
            !globalVariables.contains(component->name))
            into.push_back(component);
    return names.identifiers.contains(window->name) && (!f || !ownName(*f, names, window->name)) &&
           !globalVariables.contains(window->name);
}

void CodeGenerator::rememberNamedComponents(const StmtList& body, const FuncDef* f,
                                            const BodySummary& names) const {
    const std::size_t first = namedPool.size();
    const bool namesWindow = collectNamedComponents(f, names, namedPool);
    if (namedPool.size() == first && !namesWindow) return;
    namedRanges[&body] = {static_cast<std::uint32_t>(first),
                          static_cast<std::uint32_t>(namedPool.size() - first), namesWindow};
}

CodeGenerator::NamedComponents CodeGenerator::namedComponentsOf(const StmtList& body,
                                                                const FuncDef* f) const {
    NamedComponents named;
    if (!window) return named;
    if (namedComponentsWalked()) {
        const auto found = namedRanges.find(&body);
        if (found == namedRanges.end()) return named;
        named.first = namedPool.data() + found->second.first;
        named.count = found->second.count;
        named.window = found->second.window;
        return named;
    }
    namedScratch.clear();
    named.window = collectNamedComponents(f, summaryOf(body), namedScratch);
    named.first = namedScratch.data();
    named.count = namedScratch.size();
    return named;
}

bool CodeGenerator::namedComponentsWalked() const {
    if (!window) return true;
    // While generate runs, the program walk has seen every such body of the window.
    return inGenerate && programKnown && namedOf == window;
}

std::vector<const Component*> CodeGenerator::controlsUsedBy(const FuncDef& f) const {
    std::vector<const Component*> used;
    for (const Component* component : namedComponentsOf(f.body, &f))
        if (component->type != "menu" && component->type != "timer") used.push_back(component);
    return used;
}

// The window and its timers have no handle value: a function that names them only learns
// what they are, so that their members become helper calls.
void CodeGenerator::enterWindowNames(const FuncDef& f) {
    const NamedComponents named = namedComponentsOf(f.body, &f);
    for (const Component* component : named)
        if (component->type == "timer") componentTypes[component->name] = "timer";
    if (named.window && !componentTypes.count(window->name)) componentTypes[window->name] = "window";
}

void CodeGenerator::generateScript(const Script* script) {
    if (!script) return;
    for (const auto& function : script->functions)
        if (function) writeScriptFunction(*function);
}

void CodeGenerator::writeScriptFunction(const FuncDef& f) {
    writeScriptFunctionHead(lineStart(), f);
    mainOut << " {\n";
    ++indent;
    addLine("kelvo_call_record kelvo_record(\"" + escapeString(f.name) + "\");");
    const BodyScope scope(*this, scriptType(f.returnType));
    componentTypes.clear();
    for (const auto& param : f.params)
        componentTypes[param.first] = param.second.empty() ? "value" : param.second;
    // A function that names controls of the window sees them the way handlers do.
    for (const Component* control : controlsUsedBy(f)) {
        componentTypes[control->name] = control->type;
        addLine("Value " + cppName(control->name) + " = Value::makeHandle((void*)h_" +
                control->name + ");");
    }
    enterWindowNames(f);
    const CaptureScope captures(*this, f.body);
    const bool boxedParams = writeParameterBoxes(f.params);
    for (const auto& stmt : f.body)
        generateStmt(stmt.get());
    // Running off the end of a function that returns a value is undefined behaviour in
    // C++ (in practice a crash), so a body that does not end in a return gets one.
    if (scriptType(f.returnType) != "void" && !endsWithReturn(f.body)) addLine("return {};");
    if (boxedParams) {
        addLine("}");
        if (scriptType(f.returnType) != "void") addLine("return {};");
    }
    --indent;
    addLine("}");
    addLine("");
}

std::string CodeGenerator::prototypeLine(const FunctionEntry& entry) {
    return libraryType(entry.returnType) + " " + entry.name + "(" + libraryParams(entry) + ");\n";
}

std::string CodeGenerator::generateFunctionCode(const FunctionEntry& entry) const {
    std::string text =
        libraryType(entry.returnType) + " " + entry.name + "(" + libraryParams(entry) + ") {\n";
    // Split the way a line-reading stream does: a final line feed ends the last line.
    size_t start = 0;
    const std::string& code = entry.code;
    while (start < code.size()) {
        size_t end = code.find('\n', start);
        if (end == std::string::npos) end = code.size();
        text += "    ";
        text.append(code, start, end - start);
        text += "\n";
        start = end + 1;
    }
    text += "}\n\n";
    return text;
}

} // namespace Kelvo6
