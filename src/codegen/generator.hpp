// The generator of the whole program: drives the expression and statement translation of
// CodeGeneratorCore over the tree and writes both generated files (import.hpp and main.cpp).
#pragma once

#include "ast/ast.hpp"
#include "codegen/translate/core.hpp"
#include "codegen/names/body_scan.hpp"
#include "codegen/window/program_identity.hpp"
#include "library/replacement_table.hpp"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

namespace Kelvo6 {

class CodeGenerator : public CodeGeneratorCore {
public:
    CodeGenerator(const ReplacementTable& table, TextBuffer& mainOut,
                  TextBuffer& headerOut, int& indent);
    ~CodeGenerator() override = default;

    // Writes the complete text of both files into the two streams (previous contents dropped).
    void generate(const AST& ast, const std::string& mainPath, const std::string& importPath,
                  bool debugMode, bool anyLibraryLoaded);

    // Shared helpers of the window, control and event generation.
    void addDebugLine(const std::string& line);
    int getControlId(const std::string& name);
    // The identifier getControlId has given `name` so far, 0 for none; it changes nothing.
    int givenControlId(std::string_view name) const;
    // getControlId for a name of the tree, which outlives the generator: the identifiers keep a
    // view of it rather than a copy.
    int getControlIdOfTreeName(const std::string& name);
    static std::string colorToRGB(const std::string& text);
    bool hasCustomColors(const Kelvo* kelvo) const;
    void emitCreateWindow(const std::string& name, std::string_view className,
                          std::string_view text, unsigned long style, int x, int y, int width,
                          int height, int id);

    // The window program (main.cpp after its start lines).
    void generateKelvo(const Kelvo* kelvo, const Script* script);
    void generateComponent(const Component* component);
    void generateEventDispatcher(const Kelvo* kelvo, const Script* script);

    // Class helpers, script functions and library functions (import.hpp).
    void generateAllClasses(const AST& ast);
    // Fills classInfos from the tree's classes (generateAllClasses starts with it).
    void buildClassInfos(const AST& ast);
    // generateAllClasses after buildClassInfos: writes the helpers of the classes known.
    void writeClassHelpers(const AST& ast);
    // The runtime record of each class (and the maker's head of a class with first values).
    void writeClassRecords();

    void generateClassMethodBody(const std::string& className, const ClassInfo& info,
                                 const ClassMethodInfo& method,
                                 const std::vector<std::unique_ptr<Stmt>>& body);
    void generateScript(const Script* script);
    // One script function of generateScript.
    void writeScriptFunction(const FuncDef& f);
    std::string generateFunctionCode(const FunctionEntry& entry) const;

    // Text colour and background colour of one component; empty when not set.
    struct ColorSettings {
        std::string text;
        std::string background;
        const Property* textProperty = nullptr; // where each was written
        const Property* backgroundProperty = nullptr;
        bool any() const { return !text.empty() || !background.empty(); }
    };
    static ColorSettings readColorSettings(const Component& component);
    // readColorSettings(component).any(), without making the texts.
    static bool hasColorSettings(const Component& component);
    // Colours of the component's own, or of a child of a group, panel or canvas.
    static bool hasColoursWithin(const Component& component);

    // Adds to `called` every library function reached from it through the replacement code of
    // library functions, until nothing new is found.
    void closeOverLibraryCalls(std::set<std::string>& called) const;
    static std::string prototypeLine(const FunctionEntry& entry);
    // Whether the last statement of a body is a return statement.
    static bool endsWithReturn(const std::vector<std::unique_ptr<Stmt>>& body);
    // The head of a script function or of a class method helper, without " {" or ";".
    std::string scriptFunctionHead(const FuncDef& f) const;
    void writeScriptFunctionHead(TextBuffer& out, const FuncDef& f) const;
    void writeClassHelperHead(TextBuffer& out, const ClassDef& c, const ClassMethod& m) const;
    // The colour text of the colour handler for a colour setting of `component`: an
    // RGB(...) text; raises an error for a colour that has none.
    static std::string colourCaseText(const std::string& component, const std::string& colour,
                                      const Property* writtenAt = nullptr);
    // The window controls that a script function names (and does not declare itself), in
    // declaration order; empty without a window.
    std::vector<const Component*> controlsUsedBy(const FuncDef& f) const;
    // The components of the window whose names are in `named`, in declaration order: looked up
    // by name when the body names fewer names than the window has components, so that many
    // handlers or functions in a window of many controls cost no more than their own names.
    std::vector<const Component*> componentsNamedIn(const NameSet& named) const;
    // Enters the timers and the window that a script function names into componentTypes.
    void enterWindowNames(const FuncDef& f);

    // The components of the window that a body names, in declaration order, and whether it
    // names the window. For a script function's body (`f` given) the names the function
    // declares or takes as parameters do not count. Valid until the next call.
    struct NamedComponents {
        const Component* const* first = nullptr;
        std::size_t count = 0;
        bool window = false;
        const Component* const* begin() const { return first; }
        const Component* const* end() const { return first + count; }
    };
    NamedComponents namedComponentsOf(const StmtList& body, const FuncDef* f) const;
    // Whether namedComponentsOf only reads what the program walk found.
    bool namedComponentsWalked() const;

    // The message that runs a handler.
    enum class HandlerKind { Command, Timer, Paint, Mouse, WindowLoad, WindowClose, WindowResize };
    // One handler of the window: a script handler or a component's event.
    struct HandlerRef {
        std::string target;
        std::string event;
        const StmtList* body;
        HandlerKind kind;
    };
    // Every handler: the script's first, in order, then the components' events. While
    // generate runs, the list is made once; otherwise on every call.
    const std::vector<HandlerRef>& windowHandlers(const Kelvo* kelvo, const Script* script);
    static HandlerKind handlerKind(const Kelvo* kelvo, const HandlerRef& handler);
    bool hasHandlerOfKind(const Kelvo* kelvo, const Script* script, HandlerKind kind);
    // Writes a handler body at the current indentation: the handle values of the controls it
    // names and its statements, inside a try whose catch reports the error as `label`.
    // With a `result`, the body runs as a lambda returning a Value whose answer is stored
    // there (false when the body fails).
    void writeHandlerBody(const Kelvo* kelvo, const std::string& label, const StmtList& body,
                          const std::string& result = std::string());
    // Every handler of one kind, one after another, at the current indentation.
    void writeHandlersOfKind(const Kelvo* kelvo, const Script* script, HandlerKind kind,
                             const std::string& result = std::string());
    std::map<int, std::vector<HandlerRef>> handlersById(const Kelvo* kelvo, const Script* script,
                                                        HandlerKind kind);
    void writeHandlerSwitch(const Kelvo* kelvo, const std::map<int, std::vector<HandlerRef>>& byId,
                            const std::string& caseHead);
    void writeTimerDispatch(const Kelvo* kelvo, const Script* script);
    void writeWindowEvents(const Kelvo* kelvo, const Script* script);
    void writeCanvasPaint(const Kelvo* kelvo, const Script* script);
    void writeCanvasMouse(const Kelvo* kelvo, const Script* script);
    // A command handler with its control's identifier.
    struct CommandHandler {
        int id;
        const HandlerRef* handler;
    };
    // The command handlers in identifier order (those of one identifier in handler order),
    // giving identifiers to targets that have none yet.
    std::vector<CommandHandler> commandHandlers(const Kelvo* kelvo, const Script* script);
    // The cases of the WM_COMMAND switch for the handlers [first, last).
    void writeCommandCases(const Kelvo* kelvo, const CommandHandler* first,
                           const CommandHandler* last);
    // A window of many components or command handlers in parts (window/parts.cpp).
    // writeControlParts writes the creation functions of the components and returns how many
    // (0 when they fit in one: CreateControls then creates them itself); CreateControls calls
    // them through writeControlPartCalls. writeCommandParts writes the functions of the
    // command handlers and returns the last identifier of each (none when they fit in one
    // switch); writeCommandPartTable is WM_COMMAND's table of them.
    std::size_t writeControlParts(const Kelvo& kelvo);
    void writeControlPartCalls(std::size_t parts);
    std::vector<int> writeCommandParts(const Kelvo* kelvo, const Script* script);
    void writeCommandPartTable(const std::vector<int>& lastIds);

    const ReplacementTable& table;
    int nextControlId = 1000;
    // The identifier of each control name asked for, by the name's position in `names`,
    // which points into `texts` (or, for getControlIdOfTreeName, into the tree of the run).
    struct ControlIds {
        NameSet names;
        std::deque<std::string> texts;
        std::vector<int> ids;
        void clear() {
            names.clear();
            texts.clear();
            ids.clear();
        }
    } controlIds;
    bool debugMode = false;
    ClassTable classInfos;
    NameTypes componentTypes;
    // Return type words of the library functions of the table, by name.
    std::map<std::string, std::string> libraryFunctionTypes;
    // The window of the current run (null without one), for the script functions that use
    // its controls.
    const Kelvo* window = nullptr;
    // The names that a body uses and declares (the SUMMARY_NAMES parts of its summary, see
    // names/body_scan.hpp), valid until the next call: each call walks the body again, which
    // costs less than keeping the names of every body of a large program.
    const BodySummary& summaryOf(const StmtList& body) const;
    // (control name, event word) of the script's handlers of the window; filled by
    // generateKelvo before the controls are created, so that a control gets the style bits its
    // events need. A component's own events are asked of the component (see handles).
    NamePairSet handledEvents;
    // Whether a component of the window has a handler for `event`, its own or the script's.
    // Component names are unique (checkComponentNames), so the name stands for the component.
    bool handles(const Component& component, std::string_view event) const;
    // The include lines that the last generated header starts with, in their order.
    std::vector<std::string> headerIncludes;
    // Whether the last generated program is a console program: it has no window and its
    // script defines main(), which its entry point runs.
    bool consoleProgram = false;
    // The icon and version texts of the last generated window program (none without a window).
    ProgramIdentity identity;
    // The entry point of a console program (main.cpp after its start lines).
    void generateConsoleEntry(const FuncDef& entry);

private:
    // The creation text of the window's components (CreateControls).
    void writeComponents(const Kelvo& kelvo);

    // Whether generate is running: the tree stays as it is, so what is learnt of it is kept.
    bool inGenerate = false;
    mutable BodyScanner scanner{&CodeGeneratorCore::isControlType};
    mutable BodySummary scratchSummary;
    // Position of each component of `window` by name (the first of a name), while generate
    // runs; made by checkComponentNames or on first use.
    mutable NameSet componentNames;
    mutable std::vector<std::size_t> componentPositions;
    // The identifiers of the window's components, by position in componentNames (0: none given
    // yet). A component's name has its identifier here and nowhere else, so that a large window
    // needs no second table of all its names.
    mutable std::vector<int> componentIds;
    // Where the identifier of `name` lives when it names a component of the window and
    // componentNames is that window's; otherwise null.
    int* componentIdSlot(std::string_view name);
    const int* componentIdSlot(std::string_view name) const;
    mutable bool positionsKnown = false;
    mutable const Kelvo* positionsOf = nullptr;
    // componentNames for `kelvo` (kept while generate runs; made again otherwise).
    const NameSet& componentIndex(const Kelvo& kelvo) const;
    // The handler list of windowHandlers and the kinds it holds, for (handlersOf, scriptOf).
    std::vector<HandlerRef> handlerList;
    unsigned handlerKinds = 0;
    bool handlersKnown = false;
    const Kelvo* handlersOf = nullptr;
    const Script* scriptOf = nullptr;


    mutable BodySummary programScan;
    mutable bool programKnown = false;
    // What namedComponentsOf answers for the bodies of script functions and handlers, found
    // by the walk of programSummary when the program has a window (bodies that name no
    // component and not the window have no entry): a range of namedPool each.
    struct NamedRange {
        std::uint32_t first;
        std::uint32_t count;
        bool window;
    };
    mutable std::unordered_map<const StmtList*, NamedRange> namedRanges;
    mutable std::vector<const Component*> namedPool;
    mutable const Kelvo* namedOf = nullptr;
    mutable std::vector<const Component*> namedScratch;
    // What the walk of programSummary finds in a run of bodies.
    struct WalkFindings;
    // Adds the entry of namedRanges of `body`, whose names are in `names`.
    void rememberNamedComponents(const StmtList& body, const FuncDef* f,
                                 const BodySummary& names) const;
    // The components of `names` that namedComponentsOf answers, added to `into`; whether
    // the window counts.
    bool collectNamedComponents(const FuncDef* f, const BodySummary& names,
                                std::vector<const Component*>& into) const;
    // The calls and member uses of every body of the program and of the initialisers of the
    // globals together, gathered in one walk (once while generate runs).
    const BodySummary& programSummary(const AST& ast) const;
    // Drops what was learnt of the tree of the last run.
    void forgetTree();

    void checkComponentNames(const Kelvo& kelvo) const;
    // What the window code asks of every component of the window, some of it several times:
    // found for all of them in one pass when generateKelvo starts, so that each question is a
    // look at one byte per component.
    enum ComponentFact : std::uint8_t {
        FACT_HANDLE = 1,         // declared as a window handle: neither a menu nor a timer
        FACT_COLOURS = 2,        // colours of its own (hasColorSettings)
        FACT_COLOURS_WITHIN = 4, // hasColoursWithin
        FACT_STATIC = 8,         // a text, checkbox, radio or group
        FACT_EDIT_COLOURS = 16,  // an entry, textarea, listbox or combobox with colours
        FACT_COMBO = 32,         // a combobox
        FACT_SLIDER = 64,
        FACT_TAB = 128,
    };
    // By position in the window's components; 0 for an empty place.
    std::vector<std::uint8_t> componentFacts;
    void findComponentFacts(const Kelvo& kelvo);
    bool anyComponentHas(std::uint8_t fact) const;
    MemberUse memberUse(const AST& ast) const;
    void writePrototypes(const AST& ast);
    void writeColourHandler(const Kelvo& kelvo);
    void writeWindowBackground(const Kelvo& kelvo);
    void writeForwardedEvents(const Kelvo& kelvo);
    void collectProgramCalls(const AST& ast, std::set<std::string>& called);
    void writeLibraryFunctions(std::set<std::string>& called);
    void writeGlobals(const AST& ast);
    void writeScriptToHeader(const Script* script);
};

} // namespace Kelvo6
