// A generated file written while its text is still being generated: what the buffer handed
// over and what is left in it end up in one new file, put in place only when all of it is
// written, with nothing else left behind.
#include "codegen/translate/line_directives.hpp"
#include "driver/streamed_file.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

// Hands each piece over through a buffer, as the generator does, then finishes with `rest`.
// Records what the file asked to have written whole instead.
struct Streamed {
    bool finished = false;
    bool askedWhole = false;
    std::string whole;
};

Streamed streamPieces(StreamedFile& file, const std::vector<std::string>& pieces,
                 const std::string& rest) {
    TextBuffer buffer;
    buffer.setSink(&file);
    for (const std::string& piece : pieces) {
        buffer << piece;
        buffer.handOver();
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(buffer.sink(), &file);
    }
    buffer << rest;
    Streamed run;
    run.finished = file.finish(buffer.view(), [&run](std::string_view all) {
        run.askedWhole = true;
        run.whole = std::string(all);
        return true;
    });
    return run;
}

TEST(StreamedFile, PiecesAndTheRestMakeOneFileWithNothingLeftBehind) {
    TempDir tmp;
    const fs::path target = tmp.path() / "import.hpp";
    std::vector<std::string> pieces;
    std::string all;
    for (int i = 0; i < 200; ++i) {
        pieces.push_back("// piece " + std::to_string(i) + std::string(i * 37 % 5000, 'x') + "\n");
        all += pieces.back();
    }
    StreamedFile file(target, "\xEF\xBB\xBF");
    const Streamed run = streamPieces(file, pieces, "tail\n");
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.askedWhole);
    EXPECT_EQ(readBytes(target), "\xEF\xBB\xBF" + all + "tail\n");
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"import.hpp"});
}

TEST(StreamedFile, ReplacesALinkAndNeverWritesThroughIt) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    const fs::path pointee = tmp.path() / "precious.txt";
    std::ofstream(pointee, std::ios::binary) << "keep me";
    fs::create_symlink(pointee, target);
    StreamedFile file(target, "");
    ASSERT_TRUE(streamPieces(file, {"generated "}, "text").finished);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
    EXPECT_EQ(readBytes(target), "generated text");
    EXPECT_EQ(readBytes(pointee), "keep me");
}

TEST(StreamedFile, NothingHandedOverIsWrittenWhole) {
    TempDir tmp;
    const fs::path target = tmp.path() / "main.cpp";
    StreamedFile file(target, "\xEF\xBB\xBF");
    const Streamed run = streamPieces(file, {}, "small program");
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.askedWhole);
    EXPECT_EQ(run.whole, "small program");
    EXPECT_TRUE(namesIn(tmp.path()).empty());
}

// The text is searched for the line restore marker as a whole text is, also where it spans
// pieces: such a text is given back whole (without the head), and no file is left.
TEST(StreamedFile, AMarkerAnywhereHasTheTextWrittenWhole) {
    const std::string marker = LINE_RESTORE_MARKER;
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        std::string rest;
    } cases[] = {
        {"in a piece", {"a\n", marker + "\n", "b\n"}, "c\n"},
        {"across two pieces", {"a\n" + marker.substr(0, 10), marker.substr(10) + "\n"}, ""},
        {"across three pieces",
         {"a\n" + marker.substr(0, 5), marker.substr(5, 3), marker.substr(8) + "\nb"},
         ""},
        {"across a piece and the rest", {"a\n" + marker.substr(0, 20)}, marker.substr(20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        StreamedFile file(tmp.path() / "main.cpp", "\xEF\xBB\xBF");
        const Streamed run = streamPieces(file, c.pieces, c.rest);
        std::string all;
        for (const std::string& piece : c.pieces)
            all += piece;
        EXPECT_TRUE(run.finished);
        ASSERT_TRUE(run.askedWhole);
        EXPECT_EQ(run.whole, all + c.rest);
        EXPECT_TRUE(namesIn(tmp.path()).empty());
    }
    // Nearly the marker is only text.
    TempDir tmp;
    StreamedFile file(tmp.path() / "main.cpp", "");
    const Streamed run = streamPieces(file, {marker.substr(0, 20)}, marker.substr(21));
    EXPECT_FALSE(run.askedWhole);
    EXPECT_EQ(readBytes(tmp.path() / "main.cpp"), marker.substr(0, 20) + marker.substr(21));
}

TEST(StreamedFile, FailuresLeaveNoFileBehind) {
    TempDir tmp;
    {
        // No folder to create the file in.
        StreamedFile file(tmp.path() / "missing" / "main.cpp", "");
        EXPECT_FALSE(streamPieces(file, {"text"}, "rest").finished);
    }
    {
        // A folder where the file should go: written, but cannot be put in place.
        fs::create_directory(tmp.path() / "import.hpp");
        StreamedFile file(tmp.path() / "import.hpp", "");
        EXPECT_FALSE(streamPieces(file, {"text"}, "rest").finished);
        EXPECT_TRUE(fs::is_directory(tmp.path() / "import.hpp"));
    }
    {
        // Generation failed: the file is never finished.
        StreamedFile file(tmp.path() / "main.cpp", "");
        TextBuffer buffer;
        buffer.setSink(&file);
        for (int i = 0; i < 50; ++i) {
            buffer << std::string(100000, 'y');
            buffer.handOver();
        }
    }
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"import.hpp"});
}

} // namespace
} // namespace Kelvo6
