/*
 * Runs replaceFileWith and removeLeftoverTemporaries against real files, each test in a temporary
 * folder of its own. A test first puts something at or near the target name (a hard link, a
 * symbolic link, a directory, a file with a temporary's name), then makes the call and reads the
 * bytes back. Several tests also count the folder's entries, because a temporary left behind would
 * show up as one entry too many.
 */
#include "driver/file_replacement.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;

// The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
// caller goes on.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names in the folder, to show that no temporary is left behind.
std::size_t entriesIn(const fs::path& dir) {
    // The empty braces become a default-constructed directory_iterator, which is the end iterator.
    // Folders and links count as entries too, but the contents of subfolders do not.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

TEST(FileReplacement, WritesTheJoinedPiecesAsANewFile) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    // The pieces are joined with nothing between them, and an empty piece adds nothing.
    ASSERT_TRUE(replaceFileWith(target, {"\xEF\xBB\xBF", "int main() {}\n", ""}));
    EXPECT_EQ(readBytes(target), "\xEF\xBB\xBFint main() {}\n");
    EXPECT_EQ(entriesIn(tmp.path()), 1u);
}

TEST(FileReplacement, ReplacesAnOldFileAndLeavesItsOtherNamesAlone) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    const fs::path other = tmp.path() / "mine.cpp";
    writeBytes(other, "the user's text");
    // Both names now share one file, so writing in place through target would change mine.cpp as
    // well. The replacement has to be a new file under the target name.
    fs::create_hard_link(other, target);
    ASSERT_TRUE(replaceFileWith(target, {"generated"}));
    EXPECT_EQ(readBytes(target), "generated");
    EXPECT_EQ(readBytes(other), "the user's text");
}

TEST(FileReplacement, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    const fs::path pointee = tmp.path() / "precious.txt";
    writeBytes(pointee, "keep me");
    fs::create_symlink(pointee, target);
    ASSERT_TRUE(replaceFileWith(target, {"generated"}));
    // symlink_status looks at the link itself, where a plain status call would follow it.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
    EXPECT_EQ(readBytes(target), "generated");
    EXPECT_EQ(readBytes(pointee), "keep me");
}

TEST(FileReplacement, ADanglingLinkIsReplacedWithoutCreatingItsTarget) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    // Opening this link for writing would create elsewhere.txt, which is what the check below
    // rules out.
    fs::create_symlink(tmp.path() / "elsewhere.txt", target);
    ASSERT_TRUE(replaceFileWith(target, {"generated"}));
    EXPECT_FALSE(fs::exists(tmp.path() / "elsewhere.txt"));
    EXPECT_EQ(readBytes(target), "generated");
}

TEST(FileReplacement, AFileWithTheTemporaryNameIsNeverTouched) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    const fs::path taken = tmp.path() / "main.cpp.kelvo6c-0.tmp";
    writeBytes(taken, "someone else's");
    ASSERT_TRUE(replaceFileWith(target, {"generated"}));
    EXPECT_EQ(readBytes(taken), "someone else's");
    EXPECT_EQ(readBytes(target), "generated");
    // The two entries are the taken name and the target.
    EXPECT_EQ(entriesIn(tmp.path()), 2u);
}

TEST(FileReplacement, FailsOnADirectoryAndLeavesNoTemporary) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    fs::create_directory(target);
    // The file inside shows that a failed call leaves the directory's contents as they were.
    writeBytes(target / "inside.txt", "kept");
    EXPECT_FALSE(replaceFileWith(target, {"generated"}));
    EXPECT_EQ(readBytes(target / "inside.txt"), "kept");
    EXPECT_EQ(entriesIn(tmp.path()), 1u);
}

TEST(FileReplacement, FailsInAFolderThatDoesNotExist) {
    TempDir tmp;
    // A missing parent folder is a failure and is not created on the way, hence the zero entries.
    EXPECT_FALSE(replaceFileWith(tmp.path() / "missing" / "main.cpp", {"generated"}));
    EXPECT_EQ(entriesIn(tmp.path()), 0u);
}

// Only the temporaries named for the given files, as a killed run leaves them, go; a folder
// or a link of such a name and every other file stay.
TEST(FileReplacement, RemovesLeftoverTemporariesOfTheNamedFilesOnly) {
    TempDir tmp;
    const fs::path dir = tmp.path();
    // The first two names match: a given file name, ".kelvo6c-", digits, ".tmp". The others each
    // miss one part, such as no digits at all, "1x" instead of a number, or other.cpp, which is
    // not in the list passed.
    for (const char* name : {"main.cpp.kelvo6c-0.tmp", "import.hpp.kelvo6c-17.tmp", "main.cpp.kelvo6c-.tmp",
                             "main.cpp.kelvo6c-1x.tmp", "other.cpp.kelvo6c-0.tmp", "main.cpp", "notes.tmp"})
        writeBytes(dir / name, "x");
    fs::create_directory(dir / "main.cpp.kelvo6c-2.tmp");
    fs::create_symlink(dir / "notes.tmp", dir / "main.cpp.kelvo6c-3.tmp");
    removeLeftoverTemporaries(dir, {"main.cpp", "import.hpp"});
    EXPECT_FALSE(fs::exists(dir / "main.cpp.kelvo6c-0.tmp"));
    EXPECT_FALSE(fs::exists(dir / "import.hpp.kelvo6c-17.tmp"));
    for (const char* kept : {"main.cpp.kelvo6c-.tmp", "main.cpp.kelvo6c-1x.tmp", "other.cpp.kelvo6c-0.tmp",
                             "main.cpp", "notes.tmp", "main.cpp.kelvo6c-2.tmp"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    // This asks about the link itself, since exists would follow it to notes.tmp.
    EXPECT_TRUE(fs::is_symlink(dir / "main.cpp.kelvo6c-3.tmp"));
}

} // namespace
} // namespace Kelvo6
