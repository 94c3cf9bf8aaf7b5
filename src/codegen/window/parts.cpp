// A window of many components or command handlers is written in parts: its components are
// created by functions of a bounded number of components each, and its command handlers run in
// functions of a bounded number of handlers each, which WM_COMMAND finds through a table of
// their last identifiers. g++ compiles one function of thousands of controls or handlers in
// time that grows much faster than the function; parts of a bounded size keep its time growing
// with the window. A window that fits in one part keeps the one CreateControls and the one
// WM_COMMAND switch.
#include "codegen/generator.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

// At most this many components per creation function and (about) this many command handlers
// per dispatch function: all handlers of one identifier go to the same part.
constexpr std::size_t COMPONENTS_PER_PART = 50;
constexpr std::size_t HANDLERS_PER_PART = 50;

} // namespace

std::size_t CodeGenerator::writeControlParts(const Kelvo& kelvo) {
    const std::size_t count = kelvo.components.size();
    if (count <= COMPONENTS_PER_PART) return 0;
    std::size_t parts = 0;
    for (std::size_t first = 0; first < count; first += COMPONENTS_PER_PART) {
        const std::size_t last = std::min(count, first + COMPONENTS_PER_PART);
        lineStart() << "// Components " << first + 1 << "-" << last << " of " << count << ".\n";
        lineStart() << "static void kelvo_create_controls_" << ++parts << "() {\n";
        ++indent;
        for (std::size_t i = first; i < last; ++i)
            generateComponent(kelvo.components[i].get());
        --indent;
        addLine("}");
        addLine("");
    }
    return parts;
}

void CodeGenerator::writeControlPartCalls(std::size_t parts) {
    for (std::size_t part = 1; part <= parts; ++part)
        lineStart() << "kelvo_create_controls_" << part << "();\n";
}

std::vector<int> CodeGenerator::writeCommandParts(const Kelvo* kelvo, const Script* script) {
    std::vector<int> lastIds;
    // Counted first, so that a window of few handlers gives out no identifier before its
    // dispatcher does.
    std::size_t count = 0;
    for (const HandlerRef& handler : windowHandlers(kelvo, script))
        if (handlerKind(kelvo, handler) == HandlerKind::Command) ++count;
    if (count <= HANDLERS_PER_PART) return lastIds;
    const std::vector<CommandHandler> commands = commandHandlers(kelvo, script);
    const CommandHandler* const end = commands.data() + commands.size();
    for (const CommandHandler* first = commands.data(); first != end;) {
        const CommandHandler* last = first + std::min<std::size_t>(HANDLERS_PER_PART, end - first);
        while (last != end && last[-1].id == last->id) ++last;
        lastIds.push_back(last[-1].id);
        lineStart() << "// Command handlers of the identifiers " << first->id << "-" << last[-1].id
                    << ".\n";
        lineStart() << "static LRESULT kelvo_commands_" << lastIds.size()
                    << "(HWND hWnd, WPARAM wParam, LPARAM lParam) {\n";
        ++indent;
        addLine("switch (LOWORD(wParam)) {");
        writeCommandCases(kelvo, first, last);
        addLine("    default: break;");
        addLine("}");
        // What the window procedure does with a command it leaves to the default.
        addLine("return DefWindowProcA(hWnd, WM_COMMAND, wParam, lParam);");
        --indent;
        addLine("}");
        addLine("");
        first = last;
    }
    return lastIds;
}

void CodeGenerator::writeCommandPartTable(const std::vector<int>& lastIds) {
    addLine("            {");
    addLine("                static const struct {");
    addLine("                    int last;");
    addLine("                    LRESULT (*run)(HWND, WPARAM, LPARAM);");
    addLine("                } kelvo_command_parts[] = {");
    for (std::size_t part = 0; part < lastIds.size(); ++part)
        lineStart() << "                    {" << lastIds[part] << ", kelvo_commands_" << part + 1
                    << "},\n";
    addLine("                };");
    addLine("                for (const auto& part : kelvo_command_parts)");
    addLine("                    if (LOWORD(wParam) <= part.last) return part.run(hWnd, wParam, "
            "lParam);");
    addLine("            }");
    addLine("            break;");
}

} // namespace Kelvo6
