// What the program declares, its window and its scripts.
#include "checker/program_checker.hpp"

#include "ast/name_distance.hpp"
#include "checker/known_names.hpp"

namespace Kelvo6 {

namespace {

// The view is copied into a std::string first because a string_view has no + with a plain literal.
// The result owns its text and can outlive the name passed in.
std::string quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// Gives the tail of an error message, such as "; did you mean 'width'?", or an empty string when
// no name came near enough. Callers can therefore append it without a test of their own.
std::string didYouMean(const NearestName& nearest) {
    return nearest.best().empty() ? std::string()
                                  : "; did you mean " + quoted(nearest.best()) + "?";
}

// Only the count 1 keeps the bare word: 1 gives "1 parameter", while 0 and 2 give "0 parameters"
// and "2 parameters". The plural is a plain "s", so pass only words that form it that way.
std::string countOf(std::size_t n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

} // namespace

// Functions may share a name as long as their parameter counts differ, so two definitions clash
// only when both match. Parameter types play no part in this.
void ProgramChecker::collectScript(const Script& script) {
    for (const auto& function : script.functions) {
        if (!function) continue;
        // The lookup creates an empty list for a name seen for the first time, so the loop below
        // finds nothing to clash with.
        std::vector<const FuncDef*>& definitions = functions[function->name];
        for (const FuncDef* earlier : definitions)
            if (earlier->params.size() == function->params.size()) {
                report(function->line, function->column,
                       "the function " + quoted(function->name) + " is defined twice with " +
                           countOf(function->params.size(), "parameter"),
                       {CheckNote{earlier->line, earlier->column, "the first definition is here"}});
                // One report per definition is enough. With three definitions of f taking one
                // parameter, the second and the third each get a single error, and both point back
                // to the first.
                break;
            }
        // A clashing definition is stored too, which keeps the list complete and in source order.
        definitions.push_back(function.get());
    }
}

// Fills the tables that the checks of handlers and bodies look names up in, so it has to run
// before them. The keys are string_views that own no text, which means the syntax tree must stay
// alive and unchanged as long as the tables are used.
void ProgramChecker::collectDeclarations() {
    if (ast.script) collectScript(*ast.script);
    // Both scripts feed the same function table. A function in the window's script that matches
    // one of the global script in name and parameter count counts as a second definition, and
    // being collected later, it is the one reported.
    if (ast.kelvo && ast.kelvo->script) collectScript(*ast.kelvo->script);
    for (const auto& cls : ast.classes) {
        if (!cls) continue;
        // emplace leaves an existing entry alone, so the table keeps the first class of a name and
        // added.first leads to it for the note.
        const auto added = classes.emplace(cls->name, cls.get());
        if (!added.second)
            report(cls->line, cls->column, "the class " + quoted(cls->name) + " is defined twice",
                   {CheckNote{added.first->second->line, added.first->second->column,
                              "the first definition is here"}});
    }
    // The declared type word is kept along with the name. When a global's name repeats, the first
    // entry stays and nothing is reported here.
    for (const auto& global : ast.globals)
        if (global) globals.emplace(global->name, global->typeName);
    // Names from typename, using and able end up in one table because only their presence matters.
    // The bool is a filler, and what an alias stands for is not stored.
    for (const std::string& name : ast.typeNames)
        typeNames.emplace(name, true);
    for (const auto& alias : ast.usings)
        typeNames.emplace(alias.first, true);
    for (const AbleDef& able : ast.ables)
        typeNames.emplace(able.name, true);
    if (ast.kelvo)
        for (const auto& component : ast.kelvo->components)
            if (component) controls.emplace(component->name, component.get());
}

// The window flag picks both the list that decides whether the setting exists and the list the
// hint is drawn from. The two must stay paired, or the hint could suggest a setting that is then
// refused.
void ProgramChecker::checkSetting(const Property& property, bool window) {
    const bool known = window ? isWindowSetting(property.name) : isComponentSetting(property.name);
    if (!known) {
        NearestName nearest(property.name);
        offerNames(window ? WINDOW_SETTINGS : COMPONENT_SETTINGS,
                   [&](const char* name) { nearest.offer(name); });
        report(property.nameLine, property.nameColumn,
               std::string(window ? "the window" : "a component") + " has no setting " +
                   quoted(property.name) + didYouMean(nearest));
        // The value of an unknown setting is left unchecked, so a misspelt name gives one error
        // and not a trail of them.
        return;
    }
    checkExpr(property.value.get());
    // The type is empty when the text alone does not tell it, and such a value passes. With width,
    // a string literal is reported, while a value known only to the running program is let
    // through.
    const std::string_view type = knownType(property.value.get());
    if (isNumberSetting(property.name) && (type == "string" || type == "bool"))
        report(property.line, property.column,
               quoted(property.name) + " takes a number, not a " + std::string(type));
}

void ProgramChecker::checkWindow(const Kelvo& kelvo) {
    for (const Property& property : kelvo.properties)
        checkSetting(property, true);
    for (const auto& component : kelvo.components)
        if (component) checkComponent(*component);
}

void ProgramChecker::checkComponent(const Component& component) {
    for (const Property& property : component.properties)
        checkSetting(property, false);
    // The places carry the position of each event name for error messages, while the bodies are
    // walked from component.events below. A body is checked even when its event name was reported
    // as unknown.
    for (const Component::EventPlace& place : component.eventPlaces)
        if (!isControlEvent(place.event)) {
            NearestName nearest(place.event);
            offerNames(CONTROL_EVENTS, [&](const char* name) { nearest.offer(name); });
            report(place.line, place.column,
                   "the " + component.type + " " + quoted(component.name) + " has no event " +
                       quoted(place.event) + didYouMean(nearest));
        }
    for (const auto& event : component.events) {
        startBody();
        enterHandler(event.first);
        checkStatements(event.second);
        // The empty name matches none of the mouse or paint events, so both flags drop to false
        // and the next body does not inherit them.
        enterHandler("");
    }
}

void ProgramChecker::checkScripts() {
    const Kelvo* kelvo = ast.kelvo.get();
    const Script* windowScript = kelvo ? kelvo->script.get() : nullptr;
    // A script named for something else than the window: the name is checked where a window
    // would take it (after the window, or with handlers).
    auto checkScriptName = [&](const Script& script) {
        // Without a window there is no name to compare with, so a script may then be called
        // anything.
        if (!kelvo || script.writtenName == kelvo->name) return;
        report(script.line, script.column,
               "no window is named " + quoted(script.writtenName) + "; the window is " +
                   quoted(kelvo->name));
    };
    if (windowScript) checkScriptName(*windowScript);
    if (ast.script) {
        const Script& global = *ast.script;
        // Only a global script that has handlers is tied to the window. There are three cases: no
        // window, so each handler is reported; a window with its own script, so each handler here
        // is reported as outside it; otherwise this script serves the window and its name must
        // match.
        if (!global.handlers.empty()) {
            if (!kelvo) {
                for (const auto& handler : global.handlers)
                    if (handler)
                        report(handler->line, handler->column,
                               "a handler needs a window, and the program has none");
            } else if (windowScript) {
                for (const auto& handler : global.handlers)
                    if (handler)
                        report(handler->line, handler->column,
                               "this handler is outside the window's script " +
                                   quoted(kelvo->name + ".script") + ", so it never runs");
            } else {
                checkScriptName(global);
            }
        }
        // Handlers reported above are still walked, so mistakes inside their bodies show up in the
        // same run.
        for (const auto& handler : global.handlers)
            if (handler) checkHandler(*handler, global);
        for (const auto& function : global.functions)
            if (function) checkFunction(*function);
    }
    if (windowScript) {
        for (const auto& handler : windowScript->handlers)
            if (handler) checkHandler(*handler, *windowScript);
        for (const auto& function : windowScript->functions)
            if (function) checkFunction(*function);
    }
}

// First matches the target and event against the window and its controls, then walks the body
// whatever the outcome. With no window the first part is skipped, since checkScripts has already
// reported each such handler.
void ProgramChecker::checkHandler(const EventHandler& handler, const Script& script) {
    (void)script;
    const Kelvo* kelvo = ast.kelvo.get();
    if (kelvo) {
        const auto control = controls.find(handler.target);
        const bool window = handler.target == kelvo->name;
        // Menu entries: "bar_Quit" for the entry "Quit" of the menu "bar".
        bool menuEntry = false;
        if (control == controls.end() && !window) {
            // For "bar_Quit" the underscore is at index 3, so substr(0, 3) gives "bar", which must
            // be a control of type "menu". A control or window whose full name matches is taken
            // first and never gets here.
            const std::size_t underscore = handler.target.find('_');
            if (underscore != std::string::npos) {
                const auto menu = controls.find(std::string_view(handler.target).substr(0, underscore));
                menuEntry = menu != controls.end() && menu->second->type == "menu";
            }
        }
        if (control == controls.end() && !window && !menuEntry) {
            NearestName nearest(handler.target);
            for (const auto& named : controls)
                nearest.offer(named.first);
            // The window's own name is a valid target as well, so it competes with the controls
            // for the hint.
            nearest.offer(kelvo->name);
            report(handler.line, handler.column,
                   "the window has no control named " + quoted(handler.target) +
                       didYouMean(nearest));
        } else if (window ? !isWindowEvent(handler.event) && !isControlEvent(handler.event)
                          : !isControlEvent(handler.event)) {
            NearestName nearest(handler.event);
            offerNames(window ? WINDOW_EVENTS : CONTROL_EVENTS,
                       [&](const char* name) { nearest.offer(name); });
            report(handler.line, handler.column,
                   quoted(handler.target) + " has no event " + quoted(handler.event) +
                       didYouMean(nearest));
        }
    }
    startBody();
    enterHandler(handler.event);
    checkStatements(handler.body);
    enterHandler("");
}

// Both flags are assigned on every call, so entering a handler also clears what the previous one
// set. For "mousemove" the mouse flag is true and the paint flag false.
void ProgramChecker::enterHandler(const std::string& event) {
    inPaintHandler = event == "paint";
    inMouseHandler = event == "mousedown" || event == "mousemove" || event == "mouseup";
}

void ProgramChecker::checkFunction(const FuncDef& function) {
    startBody();
    openScope();
    for (const auto& param : function.params) {
        // An empty type word marks a parameter written without a type, which has nothing to check.
        // Errors in a type word are placed at the function's own line and column.
        if (!param.second.empty()) checkTypeWord(param.second, function.line, function.column);
        declareLocal(param.first, param.second);
    }
    checkStatements(function.body);
    closeScope();
}

// Looks for duplicate fields and methods first, then walks the first values and the method bodies
// with the fields in scope.
void ProgramChecker::checkClass(const ClassDef& cls) {
    std::unordered_map<std::string_view, const ClassField*> fields;
    for (const ClassField& field : cls.fields) {
        const auto added = fields.emplace(field.name, &field);
        if (!added.second)
            report(field.line, field.column,
                   "the class " + quoted(cls.name) + " has two fields named " + quoted(field.name),
                   {CheckNote{added.first->second->line, added.first->second->column,
                              "the first is here"}});
    }
    std::unordered_map<std::string_view, std::vector<const ClassMethod*>> methods;
    for (const auto& method : cls.methods) {
        if (!method) continue;
        // Constructors go through the same table as methods and are told apart only by parameter
        // count; isConstructor changes just the wording of the message.
        std::vector<const ClassMethod*>& same = methods[method->name];
        for (const ClassMethod* earlier : same)
            if (earlier->params.size() == method->params.size()) {
                report(method->line, method->column,
                       std::string(method->isConstructor ? "a constructor" : "the method " +
                                                                                 quoted(method->name)) +
                           " of " + quoted(cls.name) + " is defined twice with " +
                           countOf(method->params.size(), "parameter"),
                       {CheckNote{earlier->line, earlier->column, "the first definition is here"}});
                break;
            }
        same.push_back(method.get());
    }
    // Has to be set before any expression of the class is walked and is cleared at the end, so
    // that code checked later is not taken for part of this class.
    currentClass = &cls;
    // First values see the fields (those before and after them) as a method does.
    startBody();
    openScope();
    // All fields are declared before any first value is checked. With a single loop, a first value
    // naming a later field would be reported as unknown.
    for (const ClassField& field : cls.fields)
        declareLocal(field.name, field.type);
    for (const ClassField& field : cls.fields)
        if (field.firstValue) checkExpr(field.firstValue.get());
    closeScope();
    for (const auto& method : cls.methods) {
        if (!method) continue;
        startBody();
        openScope();
        for (const ClassField& field : cls.fields)
            declareLocal(field.name, field.type);
        // Parameters get a scope of their own inside that of the fields, so a parameter with a
        // field's name hides the field. The two closeScope calls below undo both scopes.
        openScope();
        // A method parameter is stored with its type first and its name second, the reverse of a
        // function's parameter in checkFunction. Swapping them would declare the type word as a
        // variable.
        for (const auto& param : method->params)
            declareLocal(param.second, param.first);
        checkStatements(method->body);
        closeScope();
        closeScope();
    }
    currentClass = nullptr;
}

} // namespace Kelvo6
