/*
 * Answers whether a name belongs to the language itself by walking fixed lists of words. Each
 * public function hands one list to listHas, which compares entries until it meets the closing
 * null. Nothing here changes while the program runs, so the calls need no set-up and no order.
 * Some of the lists are also declared in the header, so that callers can pass them to offerNames
 * and suggest a near name.
 */
#include "checker/known_names.hpp"

namespace Kelvo6 {

// Each list ends in a null.
const char* const BUILTIN_FUNCTIONS[] = {
    "print", "alert", "readLine",
    // Declared by the headers the generated program includes when it calls them.
    "writeFile", "readFile", "appendFile", "sin", "cos", "tan", "asin", "acos", "atan", "sqrt",
    "pow", "exp", "log", "log10", "abs", "ceil", "floor", "round", "min", "max", "rand", "srand",
    "atoi", "atof", "exit", "time", "clock", "gmtime", "localtime", "mktime", "createDirectory",
    "listFiles", "fileExists", "directoryExists", "deleteFile", "copyFile", "moveFile",
    "getPathInfo", "printf", "sprintf", "fprintf", "sort", "reverse", "find", "count", "remove",
    "unique", "lower_bound", "upper_bound", nullptr};

// A const array at namespace scope is private to its source file unless declared extern before.
// The header does that for the lists used elsewhere but not for this one, COMPONENT_TYPES or
// NUMBER_SETTINGS, so these need an extern line there before other files can use them.
const char* const DRAWING_CALLS[] = {"line", "rect",  "fillRect", "ellipse", "fillEllipse",
                                     "drawText", "pen", "brush", "font", nullptr};

const char* const TYPE_WORDS[] = {
    "value",  "int",      "double",   "string",   "bool",    "array",   "container", "map",
    "button", "text",     "entry",    "textarea", "checkbox", "radio",  "combobox",  "listbox",
    "slider", "progress", "panel",    "group",    "tab",     "canvas",  "picture",   "menu",
    "timer",  "window",   "color",    "font",     "position", "size",   "rect",      "cursor",
    "icon",   "void",     "file",     "function", nullptr};

// Not simply a part of TYPE_WORDS: "status" is a component type here but no type word there. A new
// component has to be considered for both lists.
const char* const COMPONENT_TYPES[] = {
    "button", "text",     "entry",  "textarea", "checkbox", "radio",   "combobox", "listbox",
    "slider", "progress", "panel",  "group",    "tab",      "canvas",  "picture",  "status",
    "menu",   "timer",    nullptr};

const char* const COMPONENT_SETTINGS[] = {"x",   "y",     "width", "height", "text",
                                          "min", "max",   "value", "src",    "items",
                                          "menu", "interval", "enabled", "color", "background",
                                          "font", nullptr};

const char* const WINDOW_SETTINGS[] = {"title",   "width",   "height",      "color",
                                       "background", "font", "icon",      "version",
                                       "company", "description", nullptr};

// Shared by components and the window. A name must also be in the matching settings list, because
// checkSetting tests that first; for the window only "width" and "height" are in both.
const char* const NUMBER_SETTINGS[] = {"x",   "y",   "width", "height",  "min",
                                       "max", "value", "interval", nullptr};

const char* const CONTROL_EVENTS[] = {"click", "dblclick",  "change",    "select",  "scroll", "tick",
                                      "paint", "mousedown", "mousemove", "mouseup", nullptr};

// These add to CONTROL_EVENTS for a handler of the window, which may use either list: "click"
// passes there although it is missing here.
const char* const WINDOW_EVENTS[] = {"load", "resize", "close", nullptr};

namespace {

// Comparing a string_view with a C string compares the characters, not the addresses. The whole
// name must match, including case, so "Click" is not found where "click" is listed.
bool listHas(const char* const* names, std::string_view name) {
    for (; *names; ++names)
        if (name == *names) return true;
    return false;
}

} // namespace

bool isBuiltinFunction(std::string_view name) {
    return listHas(BUILTIN_FUNCTIONS, name);
}
bool isDrawingCall(std::string_view name) {
    return listHas(DRAWING_CALLS, name);
}
bool isTypeWord(std::string_view name) {
    return listHas(TYPE_WORDS, name);
}
bool isComponentType(std::string_view name) {
    return listHas(COMPONENT_TYPES, name);
}
bool isComponentSetting(std::string_view name) {
    return listHas(COMPONENT_SETTINGS, name);
}
bool isWindowSetting(std::string_view name) {
    return listHas(WINDOW_SETTINGS, name);
}
bool isNumberSetting(std::string_view name) {
    return listHas(NUMBER_SETTINGS, name);
}
bool isControlEvent(std::string_view name) {
    return listHas(CONTROL_EVENTS, name);
}
bool isWindowEvent(std::string_view name) {
    return listHas(WINDOW_EVENTS, name);
}

} // namespace Kelvo6
