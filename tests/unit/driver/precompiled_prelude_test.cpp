/*
 * Checks how a precompiled prelude is picked for a generated header and that the wrapper files
 * agree with the table used to pick them. collectNeededIncludes turns the called functions into
 * include lines, and choosePrecompiledPrelude looks for a variant whose lines are all among them
 * and whose files in the folder are complete. Complete means the wrapper, its .gch and a .gch.size
 * file that states the .gch's real size. If a variant fails either test, a smaller one may still
 * be taken.
 */
#include "codegen/runtime/prelude.hpp"
#include "driver/precompiled_prelude.hpp"
#include "driver/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Gives the include lines for a set of called functions, so the tests need not repeat the lists.
std::vector<std::string> includesFor(const std::set<std::string>& called) {
    std::vector<std::string> lines;
    collectNeededIncludes(called, lines);
    return lines;
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A wrapper with a precompiled form of `gchBytes` bytes and the size file `sizeText`.
void placePrelude(const fs::path& dir, const std::string& name, const std::string& sizeText,
                  std::size_t gchBytes = 4) {
    // All wrappers get this same line, whatever their name, so the choice in these tests cannot
    // come from the wrapper's contents.
    writeFile(dir / name, "#include <windows.h>\n");
    writeFile(dir / (name + ".gch"), std::string(gchBytes, 'x'));
    writeFile(dir / (name + ".gch.size"), sizeText);
}

TEST(PrecompiledPrelude, TheLargestPreludeWithinTheHeaderWins) {
    TempDir dir;
    for (const char* name : {"kelvo6c-prelude.h", "kelvo6c-prelude-print.h",
                             "kelvo6c-prelude-debug.h", "kelvo6c-prelude-print-debug.h"})
        placePrelude(dir.path(), name, "4\n");
    // Turns a missing result into "(none)", so a failed comparison prints something readable.
    const auto chosen = [&](const std::set<std::string>& called, bool debug) {
        const auto path = choosePrecompiledPrelude(dir.path(), includesFor(called), debug);
        return path ? path->filename().string() : std::string("(none)");
    };
    // Extra lines in the header do no harm: with print, sqrt and writeFile called, the print
    // prelude still fits. With sqrt alone the print prelude's lines are not all there, so the
    // plain one is taken. Debug builds get the -debug names.
    EXPECT_EQ(chosen({}, false), "kelvo6c-prelude.h");
    EXPECT_EQ(chosen({"print"}, false), "kelvo6c-prelude-print.h");
    EXPECT_EQ(chosen({"print", "sqrt", "writeFile"}, false), "kelvo6c-prelude-print.h");
    EXPECT_EQ(chosen({"sqrt"}, false), "kelvo6c-prelude.h");
    EXPECT_EQ(chosen({}, true), "kelvo6c-prelude-debug.h");
    EXPECT_EQ(chosen({"print"}, true), "kelvo6c-prelude-print-debug.h");
    // A header without one of the prelude's lines would see declarations of its own.
    std::vector<std::string> partial = includesFor({});
    // Even the smallest prelude needs all of its lines, so dropping a single one leaves nothing to
    // choose.
    partial.pop_back();
    EXPECT_FALSE(choosePrecompiledPrelude(dir.path(), partial, false).has_value());
}

TEST(PrecompiledPrelude, IncompleteSetsAreNeverNamed) {
    const std::vector<std::string> withPrint = includesFor({"print"});
    struct Case {
        const char* what;
        std::string sizeText;
        std::size_t gchBytes;
    };
    // The last case has sizes that agree, 0 and 0, and is refused all the same because the .gch is
    // empty.
    for (const Case& c :
         {Case{"size differs (a cut-off copy)", "5\n", 4},
          Case{"size file unreadable", "many\n", 4}, Case{"empty .gch", "0\n", 0}}) {
        // A new folder for each case, so the plain prelude added further down cannot help the next
        // one.
        TempDir dir;
        placePrelude(dir.path(), "kelvo6c-prelude-print.h", c.sizeText, c.gchBytes);
        EXPECT_FALSE(choosePrecompiledPrelude(dir.path(), withPrint, false).has_value()) << c.what;
        // The next prelude that fits is taken instead.
        placePrelude(dir.path(), "kelvo6c-prelude.h", "4\n");
        const auto path = choosePrecompiledPrelude(dir.path(), withPrint, false);
        ASSERT_TRUE(path.has_value()) << c.what;
        EXPECT_EQ(path->filename(), "kelvo6c-prelude.h") << c.what;
    }
    TempDir dir;
    placePrelude(dir.path(), "kelvo6c-prelude.h", "4\n");
    // From here one file is missing at a time: first the size file, then, after the set is
    // restored, the wrapper itself.
    fs::remove(dir.path() / "kelvo6c-prelude.h.gch.size");
    EXPECT_FALSE(choosePrecompiledPrelude(dir.path(), withPrint, false).has_value());
    placePrelude(dir.path(), "kelvo6c-prelude.h", "4\n");
    fs::remove(dir.path() / "kelvo6c-prelude.h");
    EXPECT_FALSE(choosePrecompiledPrelude(dir.path(), withPrint, false).has_value());
    EXPECT_FALSE(choosePrecompiledPrelude(dir.path() / "missing", withPrint, false).has_value());
}

std::vector<std::string> includeLinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    // Keeps the lines that begin with #include, so comments and guards in a wrapper do not count.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("#include", 0) == 0) lines.push_back(line);
    return lines;
}

// The wrappers that the build precompiles hold exactly the lines the compiler matches them by.
TEST(PrecompiledPrelude, WrapperFilesHoldTheVariantsLines) {
    // The path starts from this source file, so the test needs the source tree at run time and
    // breaks if either folder moves.
    const fs::path wrappers = fs::path(__FILE__).parent_path() / "../../../src/codegen/precompiled";
    ASSERT_TRUE(fs::is_directory(wrappers)) << wrappers;
    const auto files = std::distance(fs::directory_iterator(wrappers), fs::directory_iterator());
    // Comparing the counts catches a wrapper that no variant names, which the loop over the
    // variants would miss.
    EXPECT_EQ(static_cast<std::size_t>(files), preludeVariants().size());
    for (const PreludeVariant& variant : preludeVariants())
        EXPECT_EQ(includeLinesOf(wrappers / (variant.stem + ".h")), variant.includeLines)
            << variant.stem;
    // The last variant must be the one for a program that calls nothing special, which makes it
    // the fallback after the larger ones.
    EXPECT_EQ(preludeVariants().back().includeLines, includesFor({}));
}

} // namespace
} // namespace Kelvo6
