/*
 * Takes the steps around code generation one by one: forming the absolute source path, preparing
 * the output directory, running the generator under a guard and writing the two generated files.
 * Each step reports success as a bool and prints its messages on standard output, so the tests
 * capture that text and compare it along with the result. Real files and directories in a
 * temporary folder provoke the failures.
 */
#include "capture_stdout.hpp"
#include "driver/generation_stage.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;
using testing_support::captureStdout;
using testing_support::readBytes;
using testing_support::TempDir;

// Runs the test body in `dir` and goes back afterwards.
class InDirectory {
public:
    // The old directory is stored before the change, so the destructor can return to it even when
    // a failed ASSERT leaves the test early. The working directory belongs to the whole process,
    // and without the way back later tests would start in the wrong place.
    explicit InDirectory(const fs::path& dir) : previous_(fs::current_path()) {
        fs::current_path(dir);
    }
    ~InDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

TEST(GenerationStage, AbsolutePathIsLexicallyNormal) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "a" / "b");
    // Declared after tmp and so destroyed before it: the process leaves the folder before the
    // TempDir object goes.
    InDirectory in(tmp.path() / "a" / "b");
    fs::path absolute;
    ASSERT_TRUE(formAbsoluteSourcePath("./../b/./app.kelvo", absolute));
    // Compared with current_path() rather than tmp.path(), because the two can differ in spelling
    // when the temporary folder is reached through a symbolic link.
    EXPECT_EQ(absolute, fs::current_path() / "app.kelvo");
    // These folders need not exist. The dots are resolved in the text of the path alone: "y/.."
    // drops out and "." vanishes, which leaves /x/z/app.kelvo.
    ASSERT_TRUE(formAbsoluteSourcePath("/x/y/../z/./app.kelvo", absolute));
    EXPECT_EQ(absolute, fs::path("/x/z/app.kelvo"));
}

TEST(GenerationStage, AbsolutePathFailureIsReported) {
    TempDir tmp;
    const fs::path gone = tmp.path() / "gone";
    fs::create_directories(gone);
    InDirectory in(gone);
    fs::remove(gone); // the working directory no longer exists, so it has no path
    fs::path absolute;
    // Starts with the opposite of the expected result, so the check below proves that the call has
    // set it.
    bool ok = true;
    const std::string out =
        captureStdout([&] { ok = formAbsoluteSourcePath("app.kelvo", absolute); });
    EXPECT_FALSE(ok);
    // Only the start is compared, since the rest of the line is the reason for the failure and its
    // wording depends on the system.
    EXPECT_EQ(out.rfind("Error: Cannot form the absolute path of 'app.kelvo': ", 0), 0u) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
}

TEST(GenerationStage, OutputDirectoryBesideTheSource) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "src");
    OutputPaths paths;
    bool ok = false;
    const std::string out = captureStdout(
        [&] { ok = prepareOutputPaths((tmp.path() / "src" / "app.kelvo").string(), true, paths); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, "[5/7] Generating C++ code...\n  debugMode = true\n");
    EXPECT_EQ(paths.outputDir, tmp.path() / "src" / "code_generation");
    EXPECT_EQ(paths.mainPath, paths.outputDir / "main.cpp");
    EXPECT_EQ(paths.headerPath, paths.outputDir / "import.hpp");
    EXPECT_TRUE(fs::is_directory(paths.outputDir));
    // Missing parents are created too (the source need not exist at this point).
    ok = false;
    // The printed text is captured only to keep it out of the test output; the result and the
    // directory are what count here.
    captureStdout([&] {
        ok = prepareOutputPaths((tmp.path() / "new" / "deep" / "b.kelvo").string(), false, paths);
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(fs::is_directory(tmp.path() / "new" / "deep" / "code_generation"));
}

TEST(GenerationStage, OutputDirectoryThatIsAFileIsReported) {
    TempDir tmp;
    // An ordinary file takes the name that the output directory needs, so the directory cannot be
    // created.
    std::ofstream(tmp.path() / "code_generation") << "not a directory";
    OutputPaths paths;
    bool ok = true;
    const std::string out = captureStdout(
        [&] { ok = prepareOutputPaths((tmp.path() / "app.kelvo").string(), false, paths); });
    EXPECT_FALSE(ok);
    const std::string expectedStart = "[5/7] Generating C++ code...\n  debugMode = false\n"
                                      "Error: Cannot create directory '" +
                                      (tmp.path() / "code_generation").string() + "': ";
    EXPECT_EQ(out.substr(0, expectedStart.size()), expectedStart) << out;
}

TEST(GenerationStage, GenerationErrorsAreReported) {
    // An exception derived from std::exception is reported with its what() text, and anything
    // else, such as the int 42, with a general message. Neither gets past the guard, and both turn
    // into false. A run without an exception prints nothing.
    std::string out = captureStdout(
        [] { EXPECT_FALSE(runGuardedGeneration([] { throw std::invalid_argument("stoi"); })); });
    EXPECT_EQ(out, "Error: Code generation failed: stoi\n");
    out = captureStdout([] { EXPECT_FALSE(runGuardedGeneration([] { throw 42; })); });
    EXPECT_EQ(out, "Error: Unknown exception during code generation\n");
    out = captureStdout([] { EXPECT_TRUE(runGuardedGeneration([] {})); });
    EXPECT_EQ(out, "");
}

// Fills in the paths directly, without creating a directory or printing the stage line as
// prepareOutputPaths does, so the tests below see only the output of writeGeneratedFiles.
OutputPaths pathsIn(const fs::path& dir) {
    OutputPaths paths;
    paths.outputDir = dir;
    paths.mainPath = dir / "main.cpp";
    paths.headerPath = dir / "import.hpp";
    return paths;
}

TEST(GenerationStage, FilesGetByteOrderMarkAndUntranslatedBytes) {
    TempDir tmp;
    const OutputPaths paths = pathsIn(tmp.path());
    // Longer than the new content, so leftover bytes would show at the end if the file were
    // overwritten without being cut.
    std::ofstream(paths.mainPath) << "old text that must be replaced entirely, it is long";
    TextBuffer mainOut;
    TextBuffer headerOut;
    mainOut << "line one\r\nline two\n";
    // The length of 4 takes in the null character, which must reach the file like any other byte.
    headerOut << std::string("a\0b\n", 4);
    const std::string out =
        captureStdout([&] { EXPECT_TRUE(writeGeneratedFiles(paths, mainOut, headerOut)); });
    EXPECT_EQ(readBytes(paths.mainPath), "\xEF\xBB\xBFline one\r\nline two\n");
    // The literal is split after the byte order mark because a hex escape runs on as long as hex
    // digits follow, and the "a" would be read as part of it. The length 7 is 3 bytes of mark and
    // 4 of text.
    EXPECT_EQ(readBytes(paths.headerPath), std::string("\xEF\xBB\xBF"
                                                       "a\0b\n",
                                                       7));
    EXPECT_EQ(out, "  " + paths.mainPath.string() + "\n  " + paths.headerPath.string() + "\n");
}

TEST(GenerationStage, UnwritableFilesAreReportedInOrder) {
    TempDir tmp;
    TextBuffer mainOut("main");
    TextBuffer headerOut("header");

    // The header cannot be written: the main file stays written.
    OutputPaths paths = pathsIn(tmp.path());
    // A directory under the header's name makes writing that file fail while the main file next to
    // it can still be written.
    fs::create_directories(paths.headerPath);
    std::string out =
        captureStdout([&] { EXPECT_FALSE(writeGeneratedFiles(paths, mainOut, headerOut)); });
    // The success lines with the paths are missing even though the main file was written: they are
    // printed only when both files succeed.
    EXPECT_EQ(out, "Error: Cannot write '" + paths.headerPath.string() + "'\n");
    EXPECT_EQ(readBytes(paths.mainPath), "\xEF\xBB\xBFmain");

    // The main file cannot be written: the header is not tried.
    fs::create_directories(tmp.path() / "second" / "main.cpp");
    paths = pathsIn(tmp.path() / "second");
    out = captureStdout([&] { EXPECT_FALSE(writeGeneratedFiles(paths, mainOut, headerOut)); });
    EXPECT_EQ(out, "Error: Cannot write '" + paths.mainPath.string() + "'\n");
    // Shows the order of the work: the main file comes first, and its failure ends the function
    // before the header is touched.
    EXPECT_FALSE(fs::exists(paths.headerPath));
}

} // namespace
} // namespace Kelvo6
