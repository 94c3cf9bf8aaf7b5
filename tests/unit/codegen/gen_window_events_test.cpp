// The window program's answers to messages other than WM_COMMAND: colours of named and short
// forms, colours of edits, list boxes and combo boxes, events reported through scroll and
// notify messages, and the styles that make controls report clicks.
#include "gen_builders.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

#include <stdexcept>

namespace Kelvo6 {
namespace {

using namespace gen;

// Runs source text through lexer, parser and generator, so these tests cover the path from the
// written window to the C++ text. Tokens and tree are members and so outlive the call. The result
// is everything held in mainOut, which is why tests that generate several programs call takeMain()
// before each one.
struct GenWindowEvents : GenFixture {
    // Generates the program of `source` and returns main.cpp.
    std::string generateMain(const std::string& source) {
        tokens = Lexer(source).tokenize();
        Parser parser(tokens);
        ast = parser.parse();
        gen.generate(*ast, "m", "i", false, false);
        return mainOut.str();
    }
    TokenList tokens;
    std::unique_ptr<AST> ast;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(GenWindowEvents, ColourNamesAndShortFormsBecomeRgb) {
    struct Case {
        const char* written;
        const char* rgb;
    };
    // Names match in any mix of cases. In the three-digit form each digit is doubled: #f80 is read
    // as ff, 88, 00 and gives 255, 136, 0, and #0A3 gives 0, 170, 51. That entry also shows that a
    // colour may be written without quotes.
    const Case cases[] = {
        {"\"red\"", "RGB(255, 0, 0)"},       {"\"Navy\"", "RGB(0, 0, 128)"},
        {"\"AQUA\"", "RGB(0, 255, 255)"},    {"\"silver\"", "RGB(192, 192, 192)"},
        {"\"gray\"", "RGB(128, 128, 128)"},  {"\"fuchsia\"", "RGB(255, 0, 255)"},
        {"\"olive\"", "RGB(128, 128, 0)"},   {"\"teal\"", "RGB(0, 128, 128)"},
        {"\"#f80\"", "RGB(255, 136, 0)"},    {"#0A3", "RGB(0, 170, 51)"},
        {"\"#FF8000\"", "RGB(255, 128, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        takeMain();
        const std::string main = generateMain(std::string("kelvo W { text t { color = ") +
                                              c.written + "; background = \"white\"; } }");
        // Both assignments are expected as neighbouring lines, text colour first. The constant
        // white background shows that one component can set the two together.
        EXPECT_TRUE(contains(main, "                        textColor = " + std::string(c.rgb) +
                                       ";\n"
                                       "                        bgColor = RGB(255, 255, 255);\n"))
            << main;
    }
}

TEST_F(GenWindowEvents, UnknownColourNamesTheComponentAndTheColour) {
    // The three ways to fail are an unknown name, a wrong number of digits and a character that is
    // no hex digit. In the first source a faultless component stands before ok, so the message has
    // to name the component with the bad colour and not just the first one.
    const char* sources[] = {
        "kelvo W { text a { } button ok { color = \"grey\"; } }",
        "kelvo W { button ok { background = \"#12\"; } }",
        "kelvo W { button ok { color = \"#12G\"; } }",
    };
    const char* colours[] = {"'grey'", "'#12'", "'#12G'"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sources[i]);
        try {
            generateMain(sources[i]);
            // Reached only if generation raised nothing. ADD_FAILURE records that without ending
            // the test, so the remaining sources are still tried.
            ADD_FAILURE() << "no error raised";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_TRUE(contains(message, "component 'ok'")) << message;
            EXPECT_TRUE(contains(message, colours[i])) << message;
        }
    }
}

TEST_F(GenWindowEvents, ColouredEditsAndListsAnswerTheirOwnColourMessages) {
    // Identifiers follow the order of the components: pick is 1001, name 1002 and crust 1003. The
    // coloured entry needs WM_CTLCOLOREDIT and the coloured combo box needs the list box message
    // too. The parts of a combo box are windows of their own, so GetDlgCtrlID does not give the
    // combo box's identifier; the handler compares handles and replaces id before choosing
    // colours. pick gets this block as well, though it has no colour.
    const std::string main = generateMain("kelvo W {\n"
                                          "    combobox pick { }\n"
                                          "    entry name { background = \"yellow\"; }\n"
                                          "    combobox crust { color = \"blue\"; }\n"
                                          "}\n");
    // The combo boxes' edit fields and lists take the identifier of their combo box.
    EXPECT_TRUE(contains(main,
                         "            case WM_COMMAND:\n"
                         "                break;\n"
                         "            case WM_CTLCOLOREDIT:\n"
                         "            case WM_CTLCOLORLISTBOX:\n"
                         "            case WM_CTLCOLORSTATIC: {\n"
                         "                HDC hdc = (HDC)wParam;\n"
                         "                HWND hCtrl = (HWND)lParam;\n"
                         "                int id = GetDlgCtrlID(hCtrl);\n"
                         "                {\n"
                         "                    COMBOBOXINFO cbi = { sizeof(COMBOBOXINFO) };\n"
                         "                    if (GetComboBoxInfo(h_pick, &cbi) && (hCtrl == "
                         "cbi.hwndItem || hCtrl == cbi.hwndList)) id = 1001;\n"
                         "                }\n"
                         "                {\n"
                         "                    COMBOBOXINFO cbi = { sizeof(COMBOBOXINFO) };\n"
                         "                    if (GetComboBoxInfo(h_crust, &cbi) && (hCtrl == "
                         "cbi.hwndItem || hCtrl == cbi.hwndList)) id = 1003;\n"
                         "                }\n"
                         "                COLORREF textColor = RGB(0, 0, 0);\n"))
        << main;
    // Only the background was set, so its assignment comes straight after the case label and the
    // text colour keeps its default, RGB(0, 0, 0).
    EXPECT_TRUE(contains(main, "                    case 1002: {\n"
                               "                        bgColor = RGB(255, 255, 0);\n"));
    EXPECT_TRUE(contains(main, "                    case 1003: {\n"
                               "                        textColor = RGB(0, 0, 255);\n"));
}

TEST_F(GenWindowEvents, ColouredStaticsAloneKeepTheStaticColourHandler) {
    const std::string main =
        generateMain("kelvo W { combobox pick { } button b { color = \"red\"; } }");
    // The colour defaults follow directly on the id: with no coloured edit or list, the uncoloured
    // combo box brings in neither the extra messages nor the look-up of its parts.
    EXPECT_TRUE(contains(main, "            case WM_COMMAND:\n"
                               "                break;\n"
                               "            case WM_CTLCOLORSTATIC: {\n"
                               "                HDC hdc = (HDC)wParam;\n"
                               "                HWND hCtrl = (HWND)lParam;\n"
                               "                int id = GetDlgCtrlID(hCtrl);\n"
                               "                COLORREF textColor = RGB(0, 0, 0);\n"));
    EXPECT_FALSE(contains(main, "WM_CTLCOLOREDIT"));
    EXPECT_FALSE(contains(main, "COMBOBOXINFO"));
}

// Scroll messages carry the control's handle in lParam, which is null for the window's own scroll
// bars, hence the test. The message is sent again as WM_COMMAND, with the control's identifier in
// the low word and the scroll code in the high word, so that one dispatch serves these events too.
const char* SCROLL_FORWARD = "            case WM_HSCROLL:\n"
                             "            case WM_VSCROLL:\n"
                             "                if (lParam) SendMessageA(hWnd, WM_COMMAND, "
                             "MAKEWPARAM(GetDlgCtrlID((HWND)lParam), LOWORD(wParam)), lParam);\n"
                             "                return 0;\n";
// A tab reports a new page as TCN_SELCHANGE. It is passed on as LBN_SELCHANGE, the code a list box
// sends, so select handlers can be reached through the same WM_COMMAND dispatch.
const char* NOTIFY_FORWARD = "            case WM_NOTIFY: {\n"
                             "                LPNMHDR nmh = (LPNMHDR)lParam;\n"
                             "                if (nmh && nmh->code == TCN_SELCHANGE) "
                             "SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nmh->idFrom, "
                             "LBN_SELCHANGE), (LPARAM)nmh->hwndFrom);\n"
                             "                break;\n"
                             "            }\n";

TEST_F(GenWindowEvents, SliderScrollAndTabSelectReachTheCommandDispatch) {
    // Handlers written on the component and in the window's script both count.
    const std::string main = generateMain("kelvo W {\n"
                                          "    slider level { on scroll { go(); } }\n"
                                          "    tab pages { }\n"
                                          "}\n"
                                          "W.script { on pages.select { go(); } }\n");
    // The scroll case has to come right after the break that closes the command dispatch. The
    // position itself is not used further; finding it is the check.
    const size_t dispatchEnd = main.find("\n    break;\n            case WM_HSCROLL:\n");
    ASSERT_NE(std::string::npos, dispatchEnd) << main;
    EXPECT_TRUE(contains(main, std::string(SCROLL_FORWARD) + NOTIFY_FORWARD +
                                   "            case WM_DPICHANGED:\n"
                               "                kelvo_apply_dpi(hWnd, HIWORD(wParam), (const RECT*)lParam);\n"
                               "                return 0;\n"
                               "            case WM_DESTROY: {\n"));
}

TEST_F(GenWindowEvents, NoForwardingWithoutSuchHandlers) {
    // Each component misses the condition by one detail: a slider without a scroll handler, a
    // button that is merely named scroll and handles scroll, a tab without a select handler, and a
    // list box, whose selection already arrives as WM_COMMAND.
    const std::string main = generateMain("kelvo W {\n"
                                          "    slider level { on change { go(); } }\n"
                                          "    button scroll { on scroll { go(); } }\n"
                                          "    tab pages { on click { go(); } }\n"
                                          "    listbox names { on select { go(); } }\n"
                                          "}\n");
    EXPECT_FALSE(contains(main, "WM_HSCROLL"));
    EXPECT_FALSE(contains(main, "WM_NOTIFY"));
}

TEST_F(GenWindowEvents, HandlerVariableOfAControlsNameHidesTheControl) {
    const std::string main = generateMain("kelvo W {\n"
                                          "    text total { }\n"
                                          "    button ok { on click { value total = 1; } }\n"
                                          "    button other { on click { go(total); } }\n"
                                          "}\n");
    EXPECT_TRUE(contains(main, "            if (HIWORD(wParam) == BN_CLICKED) {\n"
                               "                try {\n"
                               "                    kelvo_call_record kelvo_record(\"ok.click\");\n"
                               "                    kelvo_line = 3;\n"
                               "                    Value total = \n"))
        << main;
    // A handler declares only the controls it names.
    EXPECT_TRUE(contains(main, "                try {\n"
                               "                    kelvo_call_record kelvo_record(\"other.click\");\n"
                               "                    Value total = Value::makeHandle((void*)h_total);\n"
                               "                    kelvo_line = 4;\n"
                               "go(total);\n"
                               "                } catch (...) {\n"
                               "                    kelvo_handler_failed(hWnd, \"other.click\");\n"
                               "                }\n"))
        << main;
}

TEST_F(GenWindowEvents, NotifyStylesOnlyForControlsWithSuchHandlers) {
    struct Case {
        const char* component;
        const char* style;
    };
    // 1342177280 is the style of a plain button or text here. Adding 16384 gives 1342193664 and
    // adding 256 gives 1342177536. The rows with click on a button and change on a text show that
    // other events leave the style alone.
    const Case cases[] = {
        // BS_NOTIFY (16384) lets buttons report double clicks.
        {"button b { on dblclick { go(); } }", "1342193664"},
        {"checkbox b { on dblclick { go(); } }", "1342193667"},
        {"button b { on click { go(); } }", "1342177280"},
        // SS_NOTIFY (256) lets texts and pictures report clicks.
        {"text b { on click { go(); } }", "1342177536"},
        {"picture b { on click { go(); } }", "1342178062"},
        {"text b { on change { go(); } }", "1342177280"},
        {"text b { }", "1342177280"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        takeMain();
        const std::string main = generateMain(std::string("kelvo W { ") + c.component + " }");
        // The style is matched with its indentation and the comma after it, so part of a longer
        // number cannot pass for it.
        EXPECT_TRUE(contains(main, "        " + std::string(c.style) + ", 0, 0, 100, 30,\n"))
            << main;
    }
    // A handler of the script counts as well.
    takeMain();
    const std::string main =
        generateMain("kelvo W { button b { } }\nW.script { on b.dblclick { go(); } }\n");
    EXPECT_TRUE(contains(main, "        1342193664, 0, 0, 100, 30,\n")) << main;
}

} // namespace
} // namespace Kelvo6
