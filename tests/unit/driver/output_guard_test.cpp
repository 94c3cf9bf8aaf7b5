/*
 * Checks the rules that keep a build from overwriting something the user wants to keep. The
 * executable's path is first worked out from the source and the option, then tested against what
 * already stands there, and then compared with the generated files. A refusal is a false result
 * together with a message on standard output, so the tests capture the output and check both. The
 * last test covers the base directory for a compiler found through PATH.
 */
#include "capture_stdout.hpp"
#include "driver/native_build.hpp"
#include "driver/output_guard.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;
using testing_support::captureStdout;
using testing_support::TempDir;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(OutputGuard, ExecutablePathFromTheOption) {
    const fs::path cwd = fs::current_path();
    // Without the option the program goes beside the source, and a relative source path is made
    // absolute from the working folder. Further down, "out/../bin/prog" is also normalised, to
    // bin/prog.exe.
    EXPECT_EQ(chooseExecutablePath("src/app.kelvo", std::nullopt), cwd / "src" / "app.exe");
    // Relative to the working folder, ".exe" added only when there is no extension.
    EXPECT_EQ(chooseExecutablePath("src/app.kelvo", std::string("out/../bin/prog")),
              cwd / "bin" / "prog.exe");
    EXPECT_EQ(chooseExecutablePath("app.kelvo", std::string("prog.bin")), cwd / "prog.bin");
    EXPECT_EQ(chooseExecutablePath("app.kelvo", std::string("/abs/x.exe")), fs::path("/abs/x.exe"));
}

TEST(OutputGuard, ReplacesOnlyExecutablesAndEmptyFiles) {
    TempDir dir;
    // The length is given because the text ends in a zero byte, at which a plain C string would
    // stop after three bytes. "MZ" is the signature that Windows programs begin with.
    writeFile(dir.path() / "old.exe", std::string("MZ\x90\0", 4));
    writeFile(dir.path() / "empty.exe", "");
    writeFile(dir.path() / "notes.txt", "my notes");
    // One byte is too short to hold the signature, so the file is refused although its letter
    // fits, while an empty file may be replaced.
    writeFile(dir.path() / "M", "M");
    fs::create_directory(dir.path() / "folder.exe");
    struct Case {
        fs::path exe;
        bool allowed;
        std::string message;
    };
    const std::vector<Case> cases = {
        {dir.path() / "new.exe", true, ""},
        {dir.path() / "old.exe", true, ""},
        {dir.path() / "empty.exe", true, ""},
        {dir.path() / "notes.txt", false, "would replace a file that is not a program"},
        {dir.path() / "M", false, "would replace a file that is not a program"},
        {dir.path() / "folder.exe", false, "would be a folder"},
        {dir.path() / "missing" / "app.exe", false, "does not exist"},
    };
    for (const Case& c : cases) {
        bool allowed = false;
        // The captured text is the return value, so the verdict comes out through the reference to
        // allowed.
        const std::string output =
            captureStdout([&] { allowed = executableReplacesOnlyAProgram(c.exe); });
        EXPECT_EQ(allowed, c.allowed) << c.exe;
        // A permitted path must print nothing at all; a refused one needs only to contain the
        // expected words.
        if (c.allowed)
            EXPECT_EQ(output, "") << c.exe;
        else
            EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    EXPECT_EQ(testing_support::readBytes(dir.path() / "notes.txt"), "my notes");
}

TEST(OutputGuard, GeneratedFileIsNeverTheExecutable) {
    TempDir dir;
    const fs::path header = dir.path() / "code_generation" / "import.hpp";
    std::string output = captureStdout([&] {
        // The same path on both sides is the clash that must be refused.
        EXPECT_FALSE(executableSparesGeneratedFile(header, header));
        EXPECT_TRUE(executableSparesGeneratedFile(dir.path() / "app.exe", header));
    });
    EXPECT_NE(output.find("would replace the generated file"), std::string::npos);
}

TEST(NativeBuildBase, CompilerFromPathUsesTheCompilersOwnToolsFolder) {
    // Only /k has a tools/bin below it, so /k moves to that folder while /opt/bin stays as it is.
    const std::set<std::string> existing = {"/k/tools/bin"};
    auto exists = [&](const fs::path& p) { return existing.count(p.string()) > 0; };
    EXPECT_EQ(baseDirForPathCompiler("/k", exists), fs::path("/k/tools/bin"));
    EXPECT_EQ(baseDirForPathCompiler("/opt/bin", exists), fs::path("/opt/bin"));
}

} // namespace
} // namespace Kelvo6
