// The facts that the window code asks of each component of the window (see componentFacts).
#include "codegen/generator.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

// Fills componentFacts with one byte per component, at the component's own index in
// kelvo.components; a null entry keeps 0. Until this has run for the window, anyComponentHas
// answers from whatever the vector held before.
void CodeGenerator::findComponentFacts(const Kelvo& kelvo) {
    const auto& components = kelvo.components;
    componentFacts.assign(components.size(), 0);
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component* component = components[i].get();
        if (!component) continue;
        const std::string_view type = component->type;
        std::uint8_t facts = 0;
        if (type != "menu" && type != "timer") facts |= FACT_HANDLE;
        // A component with settings of its own gets both bits, so FACT_COLOURS never stands
        // without FACT_COLOURS_WITHIN.
        if (hasColorSettings(*component))
            facts |= FACT_COLOURS | FACT_COLOURS_WITHIN;
        else if (hasColoursWithin(*component))
            facts |= FACT_COLOURS_WITHIN;
        if (isOneOf(type, {"text", "checkbox", "radio", "group"})) facts |= FACT_STATIC;
        // Reads the FACT_COLOURS bit, so it must stay after the colour test. An entry without
        // color settings of its own gets no FACT_EDIT_COLOURS.
        if ((facts & FACT_COLOURS) && isOneOf(type, {"entry", "textarea", "listbox", "combobox"}))
            facts |= FACT_EDIT_COLOURS;
        if (type == "combobox") facts |= FACT_COMBO;
        if (type == "slider") facts |= FACT_SLIDER;
        if (type == "tab") facts |= FACT_TAB;
        componentFacts[i] = facts;
    }
}

// A mask of several bits is answered true when a component has at least one of them.
bool CodeGenerator::anyComponentHas(std::uint8_t fact) const {
    return std::any_of(componentFacts.begin(), componentFacts.end(),
                       [fact](std::uint8_t facts) { return (facts & fact) != 0; });
}

} // namespace Kelvo6
