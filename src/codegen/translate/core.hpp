// CodeGeneratorCore: translates the expressions and statements of the syntax tree into C++
// text over the runtime Value of the generated program. CodeGenerator derives from it and adds
// everything that concerns the program as a whole; the core only views the tables it owns.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "codegen/names/class_table.hpp"
#include "codegen/names/cpp_names.hpp"
#include "support/name_set.hpp"
#include "codegen/names/name_types.hpp"
#include "codegen/names/signature_table.hpp"
#include "support/text_buffer.hpp"
#include "library/replacement_table.hpp"

namespace Kelvo6 {

class CodeGeneratorCore {
public:
    // Facts about the program's classes (see class_table.hpp).
    using ClassMethodInfo = Kelvo6::ClassMethodInfo;
    using ClassInfo = Kelvo6::ClassInfo;

    // All translation output goes to mainOut; only generateValueDefinition writes headerOut.
    TextBuffer& mainOut;
    TextBuffer& headerOut;
    // Indentation level shared with the driver and CodeGenerator; one level is four spaces.
    int& indent;

    // Views of tables owned elsewhere; null means "nothing attached" and every look-up
    // through a null view finds nothing.
    const ClassTable* classTable = nullptr;
    // Type words of the names the body being translated sees, by name.
    NameTypes* nameTypes = nullptr;
    // Names of functions beyond those of scriptSignatures (which are functions too); asked
    // on nearly every call, so hashed.
    const NameSet* functionNames = nullptr;
    const std::map<std::string, std::string>* typeAliases = nullptr;
    // Return type words of the loaded library functions, by name; null when none is attached.
    const std::map<std::string, std::string>* libraryReturnTypes = nullptr;
    // The loaded library functions themselves; null when none is attached.
    const ReplacementTable* libraryTable = nullptr;
    // The window's name (empty without a window): its members belong to the window program.
    std::string windowName;
    // The names of the program that the generated C++ writes with the renamed prefix.
    CppNames cppNames;
    // The C++ text of a name of the program (a variable, parameter, field, component, class
    // or method); inside a method, _this is the object the method runs on.
    CppName cppName(std::string_view name) const;
    // The C++ name of the function `name`: the program's own function under its C++ name (a
    // console program's main is kelvo_main, the entry point's being taken), anything else (a
    // library function) as it is.
    CppName functionCppName(const std::string& name) const;

    // Array variable of the broadcast assignment being translated; empty otherwise.
    std::string broadcastVar;
    // Next numbers for the names made by genDefer and genWhen.
    int deferCounter = 0;
    int whenCounter = 0;

    // The body being translated, set through BodyScope: the class of a method body (empty
    // elsewhere) and the C++ return type of the function (empty: returned values are written
    // unconverted).
    std::string currentClass;
    std::string currentReturnType;
    // Set by the event dispatcher for a handler body: the body runs inside WndProc, so a return
    // statement ends the message ("return 0;") whatever it returns. BodyScope clears it.
    bool inHandler = false;
    // Set for a program whose canvas draws: bare calls of the drawing names (not functions of
    // the program) draw on the canvas being painted.
    bool drawingCalls = false;
    // The title of alert's message box: the window's title; empty for "Kelvo6", the title of
    // a program without a window.
    std::string alertTitle;

    using FunctionSignature = Kelvo6::FunctionSignature;
    // The program's script functions, filled by registerScriptFunctions (whose names view the
    // tree); arguments of calls to them are converted to the parameters' C++ types.
    SignatureTable scriptSignatures;
    // The signature of the script function `name`; null for any other name.
    const FunctionSignature* signatureOf(const std::string& name) const;
    // Whether readLine() is the built-in reading of standard input: neither the program nor a
    // library loaded defines a function of that name.
    bool readsStandardInput() const;
    // C++ types (int, bool, double, std::string) of the typed variables declared so far; a
    // Value can only be stored in them through an accessor. Asked for nearly every identifier;
    // the names erased when a body closes stay in the table, so the next body that declares
    // them again enters them without growing it.
    NameTypes typedVariables;

    // Marks the translation of one function or method body: sets currentReturnType and
    // currentClass and starts a fresh set of typed variables on top of the ones declared so
    // far (the globals); the destructor puts everything back.
    class BodyScope {
    public:
        BodyScope(CodeGeneratorCore& core, std::string_view cppReturnType,
                  const std::string& className = std::string());
        ~BodyScope();
        BodyScope(const BodyScope&) = delete;
        BodyScope& operator=(const BodyScope&) = delete;

    private:
        CodeGeneratorCore& core;
        std::string savedClass;
        std::string savedReturnType;
        bool savedInHandler;
        // Where the changes of typedVariables made inside this scope start in typedUndo.
        std::size_t undoMark;
    };
    // Declares `name` a typed variable of cppType, or no longer typed; inside a BodyScope the
    // change is taken back when the scope closes.
    void setTypedVariable(const std::string& name, std::string_view cppType);
    void dropTypedVariable(const std::string& name);

    // Records the signatures of the functions of the global script and the window's script.
    void registerScriptFunctions(const AST& ast);
    // Enters the parameters of a class method as the variables of the body being translated:
    // a scalar-typed parameter takes a Value only through an accessor.
    void enterMethodParameters(const ClassMethodInfo& method);

    // Whether a type word names a window control (a component with a window handle).
    static bool isControlType(const std::string& type);
    // Whether `member` is a member of a control of the type word `type`, or of the window
    // ("window") or a timer ("timer").
    static bool isControlMember(const std::string& type, const std::string& member);

    CodeGeneratorCore(TextBuffer& mainOut, TextBuffer& headerOut, int& indent);
    virtual ~CodeGeneratorCore();

    CodeGeneratorCore(const CodeGeneratorCore&) = delete;
    CodeGeneratorCore& operator=(const CodeGeneratorCore&) = delete;

    // Writes indentation, text and a line feed to mainOut.
    void addLine(std::string_view text);
    // Writes the indentation of a new line to mainOut and returns it, for a line written in
    // pieces (which then ends it with its own line feed).
    TextBuffer& lineStart() { return mainOut << indentText(indent); }
    // Writes the indentation of `level` (four spaces a level) to mainOut.
    void writeIndent(int level);

    // Writes the runtime struct Value and its free operators to headerOut.
    void generateValueDefinition();

    // Expression translation: appends the C++ text of the node to mainOut, no line break.
    void generateExpr(const Expr* e);
    void genLiteral(const LiteralExpr* e);
    void genIdentifier(const IdentifierExpr* e);
    void genBinary(const BinaryExpr* e);
    void genUnary(const UnaryExpr* e);
    void genCall(const CallExpr* e);
    void genArray(const ArrayExpr* e);
    void genIndex(const IndexExpr* e);
    void genObjectCtor(const ObjectCtorExpr* e);
    void genRange(const RangeExpr* e);
    void genTernary(const TernaryExpr* e);
    void genIs(const IsExpr* e);
    void genTherebe(const TherebeExpr* e);
    void genHave(const HaveExpr* e);
    void genListComp(const ListComprehensionExpr* e);
    void genWhenExpr(const WhenExpr* e);
    void genMap(const MapExpr* e);
    void genFunction(const FunctionExpr* e);

    // Anonymous functions (functions.cpp). False once the program is known to hold none, so
    // that no body is searched for them.
    bool programHasFunctionLiterals = true;
    // Marks the translation of a body (a function, method or handler; nested: an anonymous
    // function's): finds the names its anonymous functions use, whose variables then live in
    // boxes; the destructor puts the enclosing body's back.
    class CaptureScope {
    public:
        CaptureScope(CodeGeneratorCore& core, const StmtList& body, const Expr* result = nullptr,
                     bool nested = false);
        ~CaptureScope();
        CaptureScope(const CaptureScope&) = delete;
        CaptureScope& operator=(const CaptureScope&) = delete;

    private:
        CodeGeneratorCore& core;
        NameSet savedCaptured;
        NameSet savedBoxes;
    };
    // Whether a variable of this name in the body being translated lives in a box.
    bool isCaptured(const std::string& name) const;
    // A boxed variable's declaration is written as start, its first value, end.
    void writeBoxedDeclarationStart(std::string_view cppType, const std::string& name);
    void writeBoxedDeclarationEnd(std::string_view cppType, const std::string& name);
    // Boxes the captured ones of a function's (name, type word) parameters; when there are
    // any, opens the block in which their names stand for the boxes, and returns true (the
    // caller closes it).
    bool writeParameterBoxes(const std::vector<std::pair<std::string, std::string>>& params);
    // Global variables by name: a function or a component of the same name is hidden by them.
    NameSet globalVariables;

    // Escapes s for use inside a C++ string literal.
    static std::string escapeString(const std::string& s);
    // The same, written to `out`.
    static void writeEscaped(TextBuffer& out, std::string_view s);

    // Adds the names of the functions called in a subtree to names.
    void collectCalls(const Expr* e, std::set<std::string>& names);
    void collectCalls(const Stmt* s, std::set<std::string>& names);

    // Statement translation: writes whole lines to mainOut.
    void generateStmt(const Stmt* s);
    void translateStmt(const Stmt* s);
    // The Kelvo source named by the #line directives of a debug build; empty: no directives.
    std::string lineDirectiveFile;
    // The source file's name as run-time errors give it ("app.kelvo:31 in describe").
    std::string sourceName = "program.kelvo";
    void genVarDecl(const VarDeclStmt* s);
    void genIf(const IfStmt* s);
    void genWhile(const WhileStmt* s);
    void genFor(const ForStmt* s);
    void genThreeClauseFor(const ThreeClauseForStmt* s);
    void genBlock(const BlockStmt* s);
    void genReturn(const ReturnStmt* s);
    void genThrow(const ThrowStmt* s);
    void genTry(const TryStmt* s);
    void genDefer(const DeferStmt* s);
    void genExpect(const ExpectStmt* s);
    void genWhen(const WhenStmt* s);
    void writeWhenTest(std::string_view target, const WhenCase& c);
    void genExprStmt(const ExprStmt* s);

    // Follows alias chains to their end; on a cycle, stops at the first name met twice.
    std::string resolveType(const std::string& type,
                            const std::map<std::string, std::string>& aliases) const;
    // The C++ type of a variable declared with the given type word.
    std::string generateVarDeclType(const std::string& type,
                                    const std::map<std::string, std::string>& aliases) const;

protected:
    // Whether the variable of a for-each loop of that declared type holds an object whose
    // class its method calls resolve by.
    static bool forVariableIsClassTyped(std::string_view varType);

    // The class of that name in classTable; null for none.
    const ClassInfo* findClass(const std::string& name) const;
    // L levels of indentation (four spaces each).
    static Blanks indentText(int level) {
        return Blanks{level > 0 ? static_cast<std::size_t>(level) * 4 : 0};
    }

private:
    // Identifiers that the translation makes for its own temporaries, written as they are.
    std::vector<const IdentifierExpr*> ownTemporaries;
    // Enters an identifier in ownTemporaries while it lives.
    class OwnTemporary {
    public:
        OwnTemporary(CodeGeneratorCore& core, const IdentifierExpr& temporary) : core(core) {
            core.ownTemporaries.push_back(&temporary);
        }
        ~OwnTemporary() { core.ownTemporaries.pop_back(); }
        OwnTemporary(const OwnTemporary&) = delete;
        OwnTemporary& operator=(const OwnTemporary&) = delete;

    private:
        CodeGeneratorCore& core;
    };
    // Names used by the anonymous functions of the body being translated, and the boxed
    // variables declared so far in sight of an anonymous function written now.
    NameSet capturedNames;
    NameSet boxesInScope;
    bool namesFunctionValue(const std::string& name) const;
    void writeFunctionValue(const std::string& name);
    void writeValueCall(const Expr* callee, const ExprList& args);
    bool writeBoundMethod(const BinaryExpr* e);
    // Whether a function's name is that of a class template of the C++ standard library, which
    // "using namespace std;" makes ambiguous unless the function's name is qualified.
    static bool namesStandardType(std::string_view name);
    static bool endsInReturn(const StmtList& body);
    // Writes the left-nested chain of binary, member-access and subscript nodes that starts at
    // e without recursing along the left operands, so long flat chains cannot exhaust the stack.
    void writeLeftChain(const Expr* e);
    bool isFunctionName(const std::string& name) const;
    long scriptParamCount(const std::string& name) const;
    bool functionReturnsNothing(const std::string& name) const;
    // Whether a loaded library function `name` takes `count` arguments.
    bool libraryTakes(const std::string& name, std::size_t count) const;
    static bool isLiteralZero(const Expr* e);
    // Whether the parameter `index` of the library function `name` of `count` parameters is
    // the caller's variable itself.
    bool libraryTakesReference(const std::string& name, std::size_t count, std::size_t index) const;
    bool returnsCppType(const Expr* e) const;
    void writeFunctionCall(const std::string& name, const Expr* receiver, const ExprList& args);
    void writeMethodCall(const Expr* receiver, const std::string& method, int line,
                         const ExprList& args);
    static std::string memberError(const std::string& member, int line,
                                   std::string_view cppType, bool isCall);
    // The text that opens the truth value of an operand of && or ||.
    std::string_view truthOpening(const Expr* operand) const;
    // Writes each argument's text separated by ", ".
    void writeArgs(const std::vector<std::unique_ptr<Expr>>& args);
    // Writes ", " and each argument's text, converted to the C++ type of the class helper's
    // parameter it is passed to.
    void writeHelperArgs(const std::vector<std::unique_ptr<Expr>>& args,
                         const ClassMethodInfo& method);
    // Writes a call of the class helper Class__method with the given receiver text.
    void writeHelperCall(const std::string& className, const std::string& method,
                         const ClassMethodInfo& info, std::string_view receiver,
                         const std::vector<std::unique_ptr<Expr>>& args);
    // Writes e so that it can be stored in a place of the C++ type cppType: through an accessor
    // when e is a Value (or of an unrelated type), unchanged otherwise.
    void writeConverted(const Expr* e, std::string_view cppType);
    // The C++ type the text of e has, as far as the translation can tell: "int", "double",
    // "bool", "std::string", or "Value" for everything else.
    std::string_view staticTypeOf(const Expr* e) const;
    // The same for an operand that is not a link of a chain.
    std::string_view leafTypeOf(const Expr* e) const;
    // The C++ type of a chain link (a binary operator or a subscript) whose left operand has
    // the C++ type leftType.
    std::string_view linkTypeOf(const Expr* link, std::string_view leftType) const;
    static bool isIntegerType(std::string_view cppType);
    static bool widensToLongLong(std::string_view op, std::string_view leftType,
                                 std::string_view rightType);
    // How a division or remainder between operands of the given C++ types is written: as the
    // C++ operator, or through the runtime's helpers that cannot trap.
    enum class DivisionForm { Plain, IntDiv, IntMod, FloatDiv };
    static DivisionForm divisionForm(const BinaryExpr* b, std::string_view leftType,
                                     std::string_view rightType);
    // The C++ type of a typed variable or typed script parameter; empty for anything else.
    std::string_view typedVariableType(const std::string& name) const;
    bool writeAppend(const BinaryExpr* e);
    // The type word of name when nameTypes maps it to a window control; empty otherwise.
    // (Views of nameTypes stay valid until it changes.)
    std::string_view controlTypeOf(const std::string& name) const;
    // The type word of name when nameTypes maps it to a window control, or "window" or
    // "timer" for the window and its timers; empty otherwise.
    std::string_view memberOwnerTypeOf(const std::string& name) const;
    // The first argument of a member helper of the named control, window or timer.
    std::string memberReceiverText(std::string_view type, const std::string& name) const;
    // The runtime helper that carries out e when e reads or assigns a member of a control,
    // the window or a timer (empty for the text of a control, read as an ordinary access, and
    // for any other e). A member the owner does not have raises an error.
    std::string_view controlPropertyHelper(const BinaryExpr* e) const;
    // Writes the call of a method of a control, the window or a timer and returns true; false
    // when e calls no such method.
    bool writeMemberCall(const CallExpr* e);
    // Writes a drawing call (line, rect, pen, ...) of a canvas's paint handler as a call of its
    // runtime helper and returns true; false for any other call.
    bool writeDrawingCall(const CallExpr* e);
    // Writes e, a control property access, as a call of its helper.
    void writeControlProperty(const BinaryExpr* e, std::string_view helper);
    // The C++ type of a class helper's parameter for its declared type word.
    static std::string_view methodParamCppType(std::string_view declared);
    // resolveType and generateVarDeclType without building strings: views of the type word,
    // of the alias table or of fixed texts.
    std::string_view resolvedTypeOf(const std::string& type,
                                    const std::map<std::string, std::string>& aliases) const;
    std::string_view varDeclTypeOf(const std::string& type,
                                   const std::map<std::string, std::string>& aliases) const;
    using ClassMethodRef = Kelvo6::ClassMethodRef;
    // The classes of classTable that have a method `name`, in class-name order; null when
    // none has.
    const ClassMethodRefs* classesWithMethod(const std::string& name) const;
    // Writes the zero of each typed field of `cls` into the new object `_o`, but for the
    // fields an object literal sets itself (setLater, when given).
    void writeFieldZeros(const ClassInfo& cls, const NameSet* setLater = nullptr);
protected:
    // Objects (objects.cpp). The name of the runtime record of the class `className`.
    static std::string classRecordName(std::string_view className);
    // Writes C__make(), which makes a new object of the class at its zeros and first values.
    void writeClassMaker(const ClassInfo& cls);

private:
    // Writes "Value _o = <a new object of the class>; " with the zeros of its typed fields
    // (but those in setLater) and its first values; cls null: a class the program lacks.
    void writeNewObject(const std::string& className, const ClassInfo* cls,
                        const NameSet* setLater = nullptr);
    // Writes the place of the field `field` of the new object _o of the class cls.
    void writeNewObjectField(const ClassInfo* cls, const std::string& field);
    // Writes the access of the member `member` after the text of its owner: stored (the
    // place an assignment reaches) or read; known: the class the owner has when it holds
    // an object (null: unknown until the program runs).
    void writeMemberAccess(const std::string& member, bool stored, int line,
                           const ClassInfo* known);
    // For `owner.field` read from a variable declared of a program class that declares the
    // field: that class (null otherwise); the C++ type the read gives ("Value", or the
    // "long long" or "double" of a field declared int or double) goes to readType.
    const ClassInfo* knownFieldOwner(const BinaryExpr* member, std::string_view* readType) const;
    // Asks for the memory of a node that will be read soon (a hint; it changes nothing).
    static void prefetchNode(const void* node) {
#if defined(__GNUC__)
        __builtin_prefetch(node);
#else
        (void)node;
#endif
    }

protected:
    // Translates the statements in order.
    void writeStmts(const std::vector<std::unique_ptr<Stmt>>& stmts);

private:

    // The earlier state of each typedVariables entry changed inside open body scopes, so that
    // closing a scope restores the variables without having copied them all when it opened.
    struct TypedChange {
        std::string name;
        bool existed;
        std::string type;
    };
    std::vector<TypedChange> typedUndo;
    int openBodyScopes = 0;
    void noteTypedChange(const std::string& name);

    // Set while the body of a defer statement is written: it becomes a lambda returning
    // nothing, so its return statements stay as they are written.
    bool inDeferredBody = false;
};

} // namespace Kelvo6
