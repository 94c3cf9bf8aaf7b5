// The source text is every byte of the file, NULs and line ends as they are, followed by the
// NUL that the lexer stops at, for files small and large; what is no regular file is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "driver/source_stage.hpp"
#include "temp_dir.hpp"

namespace {

using namespace Kelvo6;

std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7919 + i / 251) % 256);
    return bytes;
}

TEST(SourceStage, ReadsEveryByteOfTheFileFollowedByANul) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "source.kelvo").string();
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{9 * 1024 * 1024 + 17}}) {
        const std::string bytes = patterned(size);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        std::string text = "left over";
        ASSERT_TRUE(readSourceText(path, text)) << size;
        ASSERT_EQ(text.size(), size);
        EXPECT_TRUE(text == bytes) << "bytes differ at size " << size;
        EXPECT_EQ(text.c_str()[size], '\0') << size;
    }
}

TEST(SourceStage, RefusesWhatIsNoReadableFile) {
    testing_support::TempDir dir;
    std::string text;
    EXPECT_FALSE(readSourceText((dir.path() / "missing.kelvo").string(), text));
    EXPECT_FALSE(readSourceText(dir.path().string(), text));
}

} // namespace
