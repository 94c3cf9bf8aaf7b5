// Statements and expressions: names, calls, conditions and the types the text shows.
#include "checker/program_checker.hpp"

#include "ast/name_distance.hpp"
#include "checker/known_names.hpp"

namespace Kelvo6 {

namespace {

std::string quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

std::string argumentCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

bool isNumberType(std::string_view type) {
    return type == "int" || type == "double";
}

// Whether a variable declared with this type word may hold a function.
bool mayHoldFunction(std::string_view type) {
    // An empty type stands for a variable declared without a type word, such as a catch or
    // comprehension variable; nothing is known of its value, so a call of it is let through.
    return type.empty() || type == "value" || type == "Value" || type == "function";
}

// "a string", "an int".
std::string withArticle(std::string_view type) {
    const bool vowel = !type.empty() && (type[0] == 'a' || type[0] == 'e' || type[0] == 'i' ||
                                         type[0] == 'o' || type[0] == 'u');
    return (vowel ? "an " : "a ") + std::string(type);
}

} // namespace

void ProgramChecker::checkStatements(const StmtList& statements) {
    // Each list of statements gets a scope of its own, so a name declared in a branch or loop body
    // is gone after it and an outer variable it hid is visible again.
    openScope();
    for (const auto& statement : statements)
        if (statement) checkStatement(*statement);
    closeScope();
}

void ProgramChecker::checkCondition(const Expr* condition) {
    const auto* assignment = nodeAs<BinaryExpr>(condition);
    // Only an assignment at the top of the condition is reported: 'x = 5' is, while '(x = f()) ==
    // 5' is not, because its top operator is '=='. The condition is still checked as an expression
    // afterwards, so unknown names on either side are reported as well.
    if (assignment && assignment->op == "=")
        report(assignment->line, assignment->column,
               "'=' assigns, where a condition is expected; did you mean '=='?");
    checkExpr(condition);
}

void ProgramChecker::checkStatement(const Stmt& statement) {
    // The node kinds are tried one after another and each match returns. A kind that matches none
    // of them falls out at the end without an error. Parts that a statement may lack, such as the
    // value of a return, can be passed on as null, because checkExpr ignores null.
    if (const auto* s = nodeAs<ExprStmt>(&statement)) return checkExpr(s->expr.get());
    if (const auto* s = nodeAs<ReturnStmt>(&statement)) return checkExpr(s->value.get());
    if (const auto* s = nodeAs<ThrowStmt>(&statement)) return checkExpr(s->value.get());
    if (const auto* s = nodeAs<DeferStmt>(&statement)) {
        if (s->body) checkStatement(*s->body);
        return;
    }
    if (const auto* s = nodeAs<ExpectStmt>(&statement)) {
        checkCondition(s->condition.get());
        return checkExpr(s->message.get());
    }
    if (const auto* s = nodeAs<WhenStmt>(&statement)) {
        checkExpr(s->target.get());
        return checkWhenCases(s->cases);
    }
    if (const auto* s = nodeAs<VarDeclStmt>(&statement)) {
        checkTypeWord(s->typeName, s->line, s->column);
        // The initial value is checked before the name is declared, so in 'int x = x' the second x
        // means an outer variable or is reported as unknown. Declaring first would make every such
        // use resolve to the new variable.
        checkExpr(s->init.get());
        checkDeclaredValue(*s);
        declareLocal(s->name, s->typeName);
        // Remembers the kind of the literal for a variable that could hold a function, so that
        // 'value f = 5; f()' can be reported once the body is known to assign nothing to f. A
        // variable declared int needs no such record, as its type word alone rules the call out.
        if (mayHoldFunction(s->typeName) && nodeAs<LiteralExpr>(s->init.get())) {
            const std::string_view kind = knownType(s->init.get());
            if (kind == "int" || kind == "double" || kind == "string" || kind == "bool")
                locals.back().literalKind = kind;
        }
        return;
    }
    if (const auto* s = nodeAs<IfStmt>(&statement)) {
        checkCondition(s->condition.get());
        checkStatements(s->thenBranch);
        checkStatements(s->elseBranch);
        return;
    }
    if (const auto* s = nodeAs<WhileStmt>(&statement)) {
        checkCondition(s->condition.get());
        return checkStatements(s->body);
    }
    if (const auto* s = nodeAs<ForStmt>(&statement)) {
        // The iterable is checked outside the loop's scope, so it cannot see the loop variable.
        // The body then opens a second scope inside that one, where a declaration may hide the
        // loop variable without replacing it.
        checkExpr(s->iterable.get());
        if (!s->varType.empty()) checkTypeWord(s->varType, s->line, s->column);
        openScope();
        declareLocal(s->varName, s->varType);
        checkStatements(s->body);
        closeScope();
        return;
    }
    if (const auto* s = nodeAs<ThreeClauseForStmt>(&statement)) {
        // This scope holds the variable of the first clause, which the condition, the step and the
        // body all see. The step is checked before the body, although it runs after it, and so
        // never sees names declared in the body.
        openScope();
        if (s->init) checkStatement(*s->init);
        if (s->condition) checkCondition(s->condition.get());
        checkExpr(s->step.get());
        checkStatements(s->body);
        closeScope();
        return;
    }
    if (const auto* s = nodeAs<BlockStmt>(&statement)) return checkStatements(s->statements);
    if (const auto* s = nodeAs<TryStmt>(&statement)) {
        checkStatements(s->tryBody);
        // The catch variable lives in a scope around the catch body only; names declared in the
        // try body are already gone here.
        openScope();
        if (!s->catchVar.empty()) declareLocal(s->catchVar, "");
        checkStatements(s->catchBody);
        closeScope();
    }
}

void ProgramChecker::checkWhenCases(const std::vector<WhenCase>& cases) {
    for (const WhenCase& c : cases) {
        for (const auto& value : c.values)
            checkExpr(value.get());
        // A case has either listed values, a range or neither, and a result or a body; checkExpr
        // skips whatever is null.
        checkExpr(c.rangeFirst.get());
        checkExpr(c.rangeLast.get());
        checkExpr(c.result.get());
        if (c.body) {
            // A body may be a single declaration without a block, which opens no scope itself.
            // Without this one its variable would stay visible in the cases that follow.
            openScope();
            checkStatement(*c.body);
            closeScope();
        }
    }
}

void ProgramChecker::checkTypeWord(const std::string& type, int line, int column) {
    // An empty word means that no type was written, which is allowed. Otherwise the word has to be
    // a built-in type word, a class of the program or a name in typeNames.
    if (type.empty() || isTypeWord(type) || classes.count(type) || typeNames.count(type)) return;
    NearestName nearest(type);
    offerNames(TYPE_WORDS, [&](const char* name) { nearest.offer(name); });
    for (const auto& cls : classes)
        nearest.offer(cls.first);
    std::string message = "unknown type " + quoted(type);
    if (!nearest.best().empty()) {
        // A near name wins over the advice on 'value', which is given for var, let and auto only
        // when nothing resembles them closely enough.
        message += "; did you mean " + quoted(nearest.best()) + "?";
    } else if (type == "var" || type == "let" || type == "auto") {
        message += "; declare the variable with 'value' or a type word";
    }
    report(line, column, message);
}

void ProgramChecker::checkDeclaredValue(const VarDeclStmt& declaration) {
    const std::string_view declared = declaration.typeName;
    const std::string_view given = knownType(declaration.init.get());
    // An unknown type is never reported, since only the running program can tell. The test below
    // works on known types: 'int n = "5"', 'bool b = "x"' and 'double d = true' are errors, while
    // 'string s = 5', 'int n = 2.5' and 'bool b = 1' pass.
    if (given.empty() || given == declared) return;
    // A string takes any value as its text; a number or truth value cannot be read from one.
    const bool mismatch = ((isNumberType(declared) || declared == "bool") && given == "string") ||
                          (isNumberType(declared) && given == "bool");
    if (mismatch)
        report(declaration.init->line, declaration.init->column,
               quoted(declaration.name) + " is declared " + std::string(declared) +
                   ", but its initial value is " + withArticle(given));
}

// Gives int, double, string or bool when the text alone shows the type, and an empty view
// otherwise. Callers must read empty as "not known" and report nothing for it. Operators and calls
// are not worked out: even '1 + 2' gives empty.
std::string_view ProgramChecker::knownType(const Expr* e) const {
    if (const auto* literal = nodeAs<LiteralExpr>(e)) {
        switch (literal->value.kind()) {
        case LiteralValue::Kind::Int:
            return "int";
        case LiteralValue::Kind::Double:
            return "double";
        case LiteralValue::Kind::String:
            return "string";
        case LiteralValue::Kind::Bool:
            return "bool";
        default:
            return "";
        }
    }
    if (const auto* name = nodeAs<IdentifierExpr>(e)) {
        std::string_view type;
        // A local hides a global of the same name even when its own type is unknown. With a global
        // 'int n' and an untyped local n, the answer is empty and not int.
        if (const std::string_view* local = localType(name->name))
            type = *local;
        else if (auto global = globals.find(name->name); global != globals.end())
            type = global->second;
        if (isNumberType(type) || type == "string" || type == "bool") return type;
    }
    return "";
}

void ProgramChecker::checkArithmetic(const BinaryExpr& operation) {
    const std::string_view op = operation.op;
    // The operator '+' is not checked here, nor are comparisons; these four are the ones whose
    // operands must be numbers.
    if (op != "-" && op != "*" && op != "/" && op != "%") return;
    const std::string_view left = knownType(operation.left.get());
    const std::string_view right = knownType(operation.right.get());
    const bool leftBad = left == "string" || left == "bool";
    const bool rightBad = right == "string" || right == "bool";
    if (!leftBad && !rightBad) return;
    // One error per operator, with the left operand first: '"a" * true' is reported for its left
    // operand, a string, and the right one is not mentioned.
    const std::string_view bad = leftBad ? left : right;
    report(operation.line, operation.column,
           "'" + std::string(op) + "' needs numbers, and " + (leftBad ? "its left" : "its right") +
               " operand is " + withArticle(bad));
}

void ProgramChecker::checkExpr(const Expr* e) {
    if (!e) return;
    if (const auto* name = nodeAs<IdentifierExpr>(e)) return checkName(*name);
    if (const auto* b = nodeAs<BinaryExpr>(e)) {
        // What stands right of the dot is a member's name and not a variable, so looking it up
        // among the names in scope would report valid programs.
        if (b->op == ".") return checkExpr(b->left.get());
        // A chain of operators, which may be of any length, is followed along its left
        // operands in a loop; the checks keep the order of a walk from the top.
        std::vector<const BinaryExpr*> chain;
        const Expr* innermost = e;
        // For 'a - b - c' the chain holds the outer minus, then the inner one, and stops at a. The
        // loop below goes through it backwards and checks b, then c. Recursing into the left
        // operand instead would use a stack frame for each operator of a long chain.
        while (const auto* link = nodeAs<BinaryExpr>(innermost)) {
            if (link->op == ".") break;
            checkArithmetic(*link);
            // Records the name for reportLiteralCalls: after 'f = g' a variable that began as a
            // literal may hold a function. The target is still checked as a name below, so
            // assigning to an undeclared name is an error and declares nothing.
            if (link->op == "=")
                if (const auto* target = nodeAs<IdentifierExpr>(link->left.get()))
                    assignedNames.insert(target->name);
            chain.push_back(link);
            innermost = link->left.get();
        }
        checkExpr(innermost);
        for (std::size_t i = chain.size(); i-- > 0;)
            checkExpr(chain[i]->right.get());
        return;
    }
    if (const auto* u = nodeAs<UnaryExpr>(e)) {
        const std::string_view type = knownType(u->operand.get());
        if (u->op == "-" && (type == "string" || type == "bool"))
            report(u->operand->line, u->operand->column,
                   "'-' needs a number, and its operand is " + withArticle(type));
        return checkExpr(u->operand.get());
    }
    if (const auto* call = nodeAs<CallExpr>(e)) return checkCall(*call);
    if (const auto* array = nodeAs<ArrayExpr>(e)) {
        for (const auto& element : array->elements)
            checkExpr(element.get());
        return;
    }
    if (const auto* index = nodeAs<IndexExpr>(e)) {
        const std::string_view type = knownType(index->object.get());
        // Strings are left out on purpose of the test: only numbers and truth values are reported
        // as impossible to index.
        if (isNumberType(type) || type == "bool")
            report(index->object->line, index->object->column,
                   withArticle(type) + " cannot be indexed");
        checkExpr(index->object.get());
        return checkExpr(index->index.get());
    }
    if (const auto* range = nodeAs<RangeExpr>(e)) {
        checkExpr(range->start.get());
        checkExpr(range->end.get());
        checkExpr(range->step.get());
        // An empty filter name means that the range has no filter. Otherwise it must be a function
        // of the program or of a loaded library, and an unknown one is reported in the words used
        // for a call.
        if (!range->filterName.empty() && !functions.count(range->filterName) &&
            !library.exists(range->filterName))
            reportUnknownName(range->filterName, range->line, range->column, true);
        return;
    }
    if (const auto* ternary = nodeAs<TernaryExpr>(e)) {
        checkCondition(ternary->condition.get());
        checkExpr(ternary->thenExpr.get());
        return checkExpr(ternary->elseExpr.get());
    }
    if (const auto* ctor = nodeAs<ObjectCtorExpr>(e)) {
        const auto cls = classes.find(ctor->className);
        if (cls == classes.end()) {
            NearestName nearest(ctor->className);
            for (const auto& known : classes)
                nearest.offer(known.first);
            report(ctor->line, ctor->column,
                   "unknown class " + quoted(ctor->className) +
                       (nearest.best().empty() ? std::string()
                                               : "; did you mean " + quoted(nearest.best()) + "?"));
        } else {
            // Each field given must be declared in the class. A declared field that is not given
            // causes no error.
            for (const auto& field : ctor->fields) {
                bool known = false;
                NearestName nearest(field.first);
                for (const ClassField& declared : cls->second->fields) {
                    known = known || declared.name == field.first;
                    nearest.offer(declared.name);
                }
                if (!known)
                    report(ctor->line, ctor->column,
                           "the class " + quoted(ctor->className) + " has no field " +
                               quoted(field.first) +
                               (nearest.best().empty()
                                    ? std::string()
                                    : "; did you mean " + quoted(nearest.best()) + "?"));
            }
        }
        // The values are checked even when the class is unknown, so that errors inside them show
        // up in the same run.
        for (const auto& field : ctor->fields)
            checkExpr(field.second.get());
        return;
    }
    if (const auto* comprehension = nodeAs<ListComprehensionExpr>(e)) {
        // Checked before the variable is declared: the iterable sees the names outside, while the
        // element and the condition see the new variable.
        checkExpr(comprehension->iterable.get());
        openScope();
        declareLocal(comprehension->varName, "");
        checkExpr(comprehension->element.get());
        checkExpr(comprehension->condition.get());
        closeScope();
        return;
    }
    if (const auto* is = nodeAs<IsExpr>(e)) return checkExpr(is->value.get());
    if (const auto* when = nodeAs<WhenExpr>(e)) {
        checkExpr(when->target.get());
        return checkWhenCases(when->cases);
    }
    if (const auto* map = nodeAs<MapExpr>(e)) {
        for (const auto& entry : map->entries)
            checkExpr(entry.second.get());
        return;
    }
    if (const auto* function = nodeAs<FunctionExpr>(e)) {
        // The body sees the names around it, and its parameters hide them.
        openScope();
        for (const auto& param : function->params) {
            // A parameter is just a pair of name and type without a position, so an unknown type
            // is reported where the function starts.
            if (!param.second.empty()) checkTypeWord(param.second, function->line, function->column);
            declareLocal(param.first, param.second);
        }
        checkStatements(function->body);
        // The body's scope is closed by now, so the result sees the parameters and the names
        // around the function, but no variable declared in the body.
        checkExpr(function->result.get());
        closeScope();
    }
}

void ProgramChecker::checkName(const IdentifierExpr& name) {
    const std::string& n = name.name;
    // The order does not matter here, because it is enough that the name exists somewhere. What it
    // refers to is decided in knownType and checkNamedCall, which look at locals first.
    if (localType(n) || globals.count(n) || controls.count(n) || functions.count(n) ||
        classes.count(n) || typeNames.count(n) || library.exists(n) || isBuiltinFunction(n))
        return;
    if (ast.kelvo && n == ast.kelvo->name) return;
    // The object a constructor or method runs on.
    if (currentClass && n == "_this") return;
    // The pointer, in a canvas's mouse handlers.
    if (inMouseHandler && n == "mouse") return;
    reportUnknownName(n, name.line, name.column, false);
}

void ProgramChecker::reportUnknownName(const std::string& name, int line, int column,
                                       bool called) {
    NearestName nearest(name);
    for (const Local& local : locals)
        nearest.offer(local.name);
    for (const auto& global : globals)
        nearest.offer(global.first);
    for (const auto& function : functions)
        nearest.offer(function.first);
    for (const auto& cls : classes)
        nearest.offer(cls.first);
    // Suggestions follow the use: controls are offered only for a plain name, as they cannot be
    // called, and built-in and library functions only for a call.
    if (!called)
        for (const auto& control : controls)
            nearest.offer(control.first);
    if (called) {
        offerNames(BUILTIN_FUNCTIONS, [&](const char* known) { nearest.offer(known); });
        for (const auto& entry : library.entries())
            nearest.offer(entry.first);
    }
    std::string message =
        std::string(called ? "unknown function " : "unknown name ") + quoted(name);
    // The lookup is optional, and calling an empty std::function would throw, so it is tested
    // first. A shipped library that defines the name is a sure answer and replaces the guess:
    // 'upper' gives "'upper' is in string.kslib" and the import to add.
    const std::string shipped = called && shippedLibraryOf ? shippedLibraryOf(name) : std::string();
    if (!shipped.empty())
        message += "; " + quoted(name) + " is in " + shipped + ": add 'import \"" + shipped +
                   "\";'";
    else if (!nearest.best().empty())
        message += "; did you mean " + quoted(nearest.best()) + "?";
    report(line, column, message);
}

void ProgramChecker::checkCall(const CallExpr& call) {
    // Arguments are checked before the callee is looked at, so they are covered on every early
    // return below.
    for (const auto& argument : call.args)
        checkExpr(argument.get());
    if (call.callee) {
        // obj.method(args): the object's names are checked; the method is found at run time
        // unless the object's class is known from its declaration.
        const auto* member = nodeAs<BinaryExpr>(call.callee.get());
        if (!member || member->op != ".") {
            // make()(x), (fn(x) => x)(1): the callee's value is called.
            const std::string_view type = knownType(call.callee.get());
            if (!type.empty())
                report(call.callee->line, call.callee->column, "cannot call a " + std::string(type));
            return checkExpr(call.callee.get());
        }
        checkExpr(member->left.get());
        const auto* receiver = nodeAs<IdentifierExpr>(member->left.get());
        const auto* method = nodeAs<IdentifierExpr>(member->right.get());
        // Only a plain variable has a declared type to look up. In 'a.b.run()' the receiver is
        // itself a member, so nothing more is checked than the name a.
        if (!receiver || !method) return;
        std::string_view type;
        if (const std::string_view* local = localType(receiver->name))
            type = *local;
        else if (auto global = globals.find(receiver->name); global != globals.end())
            type = global->second;
        const auto cls = classes.find(type);
        // A receiver without a known class ends the check, and so does a function that shares the
        // method's name, since the number of arguments might then be right for that function.
        if (cls == classes.end() || functions.count(method->name) || library.exists(method->name))
            return;
        const ClassMethod* only = nullptr;
        std::size_t count = 0;
        for (const auto& m : cls->second->methods)
            if (m && !m->isConstructor && m->name == method->name) {
                only = m.get();
                ++count;
            }
        // Only a single method of that name gives a definite number. With add(a, b) alone,
        // 'o.add(1)' is told that it takes 2 arguments, not 1. Several methods, or none, are left
        // to the run.
        if (count == 1 && only->params.size() != call.args.size())
            report(call.line, call.column,
                   "the method " + quoted(method->name) + " of " + quoted(type) + " takes " +
                       argumentCount(only->params.size()) + ", not " +
                       std::to_string(call.args.size()),
                   {CheckNote{only->line, only->column, quoted(method->name) + " is defined here"}});
        return;
    }
    checkNamedCall(call);
}

void ProgramChecker::checkNamedCall(const CallExpr& call) {
    const std::string& name = call.name;
    const std::size_t given = call.args.size();
    // Inside a class, a bare method name calls the method on the same object.
    if (currentClass) {
        const ClassMethod* only = nullptr;
        std::size_t count = 0;
        bool fits = false;
        for (const auto& m : currentClass->methods)
            if (m && !m->isConstructor && m->name == name) {
                only = m.get();
                ++count;
                fits = fits || m->params.size() == given;
            }
        // Arguments that fit no method go to the function of the name, when there is one.
        const bool toFunction = count > 0 && !fits && (functions.count(name) || library.exists(name));
        if (count == 1 && !fits && !toFunction)
            report(call.line, call.column,
                   "the method " + quoted(name) + " takes " + argumentCount(only->params.size()) +
                       ", not " + std::to_string(given),
                   {CheckNote{only->line, only->column, quoted(name) + " is defined here"}});
        if (count > 0 && !toFunction) return;
    }
    const auto function = functions.find(name);
    const auto cls = classes.find(name);
    const bool libraryFunction = library.exists(name);
    // A local comes before functions, classes and globals, and the call ends here whatever the
    // outcome. An error needs a name that is nothing else callable, so a variable that shares a
    // function's name is let through.
    if (const std::string_view* type = localType(name)) {
        // A variable may hold a function, which the call calls.
        if (function == functions.end() && cls == classes.end() && !libraryFunction &&
            !isBuiltinFunction(name)) {
            if (!mayHoldFunction(*type))
                report(call.line, call.column, "cannot call a " + std::string(*type));
            else if (const std::string_view kind = localLiteralKind(name); !kind.empty())
                literalCalls.push_back(LiteralCall{name, kind, call.line, call.column});
        }
        return;
    }
    if (function != functions.end()) {
        if (libraryFunction) return; // the library may take other numbers of arguments
        const std::vector<const FuncDef*>& definitions = function->second;
        // One definition with the right number of parameters is enough. If none fits, all of them
        // are listed as notes.
        for (const FuncDef* definition : definitions)
            if (definition->params.size() == given) return;
        std::vector<CheckNote> notes;
        for (const FuncDef* definition : definitions)
            notes.push_back(CheckNote{definition->line, definition->column,
                                      quoted(name) + " is defined here with " +
                                          std::to_string(definition->params.size()) +
                                          (definition->params.size() == 1 ? " parameter"
                                                                          : " parameters")});
        // With one definition of 2 parameters, a call with 3 arguments reads "takes 2 arguments,
        // not 3"; with several, no single number would be true, so it reads "has no definition
        // that takes 3 arguments".
        const std::string takes =
            definitions.size() == 1 ? "takes " + argumentCount(definitions[0]->params.size())
                                    : "has no definition that takes " + argumentCount(given);
        report(call.line, call.column,
               "the function " + quoted(name) + " " + takes +
                   (definitions.size() == 1 ? ", not " + std::to_string(given) : std::string()),
               std::move(notes));
        return;
    }
    if (cls != classes.end()) {
        std::vector<const ClassMethod*> constructors;
        for (const auto& m : cls->second->methods)
            if (m && m->isConstructor) constructors.push_back(m.get());
        // A class without a written constructor gives no number to compare with, so any number of
        // arguments passes.
        if (constructors.empty()) return;
        for (const ClassMethod* constructor : constructors)
            if (constructor->params.size() == given) return;
        std::vector<CheckNote> notes;
        for (const ClassMethod* constructor : constructors)
            notes.push_back(CheckNote{constructor->line, constructor->column,
                                      "a constructor of " + quoted(name) + " is defined here"});
        report(call.line, call.column,
               "no constructor of " + quoted(name) + " takes " + argumentCount(given), notes);
        return;
    }
    if (libraryFunction || isBuiltinFunction(name) || isDrawingCall(name)) return;
    // Globals come after functions, classes and libraries, unlike locals. A global is judged by
    // its type word alone; a literal as its initial value is not followed.
    if (const auto global = globals.find(name); global != globals.end()) {
        if (!mayHoldFunction(global->second))
            report(call.line, call.column, "cannot call a " + std::string(global->second));
        return;
    }
    // The name exists, so calling it unknown and suggesting a similar one would mislead.
    if (controls.count(name)) {
        report(call.line, call.column, quoted(name) + " is not a function; it cannot be called");
        return;
    }
    reportUnknownName(name, call.line, call.column, true);
}

} // namespace Kelvo6
