// Creation text of every control type word.
#include "gen_builders.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

using GenControls = GenFixture;

// Checks the Win32 code written for each component type, from the window creation call to the
// messages that fill the control. This helper spells out the creation text shared by the window
// controls, and the tests append the lines particular to a type. Identifiers are handed out in
// order of generation starting at 1001, so the numbers in the expected text depend on the order of
// the generateComponent calls. Menus, timers and unknown types write no creation call but still
// use up an identifier.
std::string creation(const std::string& name, const std::string& cls, const std::string& text,
                     const std::string& style, const std::string& geometry, int id) {
    return "// Control: " + name + "\n" + "h_" + name + " = CreateWindowExA(\n" + "    0, \"" +
           cls + "\", utf8_to_acp(\"" + text + "\").c_str(),\n" + "    " + style + ", " + geometry +
           ",\n" + "    hMainWnd, (HMENU)" + std::to_string(id) + ", hInst, NULL);\n" + "\n";
}

// One row of expectations per type word. The text in after contains the handle h_c, so the rows
// only fit a component named "c".
struct KindCase {
    const char* type;
    const char* cls;
    const char* style;
    bool takesText;    // uses the text property
    bool nameFallback; // shows its own name without text
    const char* after; // lines written after the creation call
};

// A combo box is created 200 pixels taller than declared, the room of its drop-down list.
bool isCombo(const char* type) {
    return std::string(type) == "combobox";
}

// Generates each type twice, first bare and then with text and geometry, and compares the complete
// output both times. A new type word needs a row here with its window class, its style number and
// the lines that follow the creation call.
TEST_F(GenControls, EveryTypeWordWithTextAndWithoutText) {
    const KindCase cases[] = {
        {"checkbox", "BUTTON", "1342177283", true, true, ""},
        {"radio", "BUTTON", "1342242825", true, true, ""},
        {"button", "BUTTON", "1342177280", true, true, ""},
        {"text", "STATIC", "1342177280", true, false, ""},
        {"entry", "EDIT", "1350566016", true, false, ""},
        {"textarea", "EDIT", "1352667204", true, false, ""},
        {"panel", "STATIC", "1342177280", false, false, ""},
        {"group", "BUTTON", "1342177287", true, false, ""},
        {"listbox", "LISTBOX", "1352663043", false, false, "\n"},
        {"combobox", "COMBOBOX", "1344274946", false, false, "\n"},
        {"slider", "msctls_trackbar32", "1342242817", false, false,
         "SendMessageA(h_c, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));\n"
         "SendMessageA(h_c, TBM_SETPOS, TRUE, 0);\n\n"},
        {"progress", "msctls_progress32", "1342177281", false, false,
         "SendMessageA(h_c, PBM_SETRANGE, 0, MAKELPARAM(0, 100));\n"
         "SendMessageA(h_c, PBM_SETPOS, 0, 0);\n\n"},
        {"picture", "STATIC", "1342177806", false, false, "\n"},
        {"status", "msctls_statusbar32", "1342177536", false, false,
         "SendMessageA(h_c, SB_SETTEXT, 0, (LPARAM)utf8_to_acp(\"\").c_str());\n\n"},
        {"canvas", "STATIC", "1342177293", false, false,
         "// Canvas: c requires WM_DRAWITEM handling\n\n"},
        {"tab", "SysTabControl32", "1350566400", false, false, "\n"},
    };
    // Follows the generator's own counter and is raised before each comparison. The first
    // component gets 1001, and 16 types with two components each end at 1032.
    int id = 1000;
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.type);
        // Without any property: default geometry, the name or an empty caption.
        auto bare = component(k.type, "c");
        // The name "c" is used again and again, and a name already in the map keeps its
        // identifier. Clearing the map forces a new one; the counter itself is not reset, so the
        // numbers keep rising.
        gen.controlIds.clear();
        gen.generateComponent(bare.get());
        ++id;
        // Missing geometry falls back to 0, 0, 100, 30. For a combo box the height becomes 30 +
        // 200 = 230.
        EXPECT_EQ(creation("c", k.cls, k.nameFallback ? "c" : "", k.style,
                           isCombo(k.type) ? "0, 0, 100, 230" : "0, 0, 100, 30", id) +
                      k.after,
                  takeMain());

        // With text and geometry; only some types show the text.
        auto full = component(k.type, "c");
        full->properties.push_back(prop("text", str("Hi")));
        full->properties.push_back(prop("x", num(5)));
        full->properties.push_back(prop("y", num(6)));
        full->properties.push_back(prop("width", num(70)));
        full->properties.push_back(prop("height", num(20)));
        gen.controlIds.clear();
        gen.generateComponent(full.get());
        ++id;
        std::string after = k.after;
        // The status bar carries its text in a message after creation, not in the caption, so its
        // row has takesText false and the expected message must be replaced here.
        if (std::string(k.type) == "status")
            after = "SendMessageA(h_c, SB_SETTEXT, 0, (LPARAM)utf8_to_acp(\"Hi\").c_str());\n\n";
        // The declared height of 20 is used as it stands, except for a combo box, where it becomes
        // 20 + 200 = 220.
        EXPECT_EQ(creation("c", k.cls, k.takesText ? "Hi" : "", k.style,
                           isCombo(k.type) ? "5, 6, 70, 220" : "5, 6, 70, 20", id) +
                      after,
                  takeMain());
    }
}

// The identifier between the two strings leaves no trace in the output, and the quote in B"o is
// escaped so that the generated literal stays valid. Once entries exist, the first is selected
// with index 0; the bare controls in the type table get no such line.
TEST_F(GenControls, ListAndComboEntriesSkipNonLiterals) {
    auto lb = component("listbox", "names");
    lb->properties.push_back(prop("items", array(list(str("Ann"), ident("x"), str("B\"o")))));
    auto cb = component("combobox", "pick");
    cb->properties.push_back(prop("items", array(list(str("One")))));
    gen.generateComponent(lb.get());
    gen.generateComponent(cb.get());
    EXPECT_EQ(creation("names", "LISTBOX", "", "1352663043", "0, 0, 100, 30", 1001) +
                  "SendMessageA(h_names, LB_ADDSTRING, 0, (LPARAM)utf8_to_acp(\"Ann\").c_str());\n"
                  "SendMessageA(h_names, LB_ADDSTRING, 0, "
                  "(LPARAM)utf8_to_acp(\"B\\\"o\").c_str());\n"
                  "SendMessageA(h_names, LB_SETCURSEL, 0, 0);\n"
                  "\n" +
                  creation("pick", "COMBOBOX", "", "1344274946", "0, 0, 100, 230", 1002) +
                  "SendMessageA(h_pick, CB_ADDSTRING, 0, (LPARAM)utf8_to_acp(\"One\").c_str());\n"
                  "SendMessageA(h_pick, CB_SETCURSEL, 0, 0);\n"
                  "\n",
              mainOut.str());
}

// The slider takes its range from min and max, here -5 to 50. The progress bar ignores its 10 to
// 20 and keeps 0 to 100. Its value is given twice and the later one, 42, wins. The position sits
// in different arguments: TBM_SETPOS takes it last, after the redraw flag, whereas PBM_SETPOS
// takes it first.
TEST_F(GenControls, SliderRangeAndProgressAlwaysZeroToHundred) {
    auto s = component("slider", "vol");
    s->properties.push_back(prop("min", num(-5)));
    s->properties.push_back(prop("max", num(50)));
    s->properties.push_back(prop("value", num(7)));
    auto p = component("progress", "bar");
    p->properties.push_back(prop("min", num(10)));
    p->properties.push_back(prop("max", num(20)));
    p->properties.push_back(prop("value", num(3)));
    p->properties.push_back(prop("value", num(42)));
    gen.generateComponent(s.get());
    gen.generateComponent(p.get());
    EXPECT_EQ(creation("vol", "msctls_trackbar32", "", "1342242817", "0, 0, 100, 30", 1001) +
                  "SendMessageA(h_vol, TBM_SETRANGE, TRUE, MAKELPARAM(-5, 50));\n"
                  "SendMessageA(h_vol, TBM_SETPOS, TRUE, 7);\n"
                  "\n" +
                  creation("bar", "msctls_progress32", "", "1342177281", "0, 0, 100, 30", 1002) +
                  "SendMessageA(h_bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));\n"
                  "SendMessageA(h_bar, PBM_SETPOS, 42, 0);\n"
                  "\n",
              mainOut.str());
}

TEST_F(GenControls, PictureLoadsItsBitmap) {
    auto p = component("picture", "logo");
    // The property holds single backslashes. The generated source needs them doubled inside its
    // string literal, or the path would be read as escape sequences.
    p->properties.push_back(prop("src", str("C:\\img\\logo.bmp")));
    gen.generateComponent(p.get());
    // LoadImageA returns NULL when the file cannot be loaded, so the generated code sets the image
    // only behind a test of the handle.
    EXPECT_EQ(creation("logo", "STATIC", "", "1342177806", "0, 0, 100, 30", 1001) +
                  "HBITMAP hBmp_logo = (HBITMAP)LoadImageA(NULL, utf8_to_acp(\"C:\\\\img\\\\logo.bmp\").c_str(), "
                  "IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);\n"
                  "if (hBmp_logo) {\n"
                  "    SendMessageA(h_logo, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBmp_logo);\n"
                  "}\n"
                  "\n",
              mainOut.str());
}

TEST_F(GenControls, TabEntriesAreNumberedAndInsertedInOrder) {
    auto t = component("tab", "pages");
    t->properties.push_back(prop("items", array(list(str("A"), str("B"), str("C")))));
    gen.generateComponent(t.get());
    std::string expected =
        creation("pages", "SysTabControl32", "", "1350566400", "0, 0, 100, 30", 1001);
    const char* labels[] = {"A", "B", "C"};
    // Variable names count from 1 but tab positions from 0, so "B" at k = 2 becomes tci_pages_2
    // inserted at index 1.
    for (int k = 1; k <= 3; ++k) {
        const std::string v = "tci_pages_" + std::to_string(k);
        expected += "TCITEMA " + v + " = {0};\n";
        expected += v + ".mask = TCIF_TEXT;\n";
        // The label goes into a named string first because pszText is a pointer to writable
        // characters that must stay valid until the insert message has been handled.
        expected += "std::string " + v + "_text = utf8_to_acp(\"" + labels[k - 1] + "\"); " + v +
                    ".pszText = &" + v + "_text[0];\n";
        expected += "SendMessageA(h_pages, TCM_INSERTITEMA, " + std::to_string(k - 1) +
                    ", (LPARAM)&" + v + ");\n";
    }
    expected += "\n";
    EXPECT_EQ(expected, mainOut.str());
}

// The menu takes 1001 for itself although its text never shows it, so the entries start at 1002.
// The "|" entry becomes a separator with identifier 0 and uses up no number, which is why Exit
// follows directly with 1003.
TEST_F(GenControls, MenuFromItemsAndPairs) {
    auto m = component("menu", "mainMenu");
    m->properties.push_back(prop("items", array(list(str("File"), str("|"), str("Exit")))));
    gen.generateComponent(m.get());
    EXPECT_EQ("// Menu: mainMenu\n"
              "HMENU hMenu_mainMenu = CreateMenu();\n"
              "AppendMenuA(hMenu_mainMenu, MF_STRING, 1002, utf8_to_acp(\"File\").c_str());\n"
              "AppendMenuA(hMenu_mainMenu, MF_SEPARATOR, 0, NULL);\n"
              "AppendMenuA(hMenu_mainMenu, MF_STRING, 1003, utf8_to_acp(\"Exit\").c_str());\n"
              "SetMenu(hMainWnd, hMenu_mainMenu);\n"
              "\n",
              takeMain());
    // Entries are registered under the menu name, an underscore and the label, so asking for that
    // key returns the number already written and not a new one.
    EXPECT_EQ(1002, gen.getControlId("mainMenu_File"));
    EXPECT_EQ(1003, gen.getControlId("mainMenu_Exit"));

    // Pairs: only the first element of each pair is a label; a non-literal label is skipped.
    auto pairs = component("menu", "m2");
    // The pairs lie flat in one list, so labels stand at positions 0 and 2. The menu itself takes
    // 1004 and Open takes 1005.
    pairs->properties.push_back(
        prop("menu", array(list(str("Open"), ident("onOpen"), ident("skipped")))));
    gen.generateComponent(pairs.get());
    EXPECT_EQ("// Menu: m2\n"
              "HMENU hMenu_m2 = CreateMenu();\n"
              "AppendMenuA(hMenu_m2, MF_STRING, 1005, utf8_to_acp(\"Open\").c_str());\n"
              "SetMenu(hMainWnd, hMenu_m2);\n"
              "\n",
              takeMain());
}

TEST_F(GenControls, TimerUnknownAndNullComponent) {
    auto t = component("timer", "tick");
    auto u = component("gauge", "g");
    auto slow = component("timer", "slow");
    slow->properties.push_back(prop("interval", num(250)));
    slow->properties.push_back(prop("enabled", lit(Value(false))));
    gen.generateComponent(t.get());
    gen.generateComponent(u.get());
    // A null component writes nothing and uses no identifier, so the timer after it gets 1003.
    gen.generateComponent(nullptr);
    gen.generateComponent(slow.get());
    // A timer runs every second unless told otherwise, from the start unless disabled.
    EXPECT_EQ("// Timer: tick\n"
              "kelvo_timer_create(\"tick\", 1001, 1000, true);\n"
              "\n"
              "// Unknown control: g (gauge)\n"
              "// Timer: slow\n"
              "kelvo_timer_create(\"slow\", 1003, 250, false);\n"
              "\n",
              mainOut.str());
    // The unknown type produced only a comment line, yet its name was registered as the second
    // component.
    EXPECT_EQ(1002, gen.getControlId("g"));
}

// Non-literal values count as absent. The later x is an identifier and does not override the 3,
// and the text is a call, so the button falls back to its name.
TEST_F(GenControls, NonLiteralPropertiesAreIgnoredAndIndentApplies) {
    auto b = component("button", "ok");
    b->properties.push_back(prop("x", num(3)));
    b->properties.push_back(prop("x", ident("left")));
    b->properties.push_back(prop("text", call("label")));
    // One level is four spaces. It is put before each line, including the otherwise empty closing
    // one.
    indent = 1;
    gen.generateComponent(b.get());
    EXPECT_EQ("    // Control: ok\n"
              "    h_ok = CreateWindowExA(\n"
              "        0, \"BUTTON\", utf8_to_acp(\"ok\").c_str(),\n"
              "        1342177280, 3, 0, 100, 30,\n"
              "        hMainWnd, (HMENU)1001, hInst, NULL);\n"
              "    \n",
              mainOut.str());
}

} // namespace
} // namespace Kelvo6
