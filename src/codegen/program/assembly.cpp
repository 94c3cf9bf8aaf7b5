// generate: the order of the pieces of import.hpp and main.cpp, and the selection of the
// library functions whose code the header carries.
#include "codegen/generator.hpp"
#include "lexer/source_diagnostic.hpp"
#include "codegen/names/body_scan.hpp"
#include "codegen/runtime/prelude.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace Kelvo6 {

// Defined by the source that the build generates from codegen/runtime/control_properties.hpp.
extern const char runtimeText_control_properties[];
extern const std::size_t runtimeText_control_properties_size;
extern const char runtimeText_handler_errors[];
extern const std::size_t runtimeText_handler_errors_size;
extern const char runtimeText_control_members[];
extern const std::size_t runtimeText_control_members_size;
extern const char runtimeText_canvas_drawing[];
extern const std::size_t runtimeText_canvas_drawing_size;
extern const char runtimeText_window_members[];
extern const std::size_t runtimeText_window_members_size;
extern const char runtimeText_console_entry[];
extern const std::size_t runtimeText_console_entry_size;
extern const char runtimeText_console_input[];
extern const std::size_t runtimeText_console_input_size;

namespace {

const std::string& controlPropertiesText() {
    static const std::string text(runtimeText_control_properties,
                                  runtimeText_control_properties_size);
    return text;
}

// The runtime pieces of window programs that only some programs carry.
const std::string& runtimeText(const std::string& name) {
    static const std::map<std::string, std::string> texts = {
        {"control_members",
         std::string(runtimeText_control_members, runtimeText_control_members_size)},
        {"window_members", std::string(runtimeText_window_members, runtimeText_window_members_size)},
        {"canvas_drawing", std::string(runtimeText_canvas_drawing, runtimeText_canvas_drawing_size)},
        {"handler_errors", std::string(runtimeText_handler_errors, runtimeText_handler_errors_size)},
        {"console_entry", std::string(runtimeText_console_entry, runtimeText_console_entry_size)},
        {"console_input", std::string(runtimeText_console_input, runtimeText_console_input_size)},
    };
    return texts.at(name);
}

void clearStream(TextBuffer& out) {
    out.clear();
}

bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Whether the occurrence of a name that ends at q is followed by its opening parenthesis:
// the byte at q is a blank or "(", and only blanks come before a "(" below q + 64.
bool opensCallAt(const std::string& code, size_t q) {
    if (q >= code.size()) return false;
    if (!isBlank(code[q]) && code[q] != '(') return false;
    const size_t limit = std::min(code.size(), q + 64);
    for (size_t i = q; i < limit; ++i) {
        if (code[i] == '(') return true;
        if (!isBlank(code[i])) return false;
    }
    return false;
}

// The literal search for a call of `name` in `code`: each occurrence in turn, not preceded by
// a word byte and followed by its opening parenthesis.
bool codeCalls(const std::string& code, const std::string& name) {
    size_t from = 0;
    while (from <= code.size()) {
        const size_t p = code.find(name, from);
        if (p == std::string::npos) return false;
        const size_t q = p + name.size();
        const bool startsWord = p == 0 || !isWordByte(code[p - 1]);
        if (startsWord && opensCallAt(code, q)) return true;
        // An empty name would be found again at q; step past it instead.
        from = q > p ? q : p + 1;
    }
    return false;
}

// Every maximal run of word bytes in `code` that is followed by its opening parenthesis. For a
// name made only of word bytes this is exactly the set of names that codeCalls accepts: an
// accepted occurrence is preceded and followed by a non-word byte.
std::vector<std::string_view> calledWords(const std::string& code) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < code.size()) {
        if (!isWordByte(code[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < code.size() && isWordByte(code[i]))
            ++i;
        if (opensCallAt(code, i)) words.emplace_back(code.data() + start, i - start);
    }
    return words;
}

// A global's declaration is written as "type name = " on one line and the initialiser after
// it. Initialisers translated to lambdas that capture by reference ("[&]", the form used
// inside functions) are not allowed outside a function: such an initialiser is wrapped in a
// lambda without captures, inside which the inner ones are local again.
void writeNamespaceScopeDeclaration(std::string_view text, TextBuffer& out) {
    const size_t head = text.find('\n');
    const std::string_view tail = ";\n";
    if (head == std::string_view::npos || text.find("[&]", head) == std::string_view::npos ||
        text.size() < head + 1 + tail.size() ||
        text.substr(text.size() - tail.size()) != tail) {
        out << text;
        return;
    }
    const std::string_view init = text.substr(head + 1, text.size() - tail.size() - head - 1);
    out << text.substr(0, head + 1) << "[]() { return " << init << "; }();\n";
}

// The function main of a program without a window: the entry of a console program.
const FuncDef* consoleEntryOf(const AST& ast) {
    if (ast.kelvo || !ast.script) return nullptr;
    for (const auto& f : ast.script->functions)
        if (f && f->name == "main") return f.get();
    return nullptr;
}

bool isWordName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!isWordByte(c)) return false;
    return true;
}

} // namespace

void CodeGenerator::closeOverLibraryCalls(std::set<std::string>& called) const {
    // The table names that are not plain words cannot be found by the word scan; they are few
    // (the library files give only word names) and are searched for literally.
    std::vector<const std::string*> otherNames;
    NameSet libraryNames;
    for (const auto& entry : table.entries()) {
        if (!isWordName(entry.first)) otherNames.push_back(&entry.first);
        if (!entry.second.empty()) libraryNames.insert(entry.first);
    }

    // Work through the called names once each; every name reached through library code is
    // added and examined in turn, which gives the same closed set as repeated passes. Each
    // library function's code is read once, however many names it calls.
    std::deque<std::string> pending(called.begin(), called.end());
    while (!pending.empty()) {
        const std::string caller = std::move(pending.front());
        pending.pop_front();
        for (const FunctionEntry* e : table.getAll(caller)) {
            if (!e) continue;
            for (const std::string_view word : calledWords(e->code)) {
                if (!libraryNames.contains(word)) continue;
                std::string name(word);
                if (!called.insert(name).second) continue;
                pending.push_back(std::move(name));
            }
            for (const std::string* name : otherNames) {
                if (called.count(*name) || !codeCalls(e->code, *name)) continue;
                called.insert(*name);
                pending.push_back(*name);
            }
        }
    }
}

void CodeGenerator::collectProgramCalls(const AST& ast, std::set<std::string>& called) {
    const BodySummary& program = programSummary(ast);
    // Only names of the library table and the names the prelude asks about change what the
    // set is used for; the program's own functions, most of a large program's calls, do not.
    NameSet libraryNames;
    for (const auto& entry : table.entries())
        libraryNames.insert(entry.first);
    for (const std::string_view name : program.calls.names())
        if (libraryNames.contains(name) || preludeAsksFor(name)) called.emplace(name);
    // x.f(args) may call the library function f(x, args).
    if (libraryReturnTypes)
        for (const std::string_view name : program.methodCalls.names()) {
            std::string method(name);
            if (libraryReturnTypes->count(method)) called.insert(std::move(method));
        }
}

void CodeGenerator::writeLibraryFunctions(std::set<std::string>& called) {
    for (auto it = called.begin(); it != called.end();)
        it = signatureOf(*it) ? called.erase(it) : std::next(it);
    closeOverLibraryCalls(called);
    for (const std::string& name : called)
        for (const FunctionEntry* e : table.getAll(name))
            if (e) headerOut << prototypeLine(*e);
    headerOut << "\n// ===== kslib function implementations =====\n";
    for (const std::string& name : called)
        for (const FunctionEntry* e : table.getAll(name))
            if (e) headerOut << generateFunctionCode(*e);
}

// Two components of one name would declare the same globals twice in main.cpp.
void CodeGenerator::checkComponentNames(const Kelvo& kelvo) const {
    // The names seen are those that componentsNamedIn looks components up by.
    NameSet& seen = componentNames;
    seen.clear();
    componentPositions.clear();
    positionsKnown = false;
    seen.reserve(kelvo.components.size());
    for (std::size_t i = 0; i < kelvo.components.size(); ++i) {
        const auto& component = kelvo.components[i];
        if (!component) continue;
        if (seen.insert(component->name)) {
            componentPositions.push_back(i);
            continue;
        }
        componentIds.clear();
        throw SourceError("two components of the window are named '" + component->name +
                              "'; each component needs its own name",
                          component->line, component->column,
                          "a second component named '" + component->name + "'");
    }
    positionsKnown = true;
    positionsOf = &kelvo;
    componentIds.assign(seen.size(), 0);
}

// The property helpers are written only for a program that assigns a control's text or
// reads or assigns its check state or position somewhere: in a handler, in a script function
// or in a method. A control is a window component or a name declared with a control type.
MemberUse CodeGenerator::memberUse(const AST& ast) const {
    MemberUse use;
    const BodySummary& program = programSummary(ast);
    // Only the names whose members the program touches are asked about: the owners of other
    // names (most components of a large window) are not entered.
    auto touched = [&program](std::string_view name) {
        return program.accessed.contains(name) || program.textAssigned.contains(name);
    };
    OwnerTable controls;
    auto set = [&controls, &touched](std::string_view name, std::string_view type) {
        if (touched(name)) controls.set(name, type);
    };
    if (ast.kelvo) {
        // Only the touched components are entered: most of a large window is not.
        for (const auto& component : ast.kelvo->components) {
            if (!component) continue;
            // Compared as a view: most types differ in length, which spares comparing text.
            const std::string_view type = component->type;
            if (type == "menu") continue;
            if (touched(component->name)) controls.set(component->name, type);
            if (type == "timer") use.window = true;
        }
    }
    auto addParams = [&set](const Script* script) {
        if (!script) return;
        for (const auto& f : script->functions)
            if (f)
                for (const auto& param : f->params)
                    if (CodeGeneratorCore::isControlType(param.second))
                        set(param.first, param.second);
    };
    addParams(ast.script.get());
    if (ast.kelvo) addParams(ast.kelvo->script.get());
    for (const auto& decl : program.controlDecls)
        set(decl.first, decl.second);
    for (const auto& global : ast.globals)
        if (global && CodeGeneratorCore::isControlType(global->typeName))
            set(global->name, global->typeName);
    if (ast.kelvo && !controls.contains(ast.kelvo->name)) set(ast.kelvo->name, "window");
    noteMemberUse(program, controls, use);
    return use;
}

// What one body adds to a member use is the same whichever body it is in, so the member uses
// of all bodies are gathered together (see program/walk.cpp).

// Prototypes of every script function and class method helper come before the globals and
// the class helpers, so that functions, methods and initialisers may call one another in
// any order. The control handles that script functions use are declared with them, first.
void CodeGenerator::writePrototypes(const AST& ast) {
    std::vector<const FuncDef*> functions;
    struct Method {
        const ClassDef* c;
        const ClassMethod* m;
    };
    std::vector<Method> methods;
    NameSet handles;
    const Script* windowScript = ast.kelvo ? ast.kelvo->script.get() : nullptr;
    for (const Script* script :
         std::initializer_list<const Script*>{ast.script.get(), windowScript}) {
        if (!script) continue;
        for (const auto& f : script->functions)
            if (f) functions.push_back(f.get());
    }
    if (window) {
        for (const FuncDef* f : functions)
            for (const Component* control : controlsUsedBy(*f))
                handles.insert(control->name);
    }
    for (const auto& c : ast.classes)
        if (c)
            for (const auto& m : c->methods)
                if (m) methods.push_back({c.get(), m.get()});
    if (functions.empty() && methods.empty()) return;
    if (ast.kelvo)
        for (const auto& component : ast.kelvo->components)
            if (component && handles.contains(component->name))
                headerOut << "extern HWND h_" << component->name << ";\n";
    {
        // The heads are written through mainOut, which trades places with the header meanwhile.
        const SwappedTexts intoHeader(mainOut, headerOut);
        TextBuffer& out = mainOut;
        for (const FuncDef* f : functions) {
            writeScriptFunctionHead(out, *f);
            out << ";\n";
        }
        for (const Method& method : methods) {
            writeClassHelperHead(out, *method.c, *method.m);
            out << ";\n";
        }
    }
    headerOut << "\n";
}

// Global variables are translated at indentation 0 into scratch text and then moved to the
// header, where script functions, class helpers and handlers all see them.
void CodeGenerator::writeGlobals(const AST& ast) {
    if (ast.globals.empty()) return;
    TextBuffer saved;
    saved.swap(mainOut);
    const int savedIndent = indent;
    indent = 0;
    int computed = 0;
    for (const auto& global : ast.globals) {
        // An initializer that computes stores its line first, for the error it may raise.
        const auto* declaration = nodeAs<VarDeclStmt>(global.get());
        if (declaration && declaration->init && declaration->line > 0 &&
            !nodeAs<LiteralExpr>(declaration->init.get())) {
            if (computed == 0)
                headerOut << "static const bool kelvo_globals_start = kelvo_initializing = true;\n";
            headerOut << "static const int kelvo_global_line_" << computed++
                      << " = kelvo_line = " << declaration->line << ";\n";
        }
        generateStmt(global.get());
        writeNamespaceScopeDeclaration(mainOut.view(), headerOut);
        clearStream(mainOut);
    }
    if (computed > 0)
        headerOut << "static const bool kelvo_globals_done = kelvo_initializing = false;\n";
    indent = savedIndent;
    mainOut.swap(saved);
}

// Script functions are written through addLine, which writes mainOut: the two texts change
// places meanwhile, so that the functions go straight to the end of the header and main.cpp
// keeps what it held before.
void CodeGenerator::writeScriptToHeader(const Script* script) {
    const SwappedTexts intoHeader(mainOut, headerOut);
    generateScript(script);
}

void CodeGenerator::forgetTree() {
    scratchSummary = BodySummary();
    programScan = BodySummary();
    programKnown = false;
    globalVariables.clear();
    namedRanges.clear();
    namedPool.clear();
    namedOf = nullptr;
    componentNames.clear();
    componentPositions.clear();
    positionsKnown = false;
    positionsOf = nullptr;
    handlerList.clear();
    handlerKinds = 0;
    handlersKnown = false;
    handlersOf = nullptr;
    scriptOf = nullptr;
}

void CodeGenerator::generate(const AST& ast, const std::string& /*mainPath*/,
                             const std::string& /*importPath*/, bool debug, bool anyLibraryLoaded) {
    // While the run lasts the tree stays as it is, so what is learnt of it is kept; the next
    // run starts afresh.
    struct Run {
        explicit Run(CodeGenerator& generator) : generator(generator) {
            generator.forgetTree();
            generator.inGenerate = true;
        }
        ~Run() { generator.inGenerate = false; }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        CodeGenerator& generator;
    } run(*this);
    clearStream(mainOut);
    clearStream(headerOut);
    controlIds.clear();
    componentIds.clear();
    classInfos.clear();
    componentTypes.clear();
    indent = 0;
    debugMode = debug;
    classTable = &classInfos;
    nameTypes = &componentTypes;

    const Script* windowScript = ast.kelvo ? ast.kelvo->script.get() : nullptr;
    // Every function of the program has a signature (registered below), which answers for it:
    // a second table of the same names would only be a second look-up on every call.
    functionNames = nullptr;
    libraryFunctionTypes.clear();
    for (const auto& entry : table.entries())
        if (!entry.second.empty()) libraryFunctionTypes[entry.first] = entry.second.front().returnType;
    libraryReturnTypes = &libraryFunctionTypes;
    libraryTable = &table;
    windowName = ast.kelvo ? ast.kelvo->name : std::string();
    registerScriptFunctions(ast);
    typeAliases = &ast.usings;
    window = ast.kelvo.get();
    if (window) checkComponentNames(*window);
    cppNames.clear();
    if (window) cppNames.enterWindow(*window);
    for (const auto& global : ast.globals)
        if (global) globalVariables.insert(global->name);
    identity = window ? readProgramIdentity(*window) : ProgramIdentity();
    alertTitle = window ? identity.title : std::string();
    programHasFunctionLiterals = !programSummary(ast).functionLiterals.empty();

    std::set<std::string> calledFunctions;
    collectProgramCalls(ast, calledFunctions);

    if (debugMode) headerOut << debugSupportText();

    headerIncludes.clear();
    collectNeededIncludes(calledFunctions, headerIncludes);
    const FuncDef* consoleEntry = consoleEntryOf(ast);
    consoleProgram = consoleEntry != nullptr;
    const bool readsLines = programSummary(ast).calls.contains("readLine") && readsStandardInput();
    if (consoleProgram || readsLines) {
        if (std::find(headerIncludes.begin(), headerIncludes.end(), "#include <iostream>") ==
            headerIncludes.end())
            headerIncludes.push_back("#include <iostream>");
    }
    headerOut << "// import.hpp - Generated by Kelvo6\n"
              << "#pragma once\n";
    for (const std::string& line : headerIncludes)
        headerOut << line << "\n";
    headerOut << "\n"
              << "using namespace std;\n\n";

    // Errors name the source file; one that leaves a global's initializer is shown in a box
    // titled like the window.
    headerOut << "static const char kelvo_source_file[] = \"";
    writeEscaped(headerOut, sourceName);
    headerOut << "\";\n";
    if (window) {
        headerOut << "static const char* const kelvo_window_title = \"";
        writeEscaped(headerOut, alertTitle.empty() ? std::string_view("Kelvo6") : std::string_view(alertTitle));
        headerOut << "\";\n";
    } else {
        headerOut << "static const char* const kelvo_window_title = nullptr;\n";
    }
    headerOut << callTraceText();
    generateValueDefinition();

    headerOut << utf8ToAcpText();
    headerOut << errorReportText();
    if (needsUtf8Conv(calledFunctions)) headerOut << utf8ToWideText();
    const MemberUse members = memberUse(ast);
    if (members.properties) headerOut << controlPropertiesText();
    if (window) headerOut << dpiScalingText() << windowFontText();
    if (members.members) headerOut << runtimeText("control_members");
    if (members.window) headerOut << runtimeText("window_members");
    const Script* handlerScript = windowScript ? windowScript : ast.script.get();
    drawingCalls = window && hasHandlerOfKind(window, handlerScript, HandlerKind::Paint);
    if (drawingCalls || (window && hasHandlerOfKind(window, handlerScript, HandlerKind::Mouse)))
        headerOut << runtimeText("canvas_drawing");
    if (window && !windowHandlers(window, handlerScript).empty())
        headerOut << runtimeText("handler_errors");
    headerOut << "\n";

    if (calledFunctions.count("print")) headerOut << streamOperatorText();
    if (readsLines) headerOut << runtimeText("console_input");
    if (consoleProgram) headerOut << runtimeText("console_entry");

    if (anyLibraryLoaded) writeLibraryFunctions(calledFunctions);

    writePrototypes(ast);
    // Global initialisers may construct objects: the class facts must be known before.
    buildClassInfos(ast);
    writeClassRecords();
    writeGlobals(ast);
    writeClassHelpers(ast);

    addLine("// main.cpp - Generated by Kelvo6");
    addLine("#include \"import.hpp\"");
    addLine("");
    addLine("HINSTANCE hInst;");
    addLine("");

    if (ast.script) writeScriptToHeader(ast.script.get());
    // Functions of the window's own script are called like the global ones, so their
    // definitions follow the global script's code.
    if (windowScript) writeScriptToHeader(windowScript);

    if (ast.kelvo) {
        generateKelvo(ast.kelvo.get(), windowScript ? windowScript : ast.script.get());
    } else if (consoleEntry) {
        generateConsoleEntry(*consoleEntry);
    } else {
        addLine("int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance,");
        addLine("    LPSTR lpCmdLine, int nCmdShow) { return 0; }");
    }
}

void CodeGenerator::generateConsoleEntry(const FuncDef& entry) {
    if (entry.params.size() > 1)
        throw std::runtime_error("main takes the command-line arguments or nothing: it has " +
                                 std::to_string(entry.params.size()) + " parameters");
    addLine("int main() {");
    addLine("    SetConsoleOutputCP(CP_UTF8);");
    addLine("    SetConsoleCP(CP_UTF8);");
    addLine("    hInst = GetModuleHandle(NULL);");
    addLine("    try {");
    const std::string call =
        entry.params.empty() ? "kelvo_main()" : "kelvo_main(kelvo_console_args())";
    if (std::string_view(entry.returnType) == "void") {
        addLine("        " + call + ";");
        addLine("        return 0;");
    } else {
        addLine("        return kelvo_exit_code(" + call + ");");
    }
    addLine("    } catch (...) {");
    addLine("        kelvo_uncaught_error();");
    addLine("        return 1;");
    addLine("    }");
    addLine("}");
}

} // namespace Kelvo6
