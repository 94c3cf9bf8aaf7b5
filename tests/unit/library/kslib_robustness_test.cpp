// The loader must finish, without reading out of bounds, on any file content, and its work must
// grow linearly with the file: every text here is about 10 MB and built so that a reader which
// searched to the end of the file on each failed attempt would take hours.
#include "library/kslib_bootloader.hpp"
#include "library_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace Kelvo6 {
namespace {

constexpr std::size_t TEN_MB = 10u << 20;

std::string repeated(const std::string& piece, std::size_t totalSize = TEN_MB) {
    std::string text;
    text.reserve(totalSize + piece.size());
    while (text.size() < totalSize)
        text += piece;
    return text;
}

struct Outcome {
    std::size_t entries;
    double seconds;
};

Outcome loadText(const std::string& text) {
    ScratchDir dir;
    dir.write("big.kslib", text);
    ReplacementTable table;
    KslibBootloader loader(table);
    auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStdout();
    loader.parseFile(dir.at("big.kslib"));
    testing::internal::GetCapturedStdout();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {table.size(), elapsed.count()};
}

// Generous enough for a sanitizer build; a quadratic reader is off by orders of magnitude.
constexpr double TIME_LIMIT_SECONDS = 20.0;

TEST(LoaderRobustness, FailedDefinitionsOfEveryKind) {
    const char* pieces[] = {"int f() {", "int f(",  "int f() ",   "int f ", "int ",
                            "using x ",  "import ", "using x \"", ";",      "{",
                            "}",         "(",       ")"};
    for (const char* piece : pieces) {
        Outcome outcome = loadText(repeated(piece));
        EXPECT_EQ(outcome.entries, 0u) << piece;
        EXPECT_LT(outcome.seconds, TIME_LIMIT_SECONDS) << piece;
    }
}

TEST(LoaderRobustness, OneHugeWord) {
    for (const std::string& prefix : {std::string(), std::string("int "), std::string("using ")}) {
        Outcome outcome = loadText(prefix + std::string(TEN_MB, 'a'));
        EXPECT_EQ(outcome.entries, 0u) << prefix;
        EXPECT_LT(outcome.seconds, TIME_LIMIT_SECONDS) << prefix;
    }
}

TEST(LoaderRobustness, DefinitionsInsideABodyThatNeverCloses) {
    const std::string piece = "int f() {}\n";
    std::string text = "int outer() {\n" + repeated(piece);
    std::size_t expected = (text.size() - 14) / piece.size();
    Outcome outcome = loadText(text);
    EXPECT_EQ(outcome.entries, expected);
    EXPECT_LT(outcome.seconds, TIME_LIMIT_SECONDS);
}

TEST(LoaderRobustness, DeeplyNestedBodiesThatNeverClose) {
    Outcome outcome = loadText(repeated("int f() {{"));
    EXPECT_EQ(outcome.entries, 0u);
    EXPECT_LT(outcome.seconds, TIME_LIMIT_SECONDS);
}

TEST(LoaderRobustness, ArbitraryBytesWithNuls) {
    std::string text(TEN_MB, '\0');
    std::uint32_t state = 12345;
    const char alphabet[] = {'\0', 'i', 'n', 't', ' ', '(', ')', '{', '}',  '"',
                             ';',  'u', 's', 'g', 'm', 'p', 'o', 'r', '\n', '\xff'};
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        c = alphabet[(state >> 16) % sizeof alphabet];
    }
    Outcome outcome = loadText(text);
    EXPECT_LT(outcome.seconds, TIME_LIMIT_SECONDS);
}

TEST(LoaderRobustness, ValidDefinitionsWithNulsInTheirBodies) {
    std::string piece("int f() {\0}\n", 12);
    std::string text = repeated(piece, 1u << 20);
    Outcome outcome = loadText(text);
    EXPECT_EQ(outcome.entries, text.size() / piece.size());
}

} // namespace
} // namespace Kelvo6
