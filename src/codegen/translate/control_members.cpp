// Members of window controls, of the window and of its timers. A handler sees each control as
// a Value holding its window handle, so a member of that Value means nothing to the window:
// members become calls of the runtime helpers that send the control its messages. Reading a
// control's text stays an ordinary member access (the Value reads the window text). The
// window is named by the window's own name and a timer by its name; their helpers know them
// without a handle value.
#include "codegen/translate/core.hpp"

#include <stdexcept>

namespace Kelvo6 {

namespace {

// The helpers of one member: `read` and `write` for a property (`read` empty for the text of
// a control, which stays an ordinary access), `call` with its argument count for a method.
struct MemberHelpers {
    // Views a string literal of the tables below, so comparing it with a member name builds no
    // string.
    std::string_view name;
    // Empty and null differ here. Empty means the property is read as an ordinary access; null
    // stands only in rows that have a call. A property row must keep this non-null, because
    // controlPropertyHelper turns it into a string_view, which cannot be made from null.
    const char* read;
    // Null in a property row makes the property read-only: controlPropertyHelper then raises an
    // error for an assignment.
    const char* write;
    // Non-null is what marks the row as a method; both lookups decide between property and method
    // by this field alone.
    const char* call;
    // Counts the arguments written in the source, without the receiver that is put before them.
    int args;
};

// Every control has these, and findMember searches them before the table of the control's own
// type, so a name entered here hides the same name in a type's table.
const MemberHelpers COMMON_MEMBERS[] = {
    {"text", "", "kelvo_set_control_text", nullptr, 0},
    {"enabled", "kelvo_get_enabled", "kelvo_set_enabled", nullptr, 0},
    {"visible", "kelvo_get_visible", "kelvo_set_visible", nullptr, 0},
    {"focus", nullptr, nullptr, "kelvo_focus", 0},
};
const MemberHelpers CHECK_MEMBERS[] = {
    {"checked", "kelvo_get_checked", "kelvo_set_checked", nullptr, 0},
};
// The slider and the progress bar both call their member value but use different helpers, so each
// needs its own table.
const MemberHelpers SLIDER_MEMBERS[] = {
    {"value", "kelvo_get_slider_pos", "kelvo_set_slider_pos", nullptr, 0},
};
const MemberHelpers PROGRESS_MEMBERS[] = {
    {"value", "kelvo_get_progress_pos", "kelvo_set_progress_pos", nullptr, 0},
};
// count and selectedText have no write helper, so assigning to them is an error, while
// selectedIndex and items go both ways.
const MemberHelpers LIST_MEMBERS[] = {
    {"add", nullptr, nullptr, "kelvo_list_add", 1},
    {"insert", nullptr, nullptr, "kelvo_list_insert", 2},
    {"remove", nullptr, nullptr, "kelvo_list_remove", 1},
    {"clear", nullptr, nullptr, "kelvo_list_clear", 0},
    {"count", "kelvo_list_count", nullptr, nullptr, 0},
    {"selectedIndex", "kelvo_get_selected_index", "kelvo_set_selected_index", nullptr, 0},
    {"selectedText", "kelvo_get_selected_text", nullptr, nullptr, 0},
    {"items", "kelvo_get_items", "kelvo_set_items", nullptr, 0},
};
const MemberHelpers EDIT_MEMBERS[] = {
    {"readOnly", "kelvo_get_read_only", "kelvo_set_read_only", nullptr, 0},
};
const MemberHelpers CANVAS_MEMBERS[] = {
    {"redraw", nullptr, nullptr, "kelvo_redraw", 0},
};
// The window does not share the common members: focus or visible on it is reported as an unknown
// member.
const MemberHelpers WINDOW_MEMBERS[] = {
    {"title", "kelvo_window_get_title", "kelvo_window_set_title", nullptr, 0},
    {"width", "kelvo_window_width", nullptr, nullptr, 0},
    {"height", "kelvo_window_height", nullptr, nullptr, 0},
    {"close", nullptr, nullptr, "kelvo_window_close", 0},
};
// The timer's enabled has helpers of its own, which take the timer's name instead of a control.
const MemberHelpers TIMER_MEMBERS[] = {
    {"enabled", "kelvo_timer_get_enabled", "kelvo_timer_set_enabled", nullptr, 0},
    {"interval", "kelvo_timer_get_interval", "kelvo_timer_set_interval", nullptr, 0},
    {"start", nullptr, nullptr, "kelvo_timer_start", 0},
    {"stop", nullptr, nullptr, "kelvo_timer_stop", 0},
};

// N is deduced from the array, so a table can grow without a count being kept elsewhere. The
// result points into a table that lives as long as the program.
template <size_t N>
const MemberHelpers* findIn(const MemberHelpers (&table)[N], std::string_view member) {
    for (const MemberHelpers& m : table)
        if (member == m.name) return &m;
    return nullptr;
}

// Picks the table by the type word. Any word besides window and timer reaches the common table, so
// a non-null result does not prove that the type is a control.
const MemberHelpers* findMember(std::string_view type, std::string_view member) {
    // Returning at once for the window and the timer keeps them from falling through to the common
    // members of controls.
    if (type == "window") return findIn(WINDOW_MEMBERS, member);
    if (type == "timer") return findIn(TIMER_MEMBERS, member);
    if (const MemberHelpers* m = findIn(COMMON_MEMBERS, member)) return m;
    if (type == "checkbox" || type == "radio") return findIn(CHECK_MEMBERS, member);
    if (type == "slider") return findIn(SLIDER_MEMBERS, member);
    if (type == "progress") return findIn(PROGRESS_MEMBERS, member);
    if (type == "listbox" || type == "combobox") return findIn(LIST_MEMBERS, member);
    if (type == "entry" || type == "textarea") return findIn(EDIT_MEMBERS, member);
    if (type == "canvas") return findIn(CANVAS_MEMBERS, member);
    // Types without a table of their own, such as button, panel or picture, end here when the
    // member is not a common one.
    return nullptr;
}

// The object and member of an access object.member; null when e is no such access.
const IdentifierExpr* accessedObject(const Expr* e, const std::string*& member) {
    const auto* access = nodeAs<BinaryExpr>(e);
    if (!access || std::string_view(access->op) != ".") return nullptr;
    // Both sides must be plain identifiers. In a.b.c the left operand is itself an access, so the
    // chain is not taken for a member of a control.
    const auto* object = nodeAs<IdentifierExpr>(access->left.get());
    const auto* name = nodeAs<IdentifierExpr>(access->right.get());
    if (!object || !name) return nullptr;
    // Set only on success, and it points into the syntax tree, so it stays valid only as long as
    // the node does.
    member = &name->name;
    return object;
}

std::string ownerText(std::string_view type, const std::string& name) {
    return "the " + std::string(type) + " '" + name + "'";
}

// The control type words, by length and then text, for a look-up without building strings.
bool isControlWord(std::string_view type) {
    static constexpr std::string_view words[] = {
        "button", "text",     "entry", "textarea", "checkbox", "radio",  "combobox", "listbox",
        "slider", "progress", "panel", "group",    "tab",      "canvas", "picture",  "status"};
    // The bounds are the lengths of the shortest word (tab, 3) and of the longest ones (such as
    // textarea, 8). A new word outside them would never match until they are widened.
    if (type.size() < 3 || type.size() > 8) return false;
    for (std::string_view word : words)
        if (word == type) return true;
    return false;
}

} // namespace

bool CodeGeneratorCore::isControlType(const std::string& type) {
    return isControlWord(type);
}

bool CodeGeneratorCore::isControlMember(const std::string& type, const std::string& member) {
    return findMember(type, member) != nullptr;
}

std::string_view CodeGeneratorCore::controlTypeOf(const std::string& name) const {
    if (!nameTypes || nameTypes->empty()) return std::string_view();
    const std::string* found = nameTypes->find(name);
    if (!found || !isControlWord(*found)) return std::string_view();
    return *found;
}

std::string_view CodeGeneratorCore::memberOwnerTypeOf(const std::string& name) const {
    if (!nameTypes || nameTypes->empty()) return std::string_view();
    const std::string* found = nameTypes->find(name);
    if (!found) return std::string_view();
    const std::string_view type = *found;
    // window and timer are accepted here but not by controlTypeOf, since neither has a handle
    // value that could be used like a control's.
    return isControlWord(type) || type == "window" || type == "timer" ? type
                                                                      : std::string_view();
}

// An empty result means that the helper takes no receiver, so callers must also leave out the
// comma after it. A timer t gives its name as a string literal, and a control gives its C++
// variable.
std::string CodeGeneratorCore::memberReceiverText(std::string_view type,
                                                  const std::string& name) const {
    if (type == "window") return std::string();
    if (type == "timer") return "\"" + name + "\"";
    return cppNames.of(name).text();
}

std::string_view CodeGeneratorCore::controlPropertyHelper(const BinaryExpr* e) const {
    const std::string_view op = e->op;
    const bool assign = op == "=";
    // Only a plain assignment and a member access are handled; any other operator yields an empty
    // view and is left to the general translation.
    if (!assign && op != ".") return std::string_view();
    if (!nameTypes || nameTypes->empty()) return std::string_view();
    const std::string* member = nullptr;
    // For an assignment the access is the left operand, for a read it is e itself.
    const IdentifierExpr* object = accessedObject(assign ? e->left.get() : e, member);
    if (!object) return std::string_view();
    const std::string_view type = memberOwnerTypeOf(object->name);
    if (type.empty()) return std::string_view();
    const MemberHelpers* helpers = findMember(type, *member);
    // The errors start only once the owner is known to be a control, the window or a timer, so
    // members of ordinary values never get here.
    if (!helpers)
        throw std::runtime_error(ownerText(type, object->name) + " has no member '" + *member +
                                 "'");
    // A method named without a call has no value to read or assign, so the message shows the call
    // form.
    if (helpers->call)
        throw std::runtime_error(ownerText(type, object->name) + " member '" + *member +
                                 "' is a method: call it as " + object->name + "." + *member +
                                 "()");
    if (assign && !helpers->write)
        throw std::runtime_error(ownerText(type, object->name) + " member '" + *member +
                                 "' can only be read");
    // Neither pointer can be null here: write was tested above, and each row without a call has a
    // read text.
    return assign ? helpers->write : helpers->read;
}

// Expects an e for which controlPropertyHelper gave a non-empty helper; object is used without a
// null test because that call has already established the access.
void CodeGeneratorCore::writeControlProperty(const BinaryExpr* e, std::string_view helper) {
    const std::string* member = nullptr;
    const bool assign = std::string_view(e->op) == "=";
    const IdentifierExpr* object = accessedObject(assign ? e->left.get() : e, member);
    const std::string receiver = memberReceiverText(memberOwnerTypeOf(object->name), object->name);
    mainOut << helper << "(" << receiver;
    if (assign) {
        // For the window the receiver is empty, so a title assignment becomes
        // kelvo_window_set_title(value), while a timer t gets kelvo_timer_set_interval("t",
        // value).
        if (!receiver.empty()) mainOut << ", ";
        generateExpr(e->right.get());
    }
    mainOut << ")";
}

bool CodeGeneratorCore::writeDrawingCall(const CallExpr* e) {
    struct Drawing {
        std::string_view name;
        size_t least, most;
    };
    // The names double as the endings of the runtime helpers, so an entry needs a helper called
    // kelvo_draw_ plus exactly that name.
    static const Drawing DRAWINGS[] = {
        {"line", 4, 4},        {"rect", 4, 4},     {"fillRect", 4, 4},
        {"ellipse", 4, 4},     {"fillEllipse", 4, 4}, {"drawText", 3, 3},
        {"pen", 1, 2},         {"brush", 1, 1},    {"font", 1, 1},
    };
    // A function of the program with the same name wins over the drawing call, so a script may
    // define its own line or rect.
    if (!drawingCalls || signatureOf(e->name) ||
        (functionNames && functionNames->contains(e->name)))
        return false;
    for (const Drawing& d : DRAWINGS) {
        if (std::string_view(e->name) != d.name) continue;
        // The count is checked before anything is written, so an error leaves no half-written call
        // in the output. With three arguments, pen reports that it takes 1 or 2 arguments, not 3.
        if (e->args.size() < d.least || e->args.size() > d.most) {
            const std::string count = d.least == d.most
                                          ? std::to_string(d.least)
                                          : std::to_string(d.least) + " or " +
                                                std::to_string(d.most);
            throw std::runtime_error("the drawing call " + e->name + "() takes " + count +
                                     (d.most == 1 ? " argument" : " arguments") + ", not " +
                                     std::to_string(e->args.size()));
        }
        mainOut << "kelvo_draw_" << e->name << "(";
        for (size_t i = 0; i < e->args.size(); ++i) {
            if (i > 0) mainOut << ", ";
            generateExpr(e->args[i].get());
        }
        mainOut << ")";
        return true;
    }
    return false;
}

// Returning false writes nothing, so the caller can go on and translate e as another kind of call.
// Once the owner is known, a wrong member or count is an error instead.
bool CodeGeneratorCore::writeMemberCall(const CallExpr* e) {
    if (!nameTypes || nameTypes->empty()) return false;
    const std::string* methodName = nullptr;
    const IdentifierExpr* object = accessedObject(e->callee.get(), methodName);
    if (!object) return false;
    const std::string_view type = memberOwnerTypeOf(object->name);
    if (type.empty()) return false;
    const std::string& method = *methodName;
    const MemberHelpers* helpers = findMember(type, method);
    // A property used as a method, such as count() on a listbox, is refused here too, because its
    // row has no call.
    if (!helpers || !helpers->call) {
        throw std::runtime_error(ownerText(type, object->name) + " has no method '" + method +
                                 "'");
    }
    if (static_cast<int>(e->args.size()) != helpers->args)
        throw std::runtime_error(ownerText(type, object->name) + " method '" + method +
                                 "' takes " + std::to_string(helpers->args) +
                                 (helpers->args == 1 ? " argument" : " arguments") + ", not " +
                                 std::to_string(e->args.size()));
    const std::string receiver = memberReceiverText(type, object->name);
    mainOut << helpers->call << "(" << receiver;
    for (size_t i = 0; i < e->args.size(); ++i) {
        // The first argument needs a comma only when a receiver stands before it: a listbox insert
        // writes receiver, index and text, whereas the window's close has neither receiver nor
        // arguments.
        if (i > 0 || !receiver.empty()) mainOut << ", ";
        generateExpr(e->args[i].get());
    }
    mainOut << ")";
    return true;
}

} // namespace Kelvo6
