// A window of many components and command handlers is written in parts: creation functions
// called by CreateControls, and handler functions found through WM_COMMAND's table.
#include "gen_builders.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

using GenWindowParts = GenFixture;

// A window of `count` buttons b0, b1, ..., each with a click handler calling go<i>(); b49 also
// has a double-click handler of the script, so that its identifier has two handlers.
struct ButtonWindow {
    Kelvo kelvo;
    Script script;
    explicit ButtonWindow(int count) {
        kelvo.name = "W";
        for (int i = 0; i < count; ++i) {
            auto button = component("button", "b" + std::to_string(i));
            button->events["click"] = stmts(callStmt("go" + std::to_string(i)));
            kelvo.components.push_back(std::move(button));
        }
        // This handler is added whatever `count` is. With 49 buttons it names a button that is not
        // among the components, so there are 50 handlers for 49 components; with 120 it is the
        // second handler of an existing button, making 121.
        script.handlers.push_back(handler("b49", "dblclick", stmts(callStmt("twice"))));
    }
};

// The text from the line starting with `head` to the next line "}" (both included).
std::string functionText(const std::string& text, const std::string& head) {
    // The leading line feed lets `head` match only at the start of a line, so an indented call of
    // a function is not taken for its definition. A head on the very first line of the text would
    // not match either.
    const std::size_t start = text.find("\n" + head);
    if (start == std::string::npos) return std::string();
    // An indented closing brace does not match, only one in the first column. For "\nf {\n}\n"
    // start is 0 and end is 4, so substr(1, 6) gives "f {\n}\n" with its final line feed.
    const std::size_t end = text.find("\n}\n", start);
    return text.substr(start + 1, end - start + 2);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Resuming one character past each match also counts overlapping ones: "aa" occurs twice in
    // "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(GenWindowParts, AWindowOfOnePartKeepsOneCreationFunctionAndOneSwitch) {
    // 49 buttons: 50 command handlers, 49 components.
    ButtonWindow window(49);
    gen.generateKelvo(&window.kelvo, &window.script);
    const std::string text = takeMain();
    // Fifty handlers and 49 components still fit in one part, so neither numbered function name
    // may turn up in the output, as a definition or as a call.
    EXPECT_EQ(std::string::npos, text.find("kelvo_create_controls_"));
    EXPECT_EQ(std::string::npos, text.find("kelvo_commands_"));
    EXPECT_NE(std::string::npos, text.find("            case WM_COMMAND:\n"
                                           "        switch (LOWORD(wParam)) {\n"));
    EXPECT_EQ(49u, count(functionText(text, "void CreateControls"), "CreateWindowExA("));
}

TEST_F(GenWindowParts, ManyComponentsAreCreatedInPartsInTheirOrder) {
    ButtonWindow window(120);
    gen.generateKelvo(&window.kelvo, &window.script);
    const std::string text = takeMain();
    EXPECT_EQ("void CreateControls(HWND hWnd) {\n"
              "    hMainWnd = hWnd;\n"
              "    kelvo_create_controls_1();\n"
              "    kelvo_create_controls_2();\n"
              "    kelvo_create_controls_3();\n"
              "}\n",
              functionText(text, "void CreateControls"));
    const std::string parts[] = {functionText(text, "static void kelvo_create_controls_1() {"),
                                 functionText(text, "static void kelvo_create_controls_2() {"),
                                 functionText(text, "static void kelvo_create_controls_3() {")};
    // Part p covers the buttons from firsts[p] up to but not including firsts[p + 1], so 120
    // buttons split into 50, 50 and 20; the last entry is only an end mark.
    const int firsts[] = {0, 50, 100, 120};
    for (int part = 0; part < 3; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(std::size_t(firsts[part + 1] - firsts[part]),
                  count(parts[part], "CreateWindowExA("));
        // Each component keeps its text and its identifier, in declaration order.
        for (int i = firsts[part]; i < firsts[part + 1]; ++i)
            EXPECT_NE(std::string::npos,
                      parts[part].find("    // Control: b" + std::to_string(i) + "\n" +
                                       "    h_b" + std::to_string(i) + " = CreateWindowExA(\n"))
                << i;
        // Identifiers run on across the parts, from 1001 for b0: the second part must hold 1051
        // for b50 and the third 1101 for b100.
        EXPECT_NE(std::string::npos,
                  parts[part].find("(HMENU)" + std::to_string(1001 + firsts[part]) + ","));
    }
    // The parts come before CreateControls, which calls them.
    EXPECT_LT(text.find("kelvo_create_controls_3() {"), text.find("void CreateControls"));
}

TEST_F(GenWindowParts, ManyCommandHandlersRunInPartsFoundByTheirLastIdentifier) {
    // Each table entry expected below holds the highest identifier of its part, and the first
    // entry not below the command wins: 1051 fails 1051 <= 1050, passes 1051 <= 1100 and so runs
    // kelvo_commands_2. The entries therefore have to stay in ascending order.
    ButtonWindow window(120);
    gen.generateKelvo(&window.kelvo, &window.script);
    const std::string text = takeMain();
    // The 50th handler is the first of b49's two: both stay in the first part.
    EXPECT_NE(std::string::npos, text.find("            case WM_COMMAND:\n"
                                           "                {\n"
                                           "                    static const struct {\n"
                                           "                        int last;\n"
                                           "                        LRESULT (*run)(HWND, WPARAM, "
                                           "LPARAM);\n"
                                           "                    } kelvo_command_parts[] = {\n"
                                           "                        {1050, kelvo_commands_1},\n"
                                           "                        {1100, kelvo_commands_2},\n"
                                           "                        {1120, kelvo_commands_3},\n"
                                           "                    };\n"
                                           "                    for (const auto& part : "
                                           "kelvo_command_parts)\n"
                                           "                        if (LOWORD(wParam) <= "
                                           "part.last) return part.run(hWnd, wParam, lParam);\n"
                                           "                }\n"
                                           "                break;\n"));
    const std::string first = functionText(
        text, "static LRESULT kelvo_commands_1(HWND hWnd, WPARAM wParam, LPARAM lParam) {");
    // There is one case per button, 1001 to 1050 for b0 to b49, but 51 handlers, since both of
    // b49's share case 1050. Splitting them would leave one unreachable, as the table sends an
    // identifier to a single part.
    EXPECT_EQ(50u, count(first, ": {\n"));
    EXPECT_EQ(51u, count(first, "kelvo_handler_failed(hWnd, "));
    const std::size_t twice = first.find("        case 1050: {\n"
                                         "        if (HIWORD(wParam) == BN_DOUBLECLICKED) {\n");
    // The next search starts at this position, so a miss has to end the test here.
    ASSERT_NE(std::string::npos, twice);
    EXPECT_LT(twice, first.find("if (HIWORD(wParam) == BN_CLICKED) {\n", twice));
    EXPECT_EQ(std::string::npos, first.find("case 1051:"));
    // A command the part does not handle goes where the window procedure sends it.
    EXPECT_NE(std::string::npos, first.find("        default: break;\n"
                                            "    }\n"
                                            "    return DefWindowProcA(hWnd, WM_COMMAND, wParam, "
                                            "lParam);\n"
                                            "}\n"));
    const std::string last = functionText(
        text, "static LRESULT kelvo_commands_3(HWND hWnd, WPARAM wParam, LPARAM lParam) {");
    // Identifiers 1101 to 1120 remain for the last part, ending with b119 and its go119().
    EXPECT_EQ(20u, count(last, ": {\n"));
    EXPECT_NE(std::string::npos, last.find("go119();"));
    // The window procedure keeps only the table, so no handler's failure call may be left in it.
    EXPECT_EQ(0u, count(functionText(text, "LRESULT CALLBACK WndProc"), "kelvo_handler_failed"));
    EXPECT_EQ(0, indent);
}

} // namespace
} // namespace Kelvo6
