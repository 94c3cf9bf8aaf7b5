#include "driver/search_path.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;

TEST(SearchPath, FoldersOfAPosixPath) {
    // An empty entry, at either end or between two colons, is the current folder.
    EXPECT_EQ(searchPathFolders("/usr/bin::/bin:", ':'),
              (std::vector<fs::path>{"/usr/bin", ".", "/bin", "."}));
    EXPECT_EQ(searchPathFolders("", ':'), (std::vector<fs::path>{"."}));
}

TEST(SearchPath, FoldersOfAWindowsPath) {
    // Empty entries are skipped; quotes protect a ';' and are removed.
    EXPECT_EQ(searchPathFolders(R"(C:\w;;"C:\a;b\bin";C:\x y;)", ';'),
              (std::vector<fs::path>{R"(C:\w)", R"(C:\a;b\bin)", R"(C:\x y)"}));
    EXPECT_TRUE(searchPathFolders("", ';').empty());
}

TEST(SearchPath, FirstUsableFolderWins) {
    const std::set<std::string> usable = {"/b/g++.exe", "/c/g++.exe"};
    auto test = [&](const fs::path& p) { return usable.count(p.string()) > 0; };
    EXPECT_EQ(findInFolders({"/a", "/b", "/c"}, "g++.exe", test), fs::path("/b/g++.exe"));
    EXPECT_FALSE(findInFolders({"/a"}, "g++.exe", test).has_value());
}

TEST(SearchPath, WindowsCommandLineQuotesOnlyWhatNeedsIt) {
    struct Case {
        std::vector<std::string> words;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"C:\\p\\app.exe", "plain", "-o"}, "C:\\p\\app.exe plain -o"},
        {{"two words", ""}, "\"two words\" \"\""},
        // Backslashes are doubled only before a quote, the closing one included.
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"C:\\a b\\"}, "\"C:\\a b\\\\\""},
        {{"a\\\\\"b"}, "\"a\\\\\\\\\\\"b\""},
        {{"back\\slash"}, "back\\slash"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowsCommandLine(c.words), c.line);
}

} // namespace
} // namespace Kelvo6
