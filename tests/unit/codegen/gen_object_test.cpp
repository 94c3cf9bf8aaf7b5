// The generator object's shared helpers: control identifiers, colours and control creation.
#include "gen_builders.hpp"

#include <stdexcept>

namespace Kelvo6 {
namespace {

using namespace gen;

using GenObject = GenFixture;

// The counter holds the last identifier given, not the one to come: after two names it is 1002.
// Asking again for a known name leaves it alone.
TEST_F(GenObject, ControlIdsStartAt1001AndAreStablePerName) {
    EXPECT_EQ(1001, gen.getControlId("ok"));
    EXPECT_EQ(1002, gen.getControlId("cancel"));
    EXPECT_EQ(1001, gen.getControlId("ok"));
    EXPECT_EQ(1002, gen.nextControlId);
}

// The same button gets 1002 the second time: generate() forgets the names it knew but not the
// counter. The output then holds the second program's text alone.
TEST_F(GenObject, SecondGenerateGoesOnCounting) {
    AST ast;
    ast.kelvo = std::make_unique<Kelvo>();
    ast.kelvo->name = "App";
    ast.kelvo->components.push_back(component("button", "ok"));
    gen.generate(ast, "m", "i", false, false);
    EXPECT_NE(std::string::npos, mainOut.str().find("(HMENU)1001,"));
    gen.generate(ast, "m", "i", false, false);
    EXPECT_NE(std::string::npos, mainOut.str().find("(HMENU)1002,"));
    EXPECT_EQ(std::string::npos, mainOut.str().find("(HMENU)1001,"));
}

// Conversion needs a # and exactly six digits, in either case: FF, 80, 00 give 255, 128, 0. Texts
// of another length or without the # come back unchanged, the empty one included.
TEST(GenColor, ConvertsSixDigitHexAndLeavesOtherTexts) {
    EXPECT_EQ("RGB(255, 128, 0)", CodeGenerator::colorToRGB("#FF8000"));
    EXPECT_EQ("RGB(0, 10, 171)", CodeGenerator::colorToRGB("#000aab"));
    EXPECT_EQ("red", CodeGenerator::colorToRGB("red"));
    EXPECT_EQ("#F80", CodeGenerator::colorToRGB("#F80"));
    EXPECT_EQ("FF8000", CodeGenerator::colorToRGB("FF8000"));
    EXPECT_EQ("", CodeGenerator::colorToRGB(""));
    EXPECT_EQ("#FF80001", CodeGenerator::colorToRGB("#FF80001"));
}

// Reading a pair stops at the first bad character, so Fz counts as F, which is 15 and not 240.
TEST(GenColor, GroupWithBadSecondDigitUsesFirstDigitOnly) {
    EXPECT_EQ("RGB(15, 128, 0)", CodeGenerator::colorToRGB("#Fz8000"));
}

TEST(GenColor, GroupNotStartingWithHexDigitIsLeftAsWritten) {
    // The colour handler then refuses it with its place.
    EXPECT_EQ("#zz8000", CodeGenerator::colorToRGB("#zz8000"));
    // One bad pair is enough to return the whole text, even after a valid 80.
    EXPECT_EQ("#80zz00", CodeGenerator::colorToRGB("#80zz00"));
}

// A null window and one without components both count as having no colours. The bare name red does
// not count either, whereas a string or a colour literal does.
TEST_F(GenObject, CustomColorsFromLiteralStringOrColourOnly) {
    Kelvo none;
    EXPECT_FALSE(gen.hasCustomColors(nullptr));
    EXPECT_FALSE(gen.hasCustomColors(&none));

    Kelvo byIdentifier;
    byIdentifier.components.push_back(component("text", "t"));
    byIdentifier.components[0]->properties.push_back(prop("color", ident("red")));
    EXPECT_FALSE(gen.hasCustomColors(&byIdentifier));

    Kelvo byColour;
    byColour.components.push_back(component("text", "t"));
    byColour.components[0]->properties.push_back(prop("background", colour("#FFFFFF")));
    EXPECT_TRUE(gen.hasCustomColors(&byColour));

    Kelvo byString;
    byString.components.push_back(component("text", "t"));
    byString.components[0]->properties.push_back(prop("color", str("blue")));
    EXPECT_TRUE(gen.hasCustomColors(&byString));
}

// Only the parent's type changes between the two checks: the search goes down into a group's
// children but not into a button's.
TEST_F(GenObject, ColourOnChildOfGroupCountsButNotOnChildOfButton) {
    Kelvo k;
    k.components.push_back(component("button", "b"));
    k.components[0]->children.push_back(component("text", "inner"));
    k.components[0]->children[0]->properties.push_back(prop("color", colour("#010203")));
    EXPECT_FALSE(gen.hasCustomColors(&k));
    k.components[0]->type = "group";
    EXPECT_TRUE(gen.hasCustomColors(&k));
}

// The settings keep the text as written; no conversion to RGB happens at this stage.
TEST_F(GenObject, LaterColourPropertyWins) {
    Component c;
    c.properties.push_back(prop("color", colour("#000000")));
    c.properties.push_back(prop("color", colour("#FFFFFF")));
    c.properties.push_back(prop("background", str("#112233")));
    const auto s = CodeGenerator::readColorSettings(c);
    EXPECT_EQ("#FFFFFF", s.text);
    EXPECT_EQ("#112233", s.background);
}

// The quotes in the caption must be escaped, or the generated string literal would end early. The
// sixth line is blank but still carries the indent.
TEST_F(GenObject, EmitCreateWindowWritesSixLinesAtCurrentIndent) {
    indent = 1;
    gen.emitCreateWindow("ok", "BUTTON", "Say \"hi\"", 1342177280ul, 10, 20, 100, 30, 1001);
    EXPECT_EQ("    // Control: ok\n"
              "    h_ok = CreateWindowExA(\n"
              "        0, \"BUTTON\", utf8_to_acp(\"Say \\\"hi\\\"\").c_str(),\n"
              "        1342177280, 10, 20, 100, 30,\n"
              "        hMainWnd, (HMENU)1001, hInst, NULL);\n"
              "    \n",
              mainOut.str());
}

// The line itself is written in both modes; debug mode only puts a commented copy before it.
TEST_F(GenObject, DebugLineOnlyInDebugMode) {
    gen.addDebugLine("x();");
    gen.debugMode = true;
    gen.addDebugLine("y();");
    EXPECT_EQ("x();\n// [DEBUG] y();\ny();\n", mainOut.str());
}

} // namespace
} // namespace Kelvo6
