// Call translation: function calls, method calls on objects and on values of unknown class,
// and the argument lists of both.
#include <stdexcept>

#include "codegen/translate/core.hpp"
#include "codegen/names/reserved_names.hpp"
#include "codegen/translate/expression_forms.hpp"

namespace Kelvo6 {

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
    mainOut << className << "__" << method << "(" << receiver;
    writeHelperArgs(args, info);
    mainOut << ")";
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
                mainOut << "([&]() -> Value { Value _o = Value::makeObject(\"" << e->name
                        << "\"); ";
                writeFieldZeros(*cls);
                writeHelperCall(e->name, e->name, ctor->second, "_o", e->args);
                mainOut << "; return _o; })()";
                return;
            }
        }
        // Inside a method, a bare name of another method of the class calls it on _this.
        if (const ClassInfo* cls = findClass(currentClass)) {
            auto method = cls->methods.find(e->name);
            if (method != cls->methods.end() && !method->second.isConstructor) {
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
            writeHelperCall(className, method, info->second, receiver, e->args);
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
    if (standardName || !controlTypeOf(name).empty() || namesStandardType(name)) mainOut << "::";
    mainOut << functionCppName(name) << '(';
    const std::vector<std::string>* types = sig ? &sig->paramTypes : nullptr;
    const std::size_t first = receiver ? 0 : 1;
    for (std::size_t i = first; i <= args.size(); ++i) {
        const Expr* arg = i == 0 ? receiver : args[i - 1].get();
        if (i > first) mainOut << ", ";
        const std::size_t param = i - first;
        const std::string_view type =
            types && param < types->size() ? scriptParamCppType((*types)[param]) : "Value";
        if (type != "Value") {
            writeConverted(arg, type);
        } else if (standardName && staticTypeOf(arg) != "Value") {
            mainOut << "Value(";
            generateExpr(arg);
            mainOut << ")";
        } else {
            generateExpr(arg);
        }
    }
    mainOut << ")";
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
