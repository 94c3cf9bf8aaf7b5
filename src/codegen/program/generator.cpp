// The generator object itself and the small helpers shared by the window, control and event
// generation: control identifiers, control creation text and colours.
#include "codegen/generator.hpp"

#include <stdexcept>

namespace Kelvo6 {

CodeGenerator::CodeGenerator(const ReplacementTable& table, TextBuffer& mainOut,
                             TextBuffer& headerOut, int& indent)
    : CodeGeneratorCore(mainOut, headerOut, indent), table(table) {}

const BodySummary& CodeGenerator::summaryOf(const StmtList& body) const {
    scratchSummary.clear();
    scanner.scan(body, scratchSummary, SUMMARY_NAMES);
    return scratchSummary;
}

void CodeGenerator::addDebugLine(const std::string& line) {
    if (debugMode) addLine("// [DEBUG] " + line);
    addLine(line);
}

const int* CodeGenerator::componentIdSlot(std::string_view name) const {
    if (!window || !positionsKnown || positionsOf != window) return nullptr;
    const std::size_t at = componentNames.find(name);
    return at == NameSet::npos || at >= componentIds.size() ? nullptr : &componentIds[at];
}

int* CodeGenerator::componentIdSlot(std::string_view name) {
    return const_cast<int*>(static_cast<const CodeGenerator&>(*this).componentIdSlot(name));
}

int CodeGenerator::givenControlId(std::string_view name) const {
    const std::size_t at = controlIds.names.find(name);
    if (at != NameSet::npos) return controlIds.ids[at];
    const int* slot = componentIdSlot(name);
    return slot ? *slot : 0;
}

int CodeGenerator::getControlId(const std::string& name) {
    const std::size_t at = controlIds.names.find(name);
    if (at != NameSet::npos) return controlIds.ids[at];
    if (int* slot = componentIdSlot(name)) {
        if (*slot == 0) *slot = ++nextControlId;
        return *slot;
    }
    ++nextControlId;
    controlIds.texts.push_back(name);
    controlIds.names.insert(controlIds.texts.back());
    controlIds.ids.push_back(nextControlId);
    return nextControlId;
}

int CodeGenerator::getControlIdOfTreeName(const std::string& name) {
    if (int* slot = componentIdSlot(name)) {
        // Asked for before the window's names were known, it has its identifier in controlIds.
        const std::size_t at = controlIds.names.find(name);
        if (at != NameSet::npos) return controlIds.ids[at];
        if (*slot == 0) *slot = ++nextControlId;
        return *slot;
    }
    const auto at = controlIds.names.add(name);
    if (!at.second) return controlIds.ids[at.first];
    controlIds.ids.push_back(++nextControlId);
    return nextControlId;
}

std::string CodeGenerator::colorToRGB(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return text;
    // std::stoi reads as much of each group as is hexadecimal; a group that starts with
    // something else leaves the text as it is, which the colour handler refuses in words.
    int r = 0;
    int g = 0;
    int b = 0;
    try {
        r = std::stoi(text.substr(1, 2), nullptr, 16);
        g = std::stoi(text.substr(3, 2), nullptr, 16);
        b = std::stoi(text.substr(5, 2), nullptr, 16);
    } catch (const std::invalid_argument&) {
        return text;
    }
    return "RGB(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
}

CodeGenerator::ColorSettings CodeGenerator::readColorSettings(const Component& component) {
    ColorSettings settings;
    for (const Property& prop : component.properties) {
        if (prop.name != "color" && prop.name != "background") continue;
        std::string colour;
        if (const auto* lit = nodeAs<LiteralExpr>(prop.value.get())) {
            if (lit->value.isString())
                colour = lit->value.asString();
            else if (lit->value.isColor())
                colour = lit->value.asColor();
        }
        (prop.name == "color" ? settings.text : settings.background) = colour;
        (prop.name == "color" ? settings.textProperty : settings.backgroundProperty) = &prop;
    }
    return settings;
}

namespace {

// Whether a colour property gives a colour text (see readColorSettings).
bool givesColour(const Property* prop) {
    if (!prop) return false;
    const auto* lit = nodeAs<LiteralExpr>(prop->value.get());
    return lit && (lit->value.isString() || lit->value.isColor()) && !lit->value.text().empty();
}

} // namespace

bool CodeGenerator::hasColorSettings(const Component& component) {
    // The last property of each name is the one that counts.
    const Property* text = nullptr;
    const Property* background = nullptr;
    for (const Property& prop : component.properties) {
        if (prop.name == "color")
            text = &prop;
        else if (prop.name == "background")
            background = &prop;
    }
    return givesColour(text) || givesColour(background);
}

bool CodeGenerator::hasColoursWithin(const Component& component) {
    if (hasColorSettings(component)) return true;
    if (component.type != "group" && component.type != "panel" && component.type != "canvas")
        return false;
    for (const auto& child : component.children)
        if (child && hasColorSettings(*child)) return true;
    return false;
}

bool CodeGenerator::hasCustomColors(const Kelvo* kelvo) const {
    if (!kelvo) return false;
    for (const auto& component : kelvo->components)
        if (component && hasColoursWithin(*component)) return true;
    return false;
}

void CodeGenerator::emitCreateWindow(const std::string& name, std::string_view className,
                                     std::string_view text, unsigned long style, int x, int y,
                                     int width, int height, int id) {
    lineStart() << "// Control: " << name << '\n';
    lineStart() << "h_" << name << " = CreateWindowExA(\n";
    lineStart() << "    0, \"" << className << "\", utf8_to_acp(\"";
    writeEscaped(mainOut, text);
    mainOut << "\").c_str(),\n";
    lineStart() << "    " << style << ", " << x << ", " << y << ", " << width << ", " << height
                << ",\n";
    lineStart() << "    hMainWnd, (HMENU)" << id << ", hInst, NULL);\n";
    addLine("");
}

} // namespace Kelvo6
