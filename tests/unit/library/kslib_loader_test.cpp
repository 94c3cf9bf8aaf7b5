// Finding, loading and importing library files.
#include "library/kslib_bootloader.hpp"
#include "library_test_support.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Kelvo6 {
namespace {

// Each test gets its own scratch folder, an empty table and a loader that writes into that table,
// so what one test loads cannot show up in another.
class Loader : public testing::Test {
protected:
    ScratchDir dir;
    ReplacementTable table;
    // Declared after the table because members are built in declaration order and the loader is
    // constructed from the table.
    KslibBootloader loader{table};

    // Entering work makes the relative search paths land inside the scratch folder: ./kslib/ is
    // work/kslib, and ../Lib/ is the Lib folder beside work.
    void SetUp() override {
        dir.enter("work");
        // No kslib/ beside the test program is searched unless a test says so.
        loader.setExecutableDir("");
    }

    // Returns only what the action itself prints. The capture ends after the action returns, so an
    // action that throws would leave it open; the file system error test therefore captures by
    // hand.
    template <typename Action> std::string outputOf(Action action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
};

// The order is the search priority, and each entry ends in a slash because found paths read as
// entry plus name, such as ./kslib/ and math.kslib.
TEST_F(Loader, StartsWithTheFiveSearchPaths) {
    EXPECT_EQ(loader.getSearchPaths(),
              (std::vector<std::string>{"./kslib/", "./Lib/", "../kslib/", "../Lib/", "./"}));
    loader.addSearchPath("extra/");
    EXPECT_EQ(loader.getSearchPaths().back(), "extra/");
    // Compares addresses: the loader must fill the caller's table, not a copy, since the other
    // tests read their results from it.
    EXPECT_EQ(&loader.getTable(), &table);
}

// Files are added from the lowest priority to the highest, so each new one has to displace the
// previous answer while the older files are still there.
TEST_F(Loader, FindFileTriesEachPathWithAndWithoutTheExtension) {
    EXPECT_EQ(loader.findFile("math"), "");
    dir.write("work/math.kslib", "");
    EXPECT_EQ(loader.findFile("math"), "./math.kslib");
    dir.write("Lib/math.kslib", "");
    EXPECT_EQ(loader.findFile("math"), "../Lib/math.kslib");
    // The earlier folder wins even without the extension: ../kslib/math beats ../Lib/math.kslib.
    dir.write("kslib/math", "");
    EXPECT_EQ(loader.findFile("math"), "../kslib/math");
    dir.write("work/Lib/math.kslib", "");
    EXPECT_EQ(loader.findFile("math"), "./Lib/math.kslib");
    dir.write("work/kslib/math.kslib", "");
    EXPECT_EQ(loader.findFile("math"), "./kslib/math.kslib");
    // Within one folder the bare name is tried first, so this hides the math.kslib already beside
    // it.
    dir.makeDir("work/kslib/math"); // a directory counts as found
    EXPECT_EQ(loader.findFile("math"), "./kslib/math");
}

// With only math.kslib.kslib on disk, asking for math.kslib must find nothing; appending the
// extension again would wrongly match it.
TEST_F(Loader, NameWithTheExtensionGetsNoSecondOne) {
    dir.write("work/kslib/math.kslib.kslib", "");
    EXPECT_EQ(loader.findFile("math.kslib"), "");
    dir.write("work/Lib/math.kslib", "");
    EXPECT_EQ(loader.findFile("math.kslib"), "./Lib/math.kslib");
}

TEST_F(Loader, FolderBesideTheExecutableIsSearchedLast) {
    dir.write("bin/kslib/extra.kslib", "int e() {1}");
    loader.setExecutableDir(dir.at("bin"));
    EXPECT_EQ(loader.findFile("extra"), dir.at("bin") + "/kslib/extra.kslib");
    // This lands in ./, the last of the five search paths, and still comes before the executable's
    // folder.
    dir.write("work/extra.kslib", "");
    EXPECT_EQ(loader.findFile("extra"), "./extra.kslib");
}

TEST_F(Loader, CheckoutBesideTheBuildFolderIsSearchedAfterTheExecutablesOwn) {
    // A compiler in <checkout>/build finds <checkout>/kslib from any working folder.
    dir.enter("elsewhere/deep");
    dir.write("checkout/kslib/extra.kslib", "int e() {1}");
    // Only the parent of the build folder holds a kslib folder so far. The expected path contains
    // no build/.. part, so the parent is taken from the path before the name is added.
    loader.setExecutableDir(dir.at("checkout/build"));
    EXPECT_EQ(loader.findFile("extra"), dir.at("checkout") + "/kslib/extra.kslib");
    dir.write("checkout/build/kslib/extra.kslib", "");
    EXPECT_EQ(loader.findFile("extra"), dir.at("checkout/build") + "/kslib/extra.kslib");
}

TEST_F(Loader, HiddenLoadingLinesLeaveWarnings) {
    dir.write("work/kslib/a.kslib", "import \"gone.kslib\";\nint fa() {1}");
    loader.hideLoadingLines();
    EXPECT_EQ(outputOf([&] {
                  loader.loadByName("a");
                  loader.loadByName("none");
              }),
              "Warning: import not found: gone.kslib (from " + dir.at("work/kslib/a.kslib") +
                  ")\n"
                  "Warning: none.kslib not found\n");
    // Only the progress lines are hidden; the function fa was still registered.
    EXPECT_EQ(table.size(), 1u);
}

// Neither call throws or adds anything. A search by name reports the name with .kslib added, while
// a direct path is reported as it was given.
TEST_F(Loader, MissingLibraryIsOnlyAWarning) {
    EXPECT_EQ(outputOf([&] { loader.loadByName("nothing"); }),
              "Warning: nothing.kslib not found\n");
    EXPECT_EQ(outputOf([&] { loader.load("no/such.kslib"); }),
              "Error: File not found no/such.kslib\n");
    EXPECT_EQ(table.size(), 0u);
}

// After the first load, each other spelling must print nothing, which shows that the loader
// compares normalised locations and not the text it was handed.
TEST_F(Loader, LibraryIsReadOncePerRunWhateverItsSpelling) {
    dir.write("work/kslib/a.kslib", "int fa() {1}");
    EXPECT_EQ(outputOf([&] { loader.loadByName("a"); }),
              "Loading: ./kslib/a.kslib\n  function: fa\n");
    EXPECT_EQ(outputOf([&] { loader.loadByName("a"); }), "");
    EXPECT_EQ(outputOf([&] { loader.load("kslib/a.kslib"); }), "");
    // No folder work/lib is created here, so the lib/.. part has to cancel out within the path
    // itself.
    EXPECT_EQ(outputOf([&] { loader.loadFile("lib/../kslib/./a.kslib"); }), "");
    EXPECT_EQ(outputOf([&] { loader.loadFile(dir.at("work/kslib/a.kslib")); }), "");
    EXPECT_EQ(table.size(), 1u);
}

// An import is handled where it stands: before is registered first, then top waits while mid is
// read, and mid waits for leaf. That gives the order before, leaf, mid, after.
TEST_F(Loader, ImportsAreReadBeforeTheRestOfTheFile) {
    dir.write("work/kslib/top.kslib",
              "int before() {1}\nimport \"sub/mid.kslib\";\nint after() {2}\n");
    dir.write("work/kslib/sub/mid.kslib", "import \"../leaf.kslib\"\nint mid() {3}\n");
    dir.write("work/kslib/leaf.kslib", "int leaf() {4}\n");
    dir.write("work/leaf.kslib", "int wrongLeaf() {5}\n"); // not relative to the importer
    EXPECT_EQ(outputOf([&] { loader.loadByName("top"); }), "Loading: ./kslib/top.kslib\n"
                                                           "  function: before\n"
                                                           "Loading: " +
                                                               dir.at("work/kslib/sub/mid.kslib") +
                                                               "\n"
                                                               "Loading: " +
                                                               dir.at("work/kslib/leaf.kslib") +
                                                               "\n"
                                                               "  function: leaf\n"
                                                               "  function: mid\n"
                                                               "  function: after\n");
    // Resolving ../leaf.kslib against work/kslib, the folder of top.kslib, would have picked
    // work/leaf.kslib. The right base is work/kslib/sub, where mid.kslib lies.
    EXPECT_FALSE(table.exists("wrongLeaf"));
    EXPECT_EQ(table.size(), 4u);
}

// While b is read, a is still unfinished, so b's import of it is refused. Reading goes on after
// the error, which is why fb appears before fa.
TEST_F(Loader, CycleIsReportedAndEachFileReadOnce) {
    dir.write("work/kslib/a.kslib", "import \"b.kslib\";\nint fa() {1}\n");
    dir.write("work/kslib/b.kslib", "import \"a.kslib\";\nint fb() {2}\n");
    EXPECT_EQ(outputOf([&] { loader.loadByName("a"); }), "Loading: ./kslib/a.kslib\n"
                                                         "Loading: " +
                                                             dir.at("work/kslib/b.kslib") +
                                                             "\n"
                                                             "Error: Circular import detected: " +
                                                             dir.at("work/kslib/a.kslib") +
                                                             "\n"
                                                             "  function: fb\n"
                                                             "  function: fa\n");
    // Loading a has already completed b, so asking for b by name is silent.
    EXPECT_EQ(outputOf([&] { loader.loadByName("b"); }), "");
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(Loader, FileImportingItselfIsACycle) {
    dir.write("work/kslib/self.kslib", "import \"./self.kslib\";\nint s() {1}\n");
    EXPECT_EQ(outputOf([&] { loader.loadByName("self"); }), "Loading: ./kslib/self.kslib\n"
                                                            "Error: Circular import detected: " +
                                                                dir.at("work/kslib/self.kslib") +
                                                                "\n"
                                                                "  function: s\n");
}

TEST_F(Loader, ImportChainDeeperThanTheLimitStopsWithAnError) {
    // f0 imports f1, f1 imports f2, ...: one level of loading per file.
    const std::size_t files = KslibBootloader::MAX_IMPORT_DEPTH + 5;
    for (std::size_t i = 0; i < files; ++i) {
        std::string text = "int g" + std::to_string(i) + "() {1}\n";
        // The import goes ahead of the function, so each file registers its function only after
        // the deeper files are done.
        if (i + 1 < files) text = "import \"f" + std::to_string(i + 1) + ".kslib\";\n" + text;
        dir.write("work/kslib/f" + std::to_string(i) + ".kslib", text);
    }
    // The first refused file: f0 is level 1, f199 is level 200 and f200 would be level 201.
    const std::string first = "work/kslib/f" + std::to_string(KslibBootloader::MAX_IMPORT_DEPTH);
    const std::string output = outputOf([&] { loader.loadByName("f0"); });
    EXPECT_NE(
        output.find("Error: Imports nested more than 200 deep: " + dir.at(first + ".kslib") + "\n"),
        std::string::npos);
    // Every file above the limit was read; the refused one and those below it were not.
    EXPECT_EQ(table.size(), KslibBootloader::MAX_IMPORT_DEPTH);
    EXPECT_TRUE(table.exists("g199"));
    EXPECT_FALSE(table.exists("g200"));
}

// A missing import does not stop the file: fa, which follows it, is still registered. The empty
// name is reported the same way and leaves two spaces in the message.
TEST_F(Loader, MissingImportIsSkipped) {
    dir.write("work/kslib/a.kslib", "import \"gone.kslib\";\nint fa() {1}\nimport \"\"\n");
    std::string from = dir.at("work/kslib/a.kslib");
    EXPECT_EQ(outputOf([&] { loader.loadByName("a"); }),
              "Loading: ./kslib/a.kslib\n"
              "Warning: import not found: gone.kslib (from " +
                  from +
                  ")\n"
                  "  function: fa\n"
                  "Warning: import not found:  (from " +
                  from + ")\n");
}

TEST_F(Loader, AbsoluteImportIsUsedUnchanged) {
    dir.write("elsewhere/abs.kslib", "int fabs() {1}\n");
    dir.write("work/kslib/a.kslib", "import \"" + dir.at("elsewhere/abs.kslib") + "\";\n");
    EXPECT_EQ(outputOf([&] { loader.loadByName("a"); }), "Loading: ./kslib/a.kslib\n"
                                                         "Loading: " +
                                                             dir.at("elsewhere/abs.kslib") +
                                                             "\n"
                                                             "  function: fabs\n");
}

// The file gets a warning but is remembered as loaded, so the second request does not repeat it.
TEST_F(Loader, EmptyFileCountsAsLoaded) {
    dir.write("work/kslib/empty.kslib", "");
    EXPECT_EQ(outputOf([&] { loader.loadByName("empty"); }),
              "Loading: ./kslib/empty.kslib\nWarning: Cannot read " +
                  dir.at("work/kslib/empty.kslib") + "\n");
    EXPECT_EQ(outputOf([&] { loader.loadByName("empty"); }), "");
}

// The search accepts a directory as a match, so the problem only shows when the loader tries to
// read it, after the loading line.
TEST_F(Loader, DirectoryFoundByNameIsUnreadable) {
    dir.makeDir("work/kslib/folder");
    EXPECT_EQ(outputOf([&] { loader.loadByName("folder"); }),
              "Loading: ./kslib/folder\nWarning: Cannot read " + dir.at("work/kslib/folder") +
                  "\n");
}

TEST_F(Loader, DevicesAndPipesAreNotRead) {
    // Reading either would never end: one never stops giving bytes, the other waits for a writer.
    dir.write("work/kslib/a.kslib", "import \"/dev/zero\";\nint after() {1}\n");
    // Without the pipe the loader would report a missing library instead, and the case would test
    // nothing.
    ASSERT_EQ(mkfifo(dir.at("work/kslib/pipe.kslib").c_str(), 0600), 0);
    EXPECT_EQ(outputOf([&] {
                  loader.loadByName("a");
                  loader.loadByName("pipe");
              }),
              "Loading: ./kslib/a.kslib\n"
              "Loading: /dev/zero\n"
              "Warning: Cannot read /dev/zero\n"
              "  function: after\n"
              "Loading: ./kslib/pipe.kslib\n"
              "Warning: Cannot read " +
                  dir.at("work/kslib/pipe.kslib") + "\n");
}

// Unlike findFile, this looks for normal.kslib in all search paths before trying the bare name, so
// ../Lib/ wins over the earlier ./kslib/. The failed first call does not prevent a later search.
TEST_F(Loader, NormalPrefersTheExtensionInAnyPath) {
    EXPECT_EQ(outputOf([&] { loader.loadNormal(); }), "Warning: normal.kslib not found\n");
    dir.write("work/kslib/normal", "int plain() {1}");
    dir.write("Lib/normal.kslib", "int withExtension() {2}");
    EXPECT_EQ(outputOf([&] { loader.loadNormal(); }),
              "Loading: ../Lib/normal.kslib\n  function: withExtension\n");
}

TEST_F(Loader, NormalWithoutExtensionIsFound) {
    dir.write("work/kslib/normal", "int plain() {1}");
    EXPECT_EQ(outputOf([&] { loader.loadNormal(); }),
              "Loading: ./kslib/normal\n  function: plain\n");
}

TEST_F(Loader, NormalBesideTheExecutableOnlyWhenNoSearchPathHasIt) {
    dir.write("bin/kslib/normal.kslib", "int installed() {1}");
    loader.setExecutableDir(dir.at("bin"));
    // A bare name in the last search path still beats normal.kslib beside the executable.
    dir.write("work/normal", "int local() {2}");
    EXPECT_EQ(outputOf([&] { loader.loadNormal(); }), "Loading: ./normal\n  function: local\n");

    // A fresh loader and table keep the load above from affecting this one.
    ReplacementTable otherTable;
    KslibBootloader other(otherTable);
    other.setExecutableDir(dir.at("bin"));
    std::filesystem::remove(dir.at("work/normal"));
    EXPECT_EQ(outputOf([&] { other.loadNormal(); }),
              "Loading: " + dir.at("bin") + "/kslib/normal.kslib\n  function: installed\n");
}

TEST_F(Loader, FileSystemErrorEndsTheRequestButLeavesNoFileMarkedAsLoading) {
    // A name too long for the file system makes the existence test itself fail.
    const std::string tooLong(300, 'x');
    dir.write("work/kslib/a.kslib", "import \"b.kslib\";\n");
    dir.write("work/kslib/b.kslib", "import \"" + tooLong + ".kslib\";\nint fb() {1}\n");
    // The second attempt must print exactly the same lines. A file still marked as loading would
    // give a circular import error, and one marked as loaded would print nothing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStdout();
        EXPECT_THROW(loader.loadByName("a"), std::filesystem::filesystem_error);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Loading: ./kslib/a.kslib\nLoading: " + dir.at("work/kslib/b.kslib") + "\n");
    }
    // The failing import stands before fb, so reading never got that far.
    EXPECT_EQ(table.size(), 0u);
}

// Works on the text alone, so these folders need not exist: from /a/b, the .. removes b and leaves
// /a/c.kslib.
TEST(ResolvePath, RelativeToTheImportingFolder) {
    EXPECT_EQ(KslibBootloader::resolvePath("/a/b", "../c.kslib"), "/a/c.kslib");
    EXPECT_EQ(KslibBootloader::resolvePath("/a/b", "./x/./y.kslib"), "/a/b/x/y.kslib");
    EXPECT_EQ(KslibBootloader::resolvePath("/a/b", "x//y.kslib"), "/a/b/x/y.kslib");
    // An absolute path comes back untouched; even its .. is not collapsed.
    EXPECT_EQ(KslibBootloader::resolvePath("/a/b", "/abs/../z.kslib"), "/abs/../z.kslib");
    // An empty name stays empty instead of turning into the importing folder.
    EXPECT_EQ(KslibBootloader::resolvePath("/a/b", ""), "");
}

} // namespace
} // namespace Kelvo6
