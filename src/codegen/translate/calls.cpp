// Call translation: function calls, method calls on objects and on values of unknown class,
// and the argument lists of both.
#include <stdexcept>

#include "codegen/translate/core.hpp"
#include "codegen/names/reserved_names.hpp"
#include "codegen/translate/expression_forms.hpp"
#include "codegen/translate/evaluation_order.hpp"

namespace Kelvo6 {

namespace {

// Functions of the C headers the program includes whose parameter is a pointer.
bool takesPointerInC(std::string_view name) {
    static constexpr std::string_view NAMES[] = {"asctime", "atof", "atoi", "atol", "ctime",
                                                 "gmtime", "localtime", "mktime", "puts",
                                                 "strlen", "time"};
    for (std::string_view known : NAMES)
        if (known == name) return true;
    return false;
}

} // namespace

void CodeGeneratorCore::writeArgs(const ExprList& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) mainOut << ", ";
        generateExpr(args[i].get());
    }
}

void CodeGeneratorCore::writeHelperArgs(const ExprList& args, const ClassMethodInfo& method) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        mainOut << ", ";
        if (i < method.params.size())
            writeConverted(args[i].get(), methodParamCppType(method.params[i].first));
        else
            generateExpr(args[i].get());
    }
}

void CodeGeneratorCore::writeHelperCall(const std::string& className, const std::string& method,
                                        const ClassMethodInfo& info, std::string_view receiver,
                                        const ExprList& args) {
    // Arguments are evaluated left to right, as those of a function call.
    std::size_t withEffects = 0;
    std::size_t variable = 0;
    for (const auto& arg : args) {
        if (mayHaveEffects(arg.get())) ++withEffects;
        if (!isConstantOperand(arg.get())) ++variable;
    }
    if (withEffects == 0 || variable < 2) {
        mainOut << cppName(className) << "__" << cppName(method) << "(" << receiver;
        writeHelperArgs(args, info);
        mainOut << ")";
        return;
    }
    mainOut << "([&]() -> decltype(auto) { ";
    for (std::size_t i = 0; i < args.size(); ++i) {
        mainOut << "auto kelvo_arg" << i + 1 << " = ";
        if (i < info.params.size())
            writeConverted(args[i].get(), methodParamCppType(info.params[i].first));
        else
            generateExpr(args[i].get());
        mainOut << "; ";
    }
    mainOut << "return " << cppName(className) << "__" << cppName(method) << "(" << receiver;
    for (std::size_t i = 0; i < args.size(); ++i)
        mainOut << ", kelvo_arg" << i + 1;
    mainOut << "); })()";
}

void CodeGeneratorCore::genCall(const CallExpr* e) {
    if (!e->callee) {
        const Expr* first = e->args.empty() ? nullptr : e->args.front().get();
        const std::string_view name = e->name;
        if (name == "alert") {
            mainOut << "MessageBoxW(NULL, utf8_to_wide(Value(";
            generateExpr(first);
            if (alertTitle.empty())
                mainOut << ").toString()).c_str(), L\"Kelvo6\", MB_OK)";
            else
                mainOut << ").toString()).c_str(), utf8_to_wide(\"" << escapeString(alertTitle)
                        << "\").c_str(), MB_OK)";
            return;
        }
        if (name == "print") {
            // The arguments are printed in order, one blank between two.
            mainOut << "std::cout << Value(";
            generateExpr(first);
            mainOut << ").toString()";
            for (std::size_t i = 1; i < e->args.size(); ++i) {
                mainOut << " << \" \" << Value(";
                generateExpr(e->args[i].get());
                mainOut << ").toString()";
            }
            mainOut << " << std::endl";
            return;
        }
        // ClassName(args): a new object on which the constructor runs.
        if (const ClassInfo* cls = findClass(e->name)) {
            auto ctor = cls->methods.find(e->name);
            if (ctor != cls->methods.end() && ctor->second.isConstructor) {
                mainOut << "([&]() -> Value { ";
                writeNewObject(e->name, cls);
                writeHelperCall(e->name, e->name, ctor->second, "_o", e->args);
                mainOut << "; return _o; })()";
                return;
            }
            // A class without a constructor: C() is an object at its first values or zeros
            // (with arguments it is an ordinary call, of a function of that name).
            if (ctor == cls->methods.end() && e->args.empty()) {
                mainOut << "([&]() -> Value { ";
                writeNewObject(e->name, cls);
                mainOut << "return _o; })()";
                return;
            }
        }
        // Inside a method, a bare name of another method of the class calls it on _this,
        // unless its arguments fit no method and a function of the name takes them.
        if (const ClassInfo* cls = findClass(currentClass)) {
            auto method = cls->methods.find(e->name);
            if (method != cls->methods.end() && !method->second.isConstructor &&
                (method->second.overloaded || method->second.params.size() == e->args.size() ||
                 !isFunctionName(e->name))) {
                writeHelperCall(currentClass, e->name, method->second, "_this", e->args);
                return;
            }
        }
        if (name == "readLine" && e->args.empty() && readsStandardInput()) {
            mainOut << "kelvo_read_line()";
            return;
        }
        if (writeDrawingCall(e)) return;
        writeFunctionCall(e->name, nullptr, e->args);
        return;
    }

    const BinaryExpr* callee = asBinary(e->callee);
    if (!callee || std::string_view(callee->op) != ".") return writeValueCall(e->callee.get(), e->args);
    const IdentifierExpr* methodId =
        callee && std::string_view(callee->op) == "." ? asIdentifier(callee->right) : nullptr;

    // xs.all.m(args): calls m on every element of xs whose runtime type is a class with a
    // method m; elements of other types are skipped.
    if (methodId) {
        const BinaryExpr* inner = asBinary(callee->left);
        if (isAllAccess(inner)) {
            mainOut << "([&]() { auto& _arr = ";
            generateExpr(inner->left.get());
            mainOut << "; for (auto& _e : _arr.items()) { ";
            bool first = true;
            if (const auto* classes = classesWithMethod(methodId->name)) {
                for (const ClassMethodRef& cls : *classes) {
                    const ClassMethodInfo& method = *cls.method;
                    if (method.isConstructor ||
                        (!method.overloaded && method.params.size() != e->args.size()))
                        continue;
                    mainOut << (first ? std::string_view("if") : std::string_view("else if"))
                            << " (_e.is(\"" << *cls.className << "\")) ";
                    writeHelperCall(*cls.className, methodId->name, method, "_e", e->args);
                    mainOut << "; ";
                    first = false;
                }
            }
            if (first) mainOut << "(void)_e; ";
            mainOut << "} })()";
            return;
        }
    }

    if (methodId && writeMemberCall(e)) return;

    static const std::string none;
    const std::string& method = methodId ? methodId->name : none;
    const IdentifierExpr* receiverId = callee ? asIdentifier(callee->left) : nullptr;
    const std::string& receiver = receiverId ? receiverId->name : none;
    const std::string* classFound = &none;
    if (!receiver.empty() && nameTypes) {
        if (const std::string* found = nameTypes->find(receiver)) classFound = found;
    }
    const std::string& className = *classFound;

    if (const ClassInfo* cls = findClass(className)) {
        auto info = cls->methods.find(method);
        if (info != cls->methods.end()) {
            writeHelperCall(className, method, info->second, cppName(receiver).text(), e->args);
            return;
        }
    }
    // Members of window controls and of the window itself belong to the window program.
    const bool windowMember =
        !receiver.empty() && (receiver == windowName || isControlType(className));
    if (!methodId || windowMember) {
        mainOut << "/* class call " << className << "." << method << " */ Value()";
        return;
    }
    writeMethodCall(callee->left.get(), method, callee->line, e->args);
}

bool CodeGeneratorCore::isFunctionName(const std::string& name) const {
    return signatureOf(name) || (functionNames && functionNames->contains(name)) ||
           (libraryReturnTypes && libraryReturnTypes->count(name));
}

// The number of parameters of a script function that no library function shares its name
// with (a library may define the name for other numbers of arguments); -1 for any other name.
long CodeGeneratorCore::scriptParamCount(const std::string& name) const {
    const FunctionSignature* sig = signatureOf(name);
    if (!sig || sig->overloaded) return -1;
    if (libraryReturnTypes && libraryReturnTypes->count(name)) return -1;
    return static_cast<long>(sig->paramTypes.size());
}

bool CodeGeneratorCore::libraryTakes(const std::string& name, std::size_t count) const {
    if (!libraryTable) return false;
    for (const FunctionEntry* entry : libraryTable->getAll(name))
        if (entry->paramNames.size() == count) return true;
    return false;
}

bool CodeGeneratorCore::libraryTakesReference(const std::string& name, std::size_t count,
                                              std::size_t index) const {
    if (!libraryTable) return false;
    for (const FunctionEntry* entry : libraryTable->getAll(name))
        if (entry->paramNames.size() == count && !entry->paramNames[index].empty() &&
            entry->paramNames[index][0] == '&')
            return true;
    return false;
}

bool CodeGeneratorCore::isLiteralZero(const Expr* e) {
    const auto* literal = nodeAs<LiteralExpr>(e);
    return literal && literal->value.isInt() && literal->value.asInt() == 0;
}

bool CodeGeneratorCore::functionReturnsNothing(const std::string& name) const {
    if (const FunctionSignature* sig = signatureOf(name))
        return std::string_view(sig->returnType) == "void";
    if (libraryReturnTypes) {
        auto lib = libraryReturnTypes->find(name);
        if (lib != libraryReturnTypes->end()) return std::string_view(lib->second) == "void";
    }
    return false;
}

// Writes a call of the function `name`, with the receiver (when not null) as its first
// argument. Arguments are converted to the parameter types of a script function.
void CodeGeneratorCore::writeFunctionCall(const std::string& name, const Expr* receiver,
                                          const ExprList& args) {
    // A program function named like a function of the standard library is called by its
    // qualified name, which only the program's own function answers, and with its Value
    // arguments as Values, so that no C function of the name takes them instead.
    const FunctionSignature* sig = signatureOf(name);
    const bool ownFunction = sig || (functionNames && functionNames->contains(name));
    const bool standardName = ownFunction && isStandardLibraryName(name);
    // Handlers and functions see each window control as a local Value of its name, which
    // hides a function of the same name: the call names the global function.
    const std::vector<std::string>* types = sig ? &sig->paramTypes : nullptr;
    // A literal 0 is also a null pointer, which a C function of the name taking a pointer
    // (gmtime, localtime) would take instead of the library function that takes a Value.
    const bool boxZero = !ownFunction && takesPointerInC(name) &&
                         libraryTakes(name, args.size() + (receiver ? 1 : 0));
    const std::size_t first = receiver ? 0 : 1;
    auto argument = [&](std::size_t i) { return i == 0 ? receiver : args[i - 1].get(); };
    auto writeArgument = [&](std::size_t i) {
        const Expr* arg = argument(i);
        const std::size_t param = i - first;
        const std::string_view type =
            types && param < types->size() ? scriptParamCppType((*types)[param]) : "Value";
        if (type != "Value") {
            writeConverted(arg, type);
        } else if ((standardName && staticTypeOf(arg) != "Value") ||
                   (boxZero && isLiteralZero(arg))) {
            mainOut << "Value(";
            generateExpr(arg);
            mainOut << ")";
        } else {
            generateExpr(arg);
        }
    };
    // Arguments are evaluated left to right: where one may have an effect that another can
    // see, each goes into a temporary first, in order.
    std::size_t withEffects = 0;
    std::size_t variable = 0;
    for (std::size_t i = first; i <= args.size(); ++i) {
        if (mayHaveEffects(argument(i))) ++withEffects;
        if (!isConstantOperand(argument(i))) ++variable;
    }
    const bool inOrder = withEffects > 0 && variable > 1;
    const std::size_t count = args.size() + (receiver ? 1 : 0);
    if (inOrder) {
        mainOut << "([&]() -> decltype(auto) { ";
        for (std::size_t i = first; i <= args.size(); ++i) {
            // A value is taken as it is now; a variable that the function changes, as itself.
            const bool byReference = !ownFunction && libraryTakesReference(name, count, i - first);
            mainOut << (byReference ? std::string_view("auto&& kelvo_arg") : std::string_view("auto kelvo_arg")) << i << " = ";
            writeArgument(i);
            mainOut << "; ";
        }
        mainOut << "return ";
    }
    if (standardName || !controlTypeOf(name).empty() || namesStandardType(name)) mainOut << "::";
    mainOut << functionCppName(name) << '(';
    for (std::size_t i = first; i <= args.size(); ++i) {
        if (i > first) mainOut << ", ";
        if (inOrder)
            mainOut << "kelvo_arg" << i;
        else
            writeArgument(i);
    }
    mainOut << ")";
    if (inOrder) mainOut << "; })()";
}

// x.f(args) where x is not known to be an object of a class with a method f: a value that
// cannot be an object calls the function f(x, args); any other value is dispatched at run time
// on its class name to the classes that have a method f, then to the function f, and without
// either raises a runtime error.
void CodeGeneratorCore::writeMethodCall(const Expr* receiver, const std::string& method, int line,
                                        const ExprList& args) {
    const long functionParams = scriptParamCount(method);
    // A script function that takes another number of arguments is not a candidate.
    const bool function = isFunctionName(method) &&
                          (functionParams < 0 ||
                           static_cast<std::size_t>(functionParams) == args.size() + 1);
    const std::string_view receiverType = staticTypeOf(receiver);
    const bool notAnObject = receiverType != "Value" || nodeAs<ArrayExpr>(receiver) ||
                             nodeAs<MapExpr>(receiver) ||
                             nodeAs<RangeExpr>(receiver) ||
                             nodeAs<ListComprehensionExpr>(receiver);
    std::vector<ClassMethodRef> classes;
    if (!notAnObject)
        if (const auto* withMethod = classesWithMethod(method))
            for (const ClassMethodRef& cls : *withMethod) {
                // A method that takes another number of arguments cannot be the one called.
                if (!cls.method->isConstructor &&
                    (cls.method->overloaded || cls.method->params.size() == args.size()))
                    classes.push_back(cls);
            }
    if (classes.empty()) {
        if (function) return writeFunctionCall(method, receiver, args);
        if (notAnObject)
            throw std::runtime_error(
                memberError(method, line, receiverType == "Value" ? "array" : receiverType, true));
        // No class has the method: a member holding a function is called.
        mainOut << "Value::callMember(";
        generateExpr(receiver);
        mainOut << ", \"" << method << "\", ValueArray{";
        writeArgs(args);
        mainOut << "})";
        return;
    }
    mainOut << "([&]() -> Value { auto&& _recv = ";
    generateExpr(receiver);
    mainOut << "; ";
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const std::string& className = *classes[i].className;
        const ClassMethodInfo& info = *classes[i].method;
        mainOut << "if (_recv.is(\"" << className << "\")) ";
        const bool returnsNothing = info.returnType.empty() || std::string_view(info.returnType) == "void";
        if (returnsNothing) {
            mainOut << "{ ";
            writeHelperCall(className, method, info, "_recv", args);
            mainOut << "; return Value(); } ";
        } else {
            mainOut << "return ";
            writeHelperCall(className, method, info, "_recv", args);
            mainOut << "; ";
        }
    }
    const IdentifierExpr self("_recv");
    const OwnTemporary own(*this, self);
    if (!function) {
        mainOut << "return Value::noMethod(\"" << method << "\", _recv); })()";
    } else if (functionReturnsNothing(method)) {
        writeFunctionCall(method, &self, args);
        mainOut << "; return Value(); })()";
    } else {
        mainOut << "return ";
        writeFunctionCall(method, &self, args);
        mainOut << "; })()";
    }
}

} // namespace Kelvo6
