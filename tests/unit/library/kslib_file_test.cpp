// Whole library files: which entries a text yields, in order, and what the loader prints.
#include "library/kslib_bootloader.hpp"
#include "library_test_support.hpp"

#include <gtest/gtest.h>

#include <map>

namespace Kelvo6 {
namespace {

struct FileCase {
    // Shown in failure messages only. It may hold blanks because the test's name is made from the
    // index instead.
    const char* label;
    std::string text;
    std::vector<std::string> entries; // "returnType name(params) {code}" per entry, in table order
};

// Flattens an entry into one comparable line: parameters a and b with the code "return a + b;"
// give "int add(a,b) {return a + b;}". Nothing is trimmed here, so blanks missing from an expected
// text were removed by the loader.
std::string describe(const FunctionEntry& e) {
    std::string params;
    for (std::size_t i = 0; i < e.paramNames.size(); ++i)
        params += (i ? "," : "") + e.paramNames[i];
    return e.returnType + " " + e.name + "(" + params + ") {" + e.code + "}";
}

// Entries in the order they were added: the file reader prints one line per entry.
std::vector<std::string> entriesInLoadOrder(const ReplacementTable& table,
                                            const std::string& output) {
    std::vector<std::string> result;
    // Counts how often a name has been printed, which pairs the nth line for a name with its nth
    // overload. Two lines for "m" take index 0 and then 1 of getAll, so the result is right only
    // if getAll keeps the order of adding.
    std::map<std::string, std::size_t> seen;
    std::size_t at = 0;
    // Other printed lines, such as warnings, lack this marker and are passed over.
    const std::string marker = "  function: ";
    while ((at = output.find(marker, at)) != std::string::npos) {
        // If the last line had no line break, end would be npos: the name would run to the end of
        // the output and the next find would end the loop.
        std::size_t end = output.find('\n', at);
        std::string name = output.substr(at + marker.size(), end - at - marker.size());
        auto all = table.getAll(name);
        std::size_t index = seen[name]++;
        // A name that was printed but is not in the table becomes a visible mismatch instead of a
        // read past the end.
        result.push_back(index < all.size() ? describe(*all[index]) : "missing " + name);
        at = end;
    }
    return result;
}

// GoogleTest finds this through the namespace of FileCase; without it a failing case would be
// printed as raw bytes.
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.label;
}

class FileReader : public testing::TestWithParam<FileCase> {};

TEST_P(FileReader, YieldsExactlyTheseEntries) {
    const FileCase& c = GetParam();
    SCOPED_TRACE(c.label);
    ScratchDir dir;
    dir.write("lib.kslib", c.text);
    ReplacementTable table;
    KslibBootloader loader(table);
    // The capture must start before parseFile, because the printed lines are what gives the order
    // of the entries.
    testing::internal::CaptureStdout();
    loader.parseFile(dir.at("lib.kslib"));
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(entriesInLoadOrder(table, output), c.entries);
    // Catches an entry that was added without a printed line, which the comparison above cannot
    // see.
    EXPECT_EQ(table.size(), c.entries.size());
}

// After a semicolon the reader also skips the next character. That is harmless for a line break,
// but ";value b()" becomes "alue b()", which starts with no known type word, so b yields no entry.
// The NUL case passes its length, 25, because a string built from the bare literal would stop at
// the first NUL; its first definition is 13 bytes long. In the unbalanced case "broken" yields no
// entry, yet reading goes on behind its opening brace and finds "ok".
INSTANTIATE_TEST_SUITE_P(
    Format, FileReader,
    testing::Values(FileCase{"definitions on separate lines",
                             "int add(a, b) { return a + b; }\nvalue neg(x) { return -x; }\n",
                             {"int add(a,b) {return a + b;}", "value neg(x) {return -x;}"}},
                    FileCase{"definitions back to back",
                             "int a() {1}int b() {2}",
                             {"int a() {1}", "int b() {2}"}},
                    FileCase{"a definition right after a semicolon loses its first letter",
                             "int a() {1}\n;value b() {2}\nvalue c() {3}",
                             {"int a() {1}", "value c() {3}"}},
                    FileCase{"one character after an unknown word is passed over",
                             "junk\nint d() {4}\nfoo int e() {5}\nfoo  int f() {6}",
                             {"int d() {4}", "int e() {5}", "int f() {6}"}},
                    FileCase{"a semicolon after an import is skipped with the next character",
                             "import \"nothing.kslib\";\nint g() {7}",
                             {"int g() {7}"}},
                    FileCase{"using lines have no effect",
                             "using title \"Demo\";\nbool h() {true}",
                             {"bool h() {true}"}},
                    FileCase{"rejected type words are skipped as text",
                             "double x() {1}\nvoid y() {2}\nstring z() {3}",
                             {"string z() {3}"}},
                    FileCase{"an unbalanced body swallows nothing after its brace",
                             "int broken() { {\nint ok() {8}",
                             {"int ok() {8}"}},
                    FileCase{"overloads stay in file order",
                             "int m(a) {1}\nint m(a, b) {2}",
                             {"int m(a) {1}", "int m(a,b) {2}"}},
                    FileCase{"NUL bytes are ordinary characters",
                             std::string("int n() {a\0b}\0\nint o() {}", 25),
                             {std::string("int n() {a\0b}", 13), "int o() {}"}},
                    FileCase{"text with no items", "} ) ( ; \" { ", {}}),
    [](const testing::TestParamInfo<FileCase>& info) {
        // Test names cannot hold the blanks of the labels. A case inserted in the middle therefore
        // renumbers the ones after it.
        return "case" + std::to_string(info.index);
    });

// Compares the whole output, so one line per overload and nothing else may be printed.
// entriesInLoadOrder depends on this form.
TEST(FileReader, PrintsOneLinePerFunction) {
    ScratchDir dir;
    dir.write("lib.kslib", "int add(a, b) { return a + b; }\nvalue add(a) {a}\n");
    ReplacementTable table;
    KslibBootloader loader(table);
    testing::internal::CaptureStdout();
    loader.parseFile(dir.at("lib.kslib"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  function: add\n  function: add\n");
}

// An empty file gets the same warning as a missing one. readFile returns an empty string for a
// missing file, so its result alone does not tell the two apart.
TEST(FileReader, EmptyOrUnreadableFileIsReported) {
    ScratchDir dir;
    dir.write("empty.kslib", "");
    ReplacementTable table;
    KslibBootloader loader(table);
    testing::internal::CaptureStdout();
    loader.parseFile(dir.at("empty.kslib"));
    loader.parseFile(dir.at("missing.kslib"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Cannot read " + dir.at("empty.kslib") + "\nWarning: Cannot read " +
                  dir.at("missing.kslib") + "\n");
    EXPECT_EQ(KslibBootloader::readFile(dir.at("missing.kslib")), "");
}

TEST(FileReader, ReadsBytesAsTheyAre) {
    ScratchDir dir;
    // The length, 7, keeps the bytes after the NUL. A read in text mode could shorten the \r\n,
    // and one that stopped at NUL would lose the last two bytes.
    std::string content("a\r\nb\0c\xff", 7);
    dir.write("bytes.kslib", content);
    EXPECT_EQ(KslibBootloader::readFile(dir.at("bytes.kslib")), content);
}

} // namespace
} // namespace Kelvo6
