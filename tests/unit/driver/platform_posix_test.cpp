/*
 * Checks the POSIX side of the platform layer against the real system: finding the running
 * program, starting children, searching PATH, locking a folder and renaming without overwriting.
 * Small shell scripts written by writeScript stand in for g++, so a test can choose the exit code,
 * the output or a death by signal. ChildOutcome keeps two things apart: whether the child started
 * at all, and the exit code it ended with.
 */
#include "capture_stdout.hpp"
#include "driver/build_command.hpp"
#include "driver/platform.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The stream is closed before the permissions change and before the script is run, since Linux
// refuses to execute a file that is still open for writing. With executable false just the read
// bit is left, so starting it fails.
void writeScript(const fs::path& path, const std::string& body, bool executable = true) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read,
                    fs::perm_options::replace);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets PATH for one test and puts the old value back.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& value) {
        const char* old = std::getenv("PATH");
        hadOld_ = old != nullptr;
        // The text is copied because the setenv below may invalidate the pointer that getenv
        // returned.
        if (hadOld_) old_ = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() {
        // An unset PATH is not the same as an empty one, so it is removed again instead of being
        // set to "".
        if (hadOld_)
            ::setenv("PATH", old_.c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

TEST(PlatformPosix, OwnExecutablePath) {
    const std::optional<fs::path> self = compilerExecutablePath();
    ASSERT_TRUE(self.has_value());
    EXPECT_TRUE(self->is_absolute());
    // This is the name of the test program itself, so renaming that build target means changing it
    // here.
    EXPECT_EQ(self->filename(), "unit_driver");
}

TEST(PlatformPosix, ChildGetsTheWordsUnquotedAndItsExitCodeComesBack) {
    TempDir tmp;
    const fs::path tool = tmp.path() / "tool with blank";
    const fs::path record = tmp.path() / "record.txt";
    // The script writes each argument on a line of its own in brackets, so a split word or a stray
    // quote would show. The first word of the command is the program and does not appear in the
    // record.
    writeScript(tool, "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" + record.string() +
                          "\"\nexit 7\n");
    // The first two values of a word are joined into one argument: "-I" and "/inc dir" arrive as
    // "-I/inc dir". The true flag marks paths, and the child still gets them without quotes.
    BuildCommand command = {{"", tool.string(), true},
                            {"-o", "", false},
                            {"", "/a b/out.exe", true},
                            {"-I", "/inc dir", true}};
    const ChildOutcome outcome = runChildProcess(command);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, 7u);
    EXPECT_EQ(readText(record), "[-o]\n[/a b/out.exe]\n[-I/inc dir]\n");
}

TEST(PlatformPosix, ChildWritesToTheInheritedOutput) {
    TempDir tmp;
    const fs::path tool = tmp.path() / "noisy";
    writeScript(tool, "echo 'diagnostic from g++'\nexit 1\n");
    ChildOutcome outcome;
    // The child writes to the descriptor it inherits, so its text is caught only if the capture
    // redirects that descriptor and not just the C++ stream.
    const std::string out = testing_support::captureStdout([&] {
        outcome = runChildProcess({{"", tool.string(), true}});
    });
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, 1u);
    EXPECT_EQ(out, "diagnostic from g++\n");
}

TEST(PlatformPosix, ChildKilledBySignalIsAFailure) {
    TempDir tmp;
    const fs::path tool = tmp.path() / "crash";
    // $$ is the shell's own process id, so the script kills itself and has no exit code of its
    // own. Any value but zero will do, as long as the build does not take it for success.
    writeScript(tool, "kill -9 $$\n");
    const ChildOutcome outcome = runChildProcess({{"", tool.string(), true}});
    EXPECT_TRUE(outcome.started);
    EXPECT_NE(outcome.exitCode, 0u);
}

TEST(PlatformPosix, ChildThatCannotStart) {
    TempDir tmp;
    const fs::path notExecutable = tmp.path() / "g++.exe";
    writeScript(notExecutable, "exit 0\n", false);
    // Both a file without execute permission and a missing file must report that nothing was
    // started, not a child that failed.
    EXPECT_FALSE(runChildProcess({{"", notExecutable.string(), true}}).started);
    EXPECT_FALSE(runChildProcess({{"", (tmp.path() / "missing").string(), true}}).started);
}

TEST(PlatformPosix, CrossCompilerFoundOnSearchPath) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "first");
    fs::create_directories(tmp.path() / "second");
    // Not executable: skipped in favour of the next directory.
    writeScript(tmp.path() / "first" / "x86_64-w64-mingw32-g++", "exit 0\n", false);
    writeScript(tmp.path() / "second" / "x86_64-w64-mingw32-g++", "exit 0\n");
    {
        // The search has to get past a folder that does not exist and a file that cannot be
        // executed before it reaches the second folder. Each block has its own ScopedPath, so the
        // old PATH is back before the next one is set.
        ScopedPath path((tmp.path() / "missing").string() + ":" + (tmp.path() / "first").string() +
                        ":" + (tmp.path() / "second").string());
        EXPECT_EQ(findFallbackCompiler(), tmp.path() / "second" / "x86_64-w64-mingw32-g++");
    }
    {
        ScopedPath path((tmp.path() / "first").string());
        EXPECT_FALSE(findFallbackCompiler().has_value());
    }
}

// A folder lock is exclusive until its holder releases it or goes; a missing folder has none.
TEST(PlatformPosix, FolderLockIsExclusiveUntilReleased) {
    TempDir tmp;
    FolderLock first;
    FolderLock second;
    // Two lock objects in the same process exclude each other as well. With false as the second
    // argument, a lock that is held is reported as Busy.
    ASSERT_EQ(first.take(tmp.path(), false), FolderLock::Result::Taken);
    EXPECT_EQ(second.take(tmp.path(), false), FolderLock::Result::Busy);
    first.release();
    EXPECT_EQ(second.take(tmp.path(), false), FolderLock::Result::Taken);
    {
        FolderLock scoped;
        // The missing folder gives Failed, not Busy, even with true as the second argument.
        EXPECT_EQ(scoped.take(tmp.path() / "missing", true), FolderLock::Result::Failed);
    }
    second.release();
    EXPECT_TRUE(fs::is_empty(tmp.path())); // no lock file is left behind
}

// A rename to a free name never replaces a file that has the name already.
TEST(PlatformPosix, RenameToFreeNameKeepsAnExistingFile) {
    TempDir tmp;
    std::ofstream(tmp.path() / "app.exe") << "old program";
    std::ofstream(tmp.path() / "app.exe.old") << "kept";
    // The refused rename must also leave its source in place, as the next line checks.
    EXPECT_FALSE(renameToFreeName(tmp.path() / "app.exe", tmp.path() / "app.exe.old"));
    EXPECT_TRUE(fs::exists(tmp.path() / "app.exe"));
    EXPECT_TRUE(renameToFreeName(tmp.path() / "app.exe", tmp.path() / "app.exe.old2"));
    EXPECT_FALSE(fs::exists(tmp.path() / "app.exe"));
    std::ifstream kept(tmp.path() / "app.exe.old");
    // The empty braces stand for the end-of-stream iterator, so the whole file is read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

} // namespace
} // namespace Kelvo6
