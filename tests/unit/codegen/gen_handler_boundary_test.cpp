// Handlers as the window program runs them: each declares the handle values of the controls
// its body names and nothing more, and runs inside a boundary that reports an error in a
// message box naming the handler.
#include "gen_builders.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

// Fixture that drives a whole program through lexer, parser and generator, so that the tests
// compare the C++ text left in mainOut and headerOut. Most expected texts are exact, spaces and
// line breaks included: the wrapping code is indented, while the translated statements of a
// handler's body start at column 0. A change of layout in the generator therefore breaks these
// tests as surely as a change of meaning.
struct GenHandlerBoundary : GenFixture {
    // One test may call this several times. The generator is the same object each time and goes on
    // counting control identifiers, so only a test's first program can rely on its first control
    // being 1001. The fourth argument, the debug flag, stays off.
    void generateSource(const std::string& source) {
        tokens = Lexer(source).tokenize();
        Parser parser(tokens);
        ast = parser.parse();
        gen.generate(*ast, "m", "i", false, false);
    }
    // Kept in the fixture rather than in generateSource(), so the tokens the parser was built on
    // are still there while the test looks at the output; the next call replaces them.
    TokenList tokens;
    std::unique_ptr<AST> ast;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts overlapping matches too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa". The tests use it where a second copy would be an error that contains()
// cannot see.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

// The first body names a and c but not b, so two handles are expected, declared inside the try and
// before the first statement that uses them.
TEST_F(GenHandlerBoundary, HandlersDeclareOnlyTheControlsTheyName) {
    generateSource("kelvo W {\n"
                   "    text a { } text b { } text c { }\n"
                   "    button ok { on click { a.text = \"x\"; if (true) { value c = 1; } go(c); } }\n"
                   "    button other { on click { value b = 2; b = b + 1; } }\n"
                   "}\n");
    const std::string main = mainOut.str();
    EXPECT_TRUE(contains(main, "                try {\n"
                               "                    Value a = Value::makeHandle((void*)h_a);\n"
                               "                    Value c = Value::makeHandle((void*)h_c);\n"
                               "kelvo_set_control_text(a, std::string(\"x\"));\n"))
        << main;
    // A variable declared in an inner block does not hide the control from the rest of the
    // body, so c keeps its handle; b is declared at the top of the second body and has none.
    EXPECT_EQ(1u, count(main, "Value c = Value::makeHandle"));
    EXPECT_EQ(0u, count(main, "Value b = Value::makeHandle"));
    // Owning the event is not enough to get a handle: ok's body never names ok itself.
    EXPECT_EQ(0u, count(main, "Value ok = Value::makeHandle"));
}

// Each of the 300 bodies names just its own button, so 300 declarations are expected. Declaring
// every control in every handler would give 300 * 300 = 90000 and make the text grow with the
// square of the program.
TEST_F(GenHandlerBoundary, ManyHandlersGrowTheTextLinearly) {
    std::string source = "kelvo W {\n";
    for (int i = 0; i < 300; ++i)
        source += "button b" + std::to_string(i) + " { on click { b" + std::to_string(i) +
                  ".text = \"done\"; } }\n";
    source += "}\n";
    generateSource(source);
    EXPECT_EQ(300u, count(mainOut.str(), "Value::makeHandle"));
}

// Covers both places a handler can be written, inside the component and in the window's script.
// Either way the name reported is control, dot, event.
TEST_F(GenHandlerBoundary, EveryHandlerReportsItsErrorsUnderItsName) {
    generateSource("kelvo W {\n"
                   "    button ok { on click { throw \"bad\"; } }\n"
                   "}\n"
                   "W.script { on ok.dblclick { return 1; } }\n");
    const std::string main = mainOut.str();
    // The catch takes every exception type, so a thrown script value such as "bad" ends here and
    // does not leave the window procedure.
    EXPECT_TRUE(contains(main, "                } catch (...) {\n"
                               "                    kelvo_handler_failed(hWnd, \"ok.click\");\n"
                               "                }\n"))
        << main;
    EXPECT_TRUE(contains(main, "kelvo_handler_failed(hWnd, \"ok.dblclick\");"));
    // The expected text stops after the first parameter, so the rest of the signature may change
    // without touching this test.
    EXPECT_TRUE(contains(headerOut.str(), "inline void kelvo_handler_failed(HWND window, "));
}

// The reporting function goes into the header only when a handler needs it; a button without
// events must bring in neither the function nor a try block.
TEST_F(GenHandlerBoundary, ProgramsWithoutHandlersCarryNoBoundary) {
    generateSource("kelvo W { button ok { } }\n");
    EXPECT_FALSE(contains(headerOut.str(), "kelvo_handler_failed"));
    EXPECT_FALSE(contains(mainOut.str(), "try {"));
}

TEST_F(GenHandlerBoundary, TimersTickThroughTheirOwnMessage) {
    generateSource("int n = 0;\n"
                   "kelvo W {\n"
                   "    timer clock { interval = 100; on tick { n = n + 1; } }\n"
                   "    button go { on click { clock.start(); } }\n"
                   "}\n"
                   "W.script { on clock.tick { clock.stop(); } }\n");
    const std::string main = mainOut.str();
    // The clock is the first component and takes identifier 1001; its interval of 100 is passed
    // on. The same 1001 must come back as the case label below, because WM_TIMER carries the
    // timer's identifier in wParam.
    EXPECT_TRUE(contains(main, "    // Timer: clock\n"
                               "    kelvo_timer_create(\"clock\", 1001, 100, true);\n"))
        << main;
    // The script's handler first, then the component's, both in the one case.
    EXPECT_TRUE(contains(main, "            case WM_TIMER:\n"
                               "                switch (wParam) {\n"
                               "                    case 1001: {\n"
                               "                        try {\n"
                               "kelvo_timer_stop(\"clock\");\n"
                               "                        } catch (...) {\n"
                               "                            kelvo_handler_failed(hWnd, "
                               "\"clock.tick\");\n"
                               "                        }\n"
                               "                        try {\n"
                               "(n = (n + 1));\n"))
        << main;
    // The end of the timer case is pinned together with what follows it: the inner switch closes,
    // the message is answered with 0, and the DPI and destroy cases come next.
    EXPECT_TRUE(contains(main, "                        break;\n"
                               "                    }\n"
                               "                }\n"
                               "                return 0;\n"
                               "            case WM_DPICHANGED:\n"
                               "                kelvo_apply_dpi(hWnd, HIWORD(wParam), (const RECT*)lParam);\n"
                               "                return 0;\n"
                               "            case WM_DESTROY: {\n"));
    // A tick never reaches the command dispatch.
    EXPECT_EQ(1u, count(main, "case 1001:"));
    EXPECT_TRUE(contains(headerOut.str(), "inline void kelvo_timer_create(const char* name, "));
}

// The program has one canvas with handlers and one without. Only pad, with identifier 1001, gets a
// case under WM_DRAWITEM; for plain the generator writes just a remark.
TEST_F(GenHandlerBoundary, CanvasesPaintAndSeeTheMouse) {
    generateSource("kelvo W {\n"
                   "    canvas pad {\n"
                   "        on paint { pen(\"red\", 2); rect(0, 0, 10, 10); drawText(1, 2, \"a\"); }\n"
                   "        on mousedown { pad.redraw(); }\n"
                   "    }\n"
                   "    canvas plain { }\n"
                   "}\n"
                   "W.script { on pad.mouseup { print(mouse.x); } }\n");
    const std::string main = mainOut.str();
    EXPECT_TRUE(contains(main, "    // Canvas: pad (drawn by its handlers)\n"));
    EXPECT_TRUE(contains(main, "    // Canvas: plain requires WM_DRAWITEM handling\n"));
    // The drawing calls are given no device context, so the paint object built from the item has
    // to stand before them. It is declared outside the try and thus lives until the case ends,
    // even when the handler throws. TRUE tells Windows that the item was drawn.
    EXPECT_TRUE(contains(main, "            case WM_DRAWITEM: {\n"
                               "                const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;\n"
                               "                switch (wParam) {\n"
                               "                    case 1001: {\n"
                               "                        KelvoCanvasPaint paint(item);\n"
                               "                        try {\n"
                               "kelvo_draw_pen(std::string(\"red\"), 2);\n"
                               "kelvo_draw_rect(0, 0, 10, 10);\n"
                               "kelvo_draw_drawText(1, 2, std::string(\"a\"));\n"
                               "                        } catch (...) {\n"
                               "                            kelvo_handler_failed(hWnd, \"pad.paint\");\n"
                               "                        }\n"
                               "                        break;\n"
                               "                    }\n"
                               "                }\n"
                               "                return TRUE;\n"
                               "            }\n"))
        << main;
    // The three mouse messages share one case, WM_MOUSEMOVE included although no handler here asks
    // for it. The position is tested against the canvas once, then the value mouse is made once
    // for all handlers, and msg chooses which of them runs.
    EXPECT_TRUE(contains(main, "            case WM_LBUTTONDOWN:\n"
                               "            case WM_LBUTTONUP:\n"
                               "            case WM_MOUSEMOVE: {\n"
                               "                POINT at;\n"
                               "                if (kelvo_canvas_mouse(hWnd, h_pad, msg, lParam, &at)) {\n"
                               "                    Value mouse = kelvo_mouse_value(at);\n"
                               "                    if (msg == WM_LBUTTONDOWN) {\n"
                               "                        try {\n"
                               "                            Value pad = Value::makeHandle((void*)h_pad);\n"
                               "kelvo_redraw(pad);\n"))
        << main;
    // The body names only mouse, which comes from the enclosing block, so no handle is declared
    // before the statement.
    EXPECT_TRUE(contains(main, "                    if (msg == WM_LBUTTONUP) {\n"
                               "                        try {\n"
                               "std::cout << Value(mouse.get(\"x\", 8)).toString() << std::endl;\n"))
        << main;
    EXPECT_TRUE(contains(headerOut.str(), "struct KelvoCanvasPaint {"));
}

TEST_F(GenHandlerBoundary, DrawingNamesAreCallsOnlyWhereACanvasPaints) {
    // Without a paint handler the names are ordinary calls; a function of the program keeps
    // its name; a wrong number of arguments stops the build.
    generateSource("kelvo W { button b { on click { line(1, 2, 3, 4); } } }\n");
    // The leading line break matters: it ties the call to the start of a line, so a translated
    // kelvo_draw_line(1, 2, 3, 4) would not match.
    EXPECT_TRUE(contains(mainOut.str(), "\nline(1, 2, 3, 4);\n"));
    takeMain();
    generateSource("kelvo W { canvas c { on paint { line(1, 2, 3, 4); } } }\n"
                   "W.script { line(a, b, c, d) { } }\n");
    // Here a canvas does paint, but the script defines its own line() with four parameters, and
    // that one wins over the drawing call.
    EXPECT_TRUE(contains(mainOut.str(), "\nline(1, 2, 3, 4);\n"));
    takeMain();
    try {
        generateSource("kelvo W { canvas c { on paint { pen(); } } }\n");
        // Reached only if generation succeeds. An exception of a type other than runtime_error
        // passes the catch and fails the test through the framework.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("the drawing call pen() takes 1 or 2 arguments, not 0", error.what());
    }
}

// Every program also has an entry, because read-only and disabled edit controls send
// WM_CTLCOLORSTATIC as well. The expected code leaves those to the default handling by checking
// the class name first.
TEST_F(GenHandlerBoundary, StaticControlsTakeTheWindowsBackground) {
    for (const char* type : {"text", "checkbox", "radio", "group"}) {
        SCOPED_TRACE(type);
        takeMain();
        generateSource(std::string("kelvo W { ") + type + " t { } entry e { } }\n");
        // The expected text holds no control identifiers, which differ from pass to pass as the
        // generator goes on counting.
        EXPECT_TRUE(contains(mainOut.str(),
                             "            case WM_CTLCOLORSTATIC: {\n"
                             "                char controlClass[8] = {0};\n"
                             "                GetClassNameA((HWND)lParam, controlClass, sizeof controlClass);\n"
                             "                if (lstrcmpiA(controlClass, \"Edit\") == 0) break;\n"
                             "                SetTextColor((HDC)wParam, GetSysColor(COLOR_WINDOWTEXT));\n"
                             "                SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));\n"
                             "                return (LRESULT)GetSysColorBrush(COLOR_WINDOW);\n"
                             "            }\n"
                             "            case WM_DPICHANGED:\n"
                                   "                kelvo_apply_dpi(hWnd, HIWORD(wParam), (const RECT*)lParam);\n"
                                   "                return 0;\n"
                                   "            case WM_DESTROY: {\n"))
            << mainOut.str();
    }
    // Without such controls, or with colours of their own (the colour handler answers), the
    // window writes no background handler.
    for (const char* source : {"kelvo W { button b { } entry e { } }\n",
                               "kelvo W { text t { color = \"red\"; } }\n"}) {
        takeMain();
        generateSource(source);
        // The brush call appears in the background handler, so its absence stands for the absence
        // of that handler.
        EXPECT_FALSE(contains(mainOut.str(), "GetSysColorBrush")) << source;
    }
}

TEST_F(GenHandlerBoundary, WindowEventsAnswerTheirMessages) {
    generateSource("kelvo Main {\n"
                   "    text area { }\n"
                   "}\n"
                   "Main.script {\n"
                   "    on Main.load { area.text = \"ready\"; }\n"
                   "    on Main.resize { area.text = Main.width + \" x \" + Main.height; }\n"
                   "    on Main.close { return false; }\n"
                   "}\n");
    const std::string main = mainOut.str();
    // The load handler must follow CreateControls(): its first line reads h_area, which has no
    // window behind it before the controls are created.
    EXPECT_TRUE(contains(main, "                CreateControls(hWnd);\n"
                               "                try {\n"
                               "                    Value area = Value::makeHandle((void*)h_area);\n"
                               "kelvo_set_control_text(area, std::string(\"ready\"));\n"
                               "                } catch (...) {\n"
                               "                    kelvo_handler_failed(hWnd, \"Main.load\");\n"
                               "                }\n"
                               "                return 0;\n"))
        << main;
    // Main.width and Main.height turn into function calls, not reads of a handle, and the sum
    // keeps its left-to-right grouping: (width + " x ") + height.
    EXPECT_TRUE(contains(main, "            case WM_SIZE:\n"
                               "                try {\n"
                               "                    Value area = Value::makeHandle((void*)h_area);\n"
                               "kelvo_set_control_text(area, ((kelvo_window_width() + "
                               "std::string(\" x \")) + kelvo_window_height()));\n"));
    // The body runs in a lambda so that its return gives a value to closing instead of leaving the
    // window procedure. Only a bool that is false keeps the window open; any other value reaches
    // the break. A handler that throws also sets closing to false, so the window stays open after
    // the error is reported.
    EXPECT_TRUE(contains(main, "            case WM_CLOSE: {\n"
                               "                Value closing;\n"
                               "                try {\n"
                               "                    closing = [&]() -> Value {\n"
                               "                        return false;\n"
                               "                    }();\n"
                               "                } catch (...) {\n"
                               "                    closing = false;\n"
                               "                    kelvo_handler_failed(hWnd, \"Main.close\");\n"
                               "                }\n"
                               "                if (closing.isBool() && !closing.boolValue()) return 0;\n"
                               "                break;\n"
                               "            }\n"))
        << main;
    // Window events are no commands: nothing is dispatched through WM_COMMAND.
    EXPECT_TRUE(contains(main, "            case WM_COMMAND:\n                break;\n"));
}

} // namespace
} // namespace Kelvo6
