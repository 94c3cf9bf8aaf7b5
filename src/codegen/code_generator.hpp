// The generator of the whole program: drives the expression and statement translation of
// CodeGeneratorCore over the tree and writes both generated files (import.hpp and main.cpp).
#pragma once

#include "ast/ast.hpp"
#include "codegen/code_generator_core.hpp"
#include "library/replacement_table.hpp"

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Kelvo6 {

class CodeGenerator : public CodeGeneratorCore {
public:
    CodeGenerator(const ReplacementTable& table, std::stringstream& mainOut,
                  std::stringstream& headerOut, int& indent);
    ~CodeGenerator() override = default;

    // Writes the complete text of both files into the two streams (previous contents dropped).
    void generate(const AST& ast, const std::string& mainPath, const std::string& importPath,
                  bool debugMode, bool anyLibraryLoaded);

    // Shared helpers of the window, control and event generation.
    void addDebugLine(const std::string& line);
    int getControlId(const std::string& name);
    static std::string colorToRGB(const std::string& text);
    bool hasCustomColors(const Kelvo* kelvo) const;
    void emitCreateWindow(const std::string& name, const std::string& className,
                          const std::string& text, unsigned long style, int x, int y, int width,
                          int height, int id);

    // The window program (main.cpp after its start lines).
    void generateKelvo(const Kelvo* kelvo, const Script* script);
    void generateComponent(const Component* component);
    void generateEventDispatcher(const Kelvo* kelvo, const Script* script);

    // Class helpers, script functions and library functions (import.hpp).
    void generateAllClasses(const AST& ast);
    void generateClassMethodBody(const std::string& className, const ClassInfo& info,
                                 const ClassMethodInfo& method,
                                 const std::vector<std::unique_ptr<Stmt>>& body);
    void generateScript(const Script* script);
    std::string generateFunctionCode(const FunctionEntry& entry) const;

    // Text colour and background colour of one component; empty when not set.
    struct ColorSettings {
        std::string text;
        std::string background;
        bool any() const { return !text.empty() || !background.empty(); }
    };
    static ColorSettings readColorSettings(const Component& component);

    // Adds to `called` every library function reached from it through the replacement code of
    // library functions, until nothing new is found.
    void closeOverLibraryCalls(std::set<std::string>& called) const;
    static std::string prototypeLine(const FunctionEntry& entry);
    // Whether the last statement of a body is a return statement.
    static bool endsWithReturn(const std::vector<std::unique_ptr<Stmt>>& body);

    // One handler waiting for the WM_COMMAND dispatcher.
    struct DispatchItem {
        int id;
        std::string event;
        const std::vector<std::unique_ptr<Stmt>>* body;
    };

    const ReplacementTable& table;
    int nextControlId = 1000;
    std::map<std::string, int> controlIds;
    bool debugMode = false;
    std::map<std::string, ClassInfo> classInfos;
    std::map<std::string, std::string> componentTypes;
    std::set<std::string> userFunctions;

private:
    void collectProgramCalls(const AST& ast, std::set<std::string>& called);
    void writeLibraryFunctions(std::set<std::string>& called);
    void writeGlobals(const AST& ast);
    void writeScriptToHeader(const Script* script);
};

} // namespace Kelvo6
