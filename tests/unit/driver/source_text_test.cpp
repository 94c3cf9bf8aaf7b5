// The source text is every byte of the file, NULs and line ends as they are, with a NUL after
// the last one, whether it is read into a string or, when large, into a block of its own
// (sizes around the step at which blocks begin and end, and large enough to be read in pieces
// on several threads).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "driver/source_text.hpp"
#include "temp_dir.hpp"

namespace {

using namespace Kelvo6;

constexpr std::size_t STEP = 2 * 1024 * 1024;

std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7919 + i / 251) % 256);
    return bytes;
}

TEST(SourceText, HoldsEveryByteOfTheFileFollowedByANul) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "source.kelvo").string();
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4096}, STEP - 2, STEP - 1, STEP, STEP + 1,
          2 * STEP - 1, 2 * STEP + 4095, 4 * STEP, 9 * STEP + 12345}) {
        const std::string bytes = patterned(size);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        SourceText text;
        ASSERT_TRUE(text.read(path)) << size;
        ASSERT_EQ(text.view().size(), size);
        EXPECT_TRUE(text.view() == bytes) << "bytes differ at size " << size;
        EXPECT_EQ(text.view().data()[size], '\0') << size;
        // Reading again into the same object gives the new file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "x";
        ASSERT_TRUE(text.read(path));
        EXPECT_EQ(text.view(), "x");
        text.release();
        EXPECT_TRUE(text.view().empty());
    }
}

TEST(SourceText, RefusesWhatIsNoReadableFile) {
    testing_support::TempDir dir;
    SourceText text;
    EXPECT_FALSE(text.read((dir.path() / "missing.kelvo").string()));
    EXPECT_FALSE(text.read(dir.path().string()));
    EXPECT_TRUE(text.view().empty());
}

} // namespace
