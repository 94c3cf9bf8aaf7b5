#pragma once

// Declaration records and the AST root: what one source file declares at its top level.
//
// Plain data with public fields. Every record has exactly one owner; records held through a
// pointer are held by std::unique_ptr, and destroying the AST destroys the whole tree.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ast/nodes.hpp"

namespace Kelvo6 {

// name = value; in a window or component body. `value` is never null after parsing.
struct Property {
    std::string name;
    ExprPtr value;
    int line = 0;   // where the value starts in the source (for messages)
    int column = 0;
    int nameLine = 0; // where the name is
    int nameColumn = 0;
};

// One control of the window.
struct Component {
    std::string type;
    std::string name;
    std::vector<Property> properties;
    // Never filled by the parser; consumers still walk it.
    std::vector<std::unique_ptr<Component>> children;
    // Event name to handler statements; a later handler of the same name replaces the earlier.
    std::map<std::string, StmtList> events;
    // Where each handler's event name is written, in source order (for messages).
    struct EventPlace {
        std::string event;
        int line;
        int column;
    };
    std::vector<EventPlace> eventPlaces;
    int line = 0; // where the name is in the source (for messages)
    int column = 0;
};

// [on] target.event { body } in a script.
struct EventHandler {
    std::string target;
    std::string event;
    StmtList body;
    int line = 0; // where the target is in the source (for messages)
    int column = 0;
};

// A free or script function. `params` pairs are (name, type word or empty).
struct FuncDef {
    std::string name;
    std::string returnType;
    std::vector<std::pair<std::string, std::string>> params;
    StmtList body;
    int line = 0; // where the name is in the source (for messages)
    int column = 0;
};

// A script body: its functions and event handlers. `name` is the window's name, or empty.
struct Script {
    std::string name;
    // The name written before ".script" (empty for none), and where it is.
    std::string writtenName;
    int line = 0;
    int column = 0;
    std::vector<std::unique_ptr<FuncDef>> functions;
    std::vector<std::unique_ptr<EventHandler>> handlers;
};

// The window declaration.
struct Kelvo {
    std::string name;
    std::vector<Property> properties;
    std::vector<std::unique_ptr<Component>> components;
    std::unique_ptr<Script> script;
    int line = 0; // where the name is in the source (for messages)
    int column = 0;
};

// A data field of a class: type first, then name.
struct ClassField {
    std::string type;
    std::string name;
    int line = 0; // where the name is in the source (for messages)
    int column = 0;
    // The first value written after "=": computed for each new object; null for none.
    std::shared_ptr<const Expr> firstValue = nullptr;
};

// A class constructor or method, or an able method signature. Class methods store `params`
// as (type, name); able methods store them as (name, type).
struct ClassMethod {
    std::string name;
    std::string returnType;
    std::vector<std::pair<std::string, std::string>> params;
    StmtList body;
    bool isConstructor = false;
    int line = 0; // where the name is in the source (for messages)
    int column = 0;
};

struct ClassDef {
    std::string name;
    int line = 0; // where the name is in the source (for messages)
    int column = 0;
    std::vector<ClassField> fields;
    std::vector<std::unique_ptr<ClassMethod>> methods;
};

// A named list of method signatures without bodies.
struct AbleDef {
    std::string name;
    std::vector<std::unique_ptr<ClassMethod>> methods;
};

// Everything one source file declares. Read-only once parsing has finished.
struct AST {
    std::unique_ptr<Kelvo> kelvo;
    // The global script: free functions and scripts read before any window.
    std::unique_ptr<Script> script;
    std::vector<std::string> imports;
    std::map<std::string, std::string> usings;
    std::vector<std::unique_ptr<ClassDef>> classes;
    std::vector<std::string> typeNames;
    std::vector<AbleDef> ables;
    // Variables declared at the top level or directly in a script body, in source order; they
    // live for the whole run of the generated program.
    std::vector<std::unique_ptr<VarDeclStmt>> globals;
};

} // namespace Kelvo6
