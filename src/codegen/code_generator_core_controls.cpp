// Properties of window controls. A handler sees each control as a Value holding its window
// handle, so a member of that Value means nothing to the window: assigning a control's text,
// and reading or assigning the check state of a check box or radio button or the position of a
// slider or progress bar, become calls of the runtime helpers that send the control its
// messages. Reading text, and every other member, stays an ordinary member access.
#include "codegen/code_generator_core.hpp"

namespace Kelvo6 {

namespace {

// The control and member of an access control.member; null when e is no such access.
const IdentifierExpr* accessedObject(const Expr* e, std::string& member) {
    const auto* access = dynamic_cast<const BinaryExpr*>(e);
    if (!access || access->op != ".") return nullptr;
    const auto* object = dynamic_cast<const IdentifierExpr*>(access->left.get());
    const auto* name = dynamic_cast<const IdentifierExpr*>(access->right.get());
    if (!object || !name) return nullptr;
    member = name->name;
    return object;
}

std::string helperFor(const std::string& type, const std::string& member, bool assign) {
    if (member == "text") return assign ? "kelvo_set_control_text" : "";
    if (member == "checked" && (type == "checkbox" || type == "radio"))
        return assign ? "kelvo_set_checked" : "kelvo_get_checked";
    if (member == "value" && type == "slider")
        return assign ? "kelvo_set_slider_pos" : "kelvo_get_slider_pos";
    if (member == "value" && type == "progress")
        return assign ? "kelvo_set_progress_pos" : "kelvo_get_progress_pos";
    return std::string();
}

} // namespace

bool CodeGeneratorCore::isControlType(const std::string& type) {
    static const std::set<std::string> words = {
        "button", "text",     "entry", "textarea", "checkbox", "radio",  "combobox", "listbox",
        "slider", "progress", "panel", "group",    "tab",      "canvas", "picture",  "status"};
    return words.count(type) > 0;
}

std::string CodeGeneratorCore::controlTypeOf(const std::string& name) const {
    if (!nameTypes) return std::string();
    auto found = nameTypes->find(name);
    if (found == nameTypes->end() || !isControlType(found->second)) return std::string();
    return found->second;
}

std::string CodeGeneratorCore::controlPropertyHelper(const BinaryExpr* e) const {
    const bool assign = e->op == "=";
    if (!assign && e->op != ".") return std::string();
    std::string member;
    const IdentifierExpr* control = accessedObject(assign ? e->left.get() : e, member);
    if (!control) return std::string();
    const std::string type = controlTypeOf(control->name);
    return type.empty() ? std::string() : helperFor(type, member, assign);
}

void CodeGeneratorCore::writeControlProperty(const BinaryExpr* e, const std::string& helper) {
    std::string member;
    const bool assign = e->op == "=";
    const IdentifierExpr* control = accessedObject(assign ? e->left.get() : e, member);
    mainOut << helper << "(" << control->name;
    if (assign) {
        mainOut << ", ";
        generateExpr(e->right.get());
    }
    mainOut << ")";
}

} // namespace Kelvo6
