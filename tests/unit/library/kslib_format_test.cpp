// The item readers of the library file format: what each text yields and where reading
// goes on afterwards.
#include "library/kslib_bootloader.hpp"

#include <gtest/gtest.h>

namespace Kelvo6 {
namespace {

// One row of the table below. The last four members have defaults so that a row for a refused text
// can end after resumeAt; the test does not compare them for such a row.
struct FunctionCase {
    const char* label;
    std::string text;
    std::size_t start;
    bool recognised;
    std::size_t resumeAt; // the position the reader leaves behind
    std::string name = "";
    std::string returnType = "";
    std::vector<std::string> params = {};
    std::string code = "";
};

// GoogleTest finds this function by its name and argument type and prints the label in failure
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const FunctionCase& c, std::ostream* out) {
    *out << c.label;
}

class FunctionReader : public testing::TestWithParam<FunctionCase> {};

// The reader takes the position by reference and moves it even when it returns false, so the
// position is checked on success and failure alike, while the entry is compared only on success.
TEST_P(FunctionReader, YieldsEntryAndResumePosition) {
    const FunctionCase& c = GetParam();
    SCOPED_TRACE(c.label);
    ReplacementTable table;
    KslibBootloader loader(table);
    std::size_t pos = c.start;
    FunctionEntry entry;
    EXPECT_EQ(loader.parseFunction(c.text, pos, entry), c.recognised);
    EXPECT_EQ(pos, c.resumeAt);
    if (c.recognised) {
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.returnType, c.returnType);
        EXPECT_EQ(entry.paramNames, c.params);
        // A type word written in the list is not split off: for "int x" the name stays "int x" and
        // the type is still "value".
        EXPECT_EQ(entry.paramTypes, std::vector<std::string>(c.params.size(), "value"));
        EXPECT_EQ(entry.code, c.code);
    }
}

const std::string ADD = "int add(a, b) { return a + b; }";
// The tail "\nrest" is five characters long, so the row that uses this text expects NESTED.size()
// - 5, the position just after the last closing brace. The blank between the two commas yields no
// parameter.
const std::string NESTED = "value g(int x,  , y ) {\n  if (x) { return y; }\n}\nrest";

// Braces are counted without regard to quotes: in "int f() { \"}\" }" the body opens at index 8
// and the quoted brace at index 11 already closes it, so reading resumes at 12 and the code is a
// lone quote. A refused text resumes early instead: "int f() { {" never balances and leaves 9, one
// past the first brace, so definitions inside an unclosed body can still be found.
INSTANTIATE_TEST_SUITE_P(
    Format, FunctionReader,
    testing::Values(
        FunctionCase{"plain", ADD, 0, true, ADD.size(), "add", "int", {"a", "b"}, "return a + b;"},
        FunctionCase{"nested braces, empty and blank-holding parameters",
                     NESTED,
                     0,
                     true,
                     NESTED.size() - 5,
                     "g",
                     "value",
                     {"int x", "y"},
                     "if (x) { return y; }"},
        FunctionCase{
            "empty body and list", "string s(   )   {  \t }", 0, true, 22, "s", "string", {}, ""},
        FunctionCase{"trims tabs, carriage returns and line feeds",
                     "bool b(\t a \t,\r\nb\n) {\r\n x; \r\n}",
                     0,
                     true,
                     29,
                     "b",
                     "bool",
                     {"a", "b"},
                     "x;"},
        FunctionCase{
            "parts spread over lines", "int\n\nf\n(a)\n{b}", 0, true, 14, "f", "int", {"a"}, "b"},
        FunctionCase{
            "other text between list and body", "int m() x {y}", 0, true, 13, "m", "int", {}, "y"},
        FunctionCase{"list ends at the first closing parenthesis",
                     "value f(a(b)) {}",
                     0,
                     true,
                     16,
                     "f",
                     "value",
                     {"a(b"},
                     ""},
        FunctionCase{"a brace inside a string ends the body",
                     "int f() { \"}\" }",
                     0,
                     true,
                     12,
                     "f",
                     "int",
                     {},
                     "\""},
        FunctionCase{
            "the type word holds no digits", "int2 f() {}", 0, true, 11, "2", "int", {}, ""},
        FunctionCase{
            "read from a later position", "xx int h() {}", 3, true, 13, "h", "int", {}, ""},
        // Failures: the reader stops one character past where the definition broke off.
        FunctionCase{"double is not a type word", "double f() {}", 0, false, 6},
        FunctionCase{"void is not a type word", "void f() {}", 0, false, 4},
        FunctionCase{"longer word", "intx f() {}", 0, false, 4},
        FunctionCase{"no word starts here", ";value f() {}", 0, false, 1},
        FunctionCase{"non-ASCII byte starts no word", "\xC3\xA9 x", 0, false, 1},
        FunctionCase{"no name after the type word", "int (x) {}", 0, false, 3},
        FunctionCase{"no name: non-ASCII", "int \xC3\xA9() {}", 0, false, 3},
        FunctionCase{"no opening parenthesis", "int f x", 0, false, 5},
        FunctionCase{"no closing parenthesis", "int f(a, b", 0, false, 6},
        FunctionCase{"no body", "int f(a) ;", 0, false, 8},
        FunctionCase{"body never balances", "int f() { {", 0, false, 9},
        FunctionCase{"type word at the very end", "int", 0, false, 3}),
    [](const testing::TestParamInfo<FunctionCase>& info) {
        // Test names may hold only letters, digits and underscores, and the labels contain spaces
        // and commas, so the index is used.
        return "case" + std::to_string(info.index);
    });

// The semicolon is consumed too: in the second row it stands at index 24, behind other text, and
// the position becomes 25. On failure the position stays where it was, unlike with parseFunction,
// so the caller has to step forward itself.
TEST(UsingReader, ReadsNameAndValueThroughTheSemicolon) {
    ReplacementTable table;
    KslibBootloader loader(table);
    struct Case {
        std::string text;
        bool recognised;
        std::size_t resumeAt;
        std::string name;
        std::string value;
    } cases[] = {
        {"using foo \"bar\";", true, 16, "foo", "bar"},
        {"using  a_1 junk \"v\" more; x", true, 25, "a_1", "v"},
        {"using foo \"bar\"", true, 15, "foo", "bar"}, // no ";": up to the closing quote
        {"usingfoo \"x\" ;", true, 14, "foo", "x"},    // the word is matched as written
        {"using \"bar\";", false, 0, "", ""},          // no name
        {"using foo \"bar", false, 0, "", ""},         // no closing quote
        {"using foo ;", false, 0, "", ""},             // no value
        {"usin foo \"bar\";", false, 0, "", ""},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        std::string name;
        std::string value;
        EXPECT_EQ(loader.parseUsing(c.text, pos, name, value), c.recognised) << c.text;
        EXPECT_EQ(pos, c.resumeAt) << c.text;
        if (c.recognised) {
            EXPECT_EQ(name, c.name) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The semicolon after the path is left unread: in the first row the closing quote is at index 18
// and the position becomes 19, where the semicolon stands. An empty path is still a recognised
// import, and a failure leaves the position unchanged.
TEST(ImportReader, ReadsThePathAndStopsAfterTheClosingQuote) {
    ReplacementTable table;
    KslibBootloader loader(table);
    struct Case {
        std::string text;
        bool recognised;
        std::size_t resumeAt;
        std::string path;
    } cases[] = {
        {"import \"math.kslib\";", true, 19, "math.kslib"},
        {"import\n  \"../common/util.kslib\"", true, 31, "../common/util.kslib"},
        {"import \"\";", true, 9, ""},
        {"import math;", false, 0, ""},
        {"import \"open", false, 0, ""},
        {"impor \"x\"", false, 0, ""},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        std::string path;
        EXPECT_EQ(loader.parseImport(c.text, pos, path), c.recognised) << c.text;
        EXPECT_EQ(pos, c.resumeAt) << c.text;
        if (c.recognised) {
            EXPECT_EQ(path, c.path) << c.text;
        }
    }
}

// Vertical tab and form feed stay, although std::isspace counts them as white space, so trim
// cannot be replaced by a test built on that function.
TEST(Trim, RemovesOnlyBlanksTabsAndLineEnds) {
    EXPECT_EQ(KslibBootloader::trim(" \t\r\nx y\n\t "), "x y");
    EXPECT_EQ(KslibBootloader::trim("\v x \f"), "\v x \f");
    EXPECT_EQ(KslibBootloader::trim(" \n "), "");
    EXPECT_EQ(KslibBootloader::trim(""), "");
}

} // namespace
} // namespace Kelvo6
