// The output buffer of code generation writes every piece exactly as a default-formatted
// std::ostream does, for each type the generator writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "support/text_buffer.hpp"

namespace Kelvo6 {
namespace {

template <typename T> void expectSameAsStream(T value) {
    TextBuffer buffer;
    std::ostringstream stream;
    // The brackets show up padding or stray characters at either end of the value.
    buffer << "[" << value << "]";
    stream << "[" << value << "]";
    EXPECT_EQ(buffer.str(), stream.str());
}

template <typename T> void expectLimitsSameAsStream() {
    expectSameAsStream<T>(0);
    expectSameAsStream<T>(1);
    expectSameAsStream<T>(static_cast<T>(9));
    expectSameAsStream<T>(static_cast<T>(10));
    expectSameAsStream<T>(std::numeric_limits<T>::max());
    // The lowest signed value has no positive counterpart in its own type: a 32-bit int cannot
    // hold the negation of -2147483648. For unsigned types this is 0 again.
    expectSameAsStream<T>(std::numeric_limits<T>::min());
    // This is an ordinary if, so its body is compiled for unsigned types as well, though it runs
    // only for signed ones.
    if (std::numeric_limits<T>::is_signed) {
        expectSameAsStream<T>(static_cast<T>(-1));
        expectSameAsStream<T>(static_cast<T>(std::numeric_limits<T>::min() + 1));
    }
}

TEST(TextBuffer, IntegersAreWrittenAsAStreamWritesThem) {
    expectLimitsSameAsStream<int>();
    expectLimitsSameAsStream<long>();
    expectLimitsSameAsStream<long long>();
    expectLimitsSameAsStream<unsigned>();
    expectLimitsSameAsStream<unsigned long>();
    expectLimitsSameAsStream<unsigned long long>();
    expectLimitsSameAsStream<std::size_t>();
    expectSameAsStream(LLONG_MIN);
    expectSameAsStream(static_cast<std::size_t>(-1));
    expectSameAsStream(1234567890123LL);
}

TEST(TextBuffer, TextsAndCharactersAreWrittenUnchanged) {
    // The length is given because a string built from the literal alone would stop at the NUL.
    const std::string withNul("a\0b", 3);
    TextBuffer buffer;
    std::ostringstream stream;
    buffer << "literal" << std::string("string") << std::string_view("view") << 'c' << '\0'
           << withNul << "" << std::string() << '\n';
    stream << "literal" << std::string("string") << std::string_view("view") << 'c' << '\0'
           << withNul << "" << std::string() << '\n';
    EXPECT_EQ(buffer.str(), stream.str());
    EXPECT_EQ(buffer.size(), stream.str().size());
}

TEST(TextBuffer, GrowsKeepingItsTextAndCopiesOrSwapsWhole) {
    TextBuffer buffer("start ");
    buffer << 42 << Blanks{3} << Blanks{0} << "end";
    EXPECT_EQ(buffer.view(), "start 42   end");

    // Far past the first block, and a piece of its own text appended while it grows.
    std::string expected = buffer.str();
    for (int i = 0; i < 2000; ++i) {
        // The view points into the buffer's own storage, which the append below may have to
        // replace, so the piece must be copied before the old block is released. It reads "start "
        // each time, as the beginning of the text does not change.
        const std::string_view own = buffer.view().substr(0, 6);
        buffer << own << i;
        expected += "start " + std::to_string(i);
    }
    EXPECT_EQ(buffer.str(), expected);

    TextBuffer copy(buffer);
    TextBuffer other("other");
    other.swap(buffer);
    EXPECT_EQ(other.str(), expected);
    EXPECT_EQ(copy.str(), expected);
    EXPECT_EQ(buffer.str(), "other");
    {
        // While `traded` lives the two buffers hold each other's text, so the mark written to
        // `buffer` lands on the long text. Leaving the block swaps them back, and `copy` has that
        // text again with its "!".
        const SwappedTexts traded(buffer, copy);
        buffer << "!";
    }
    EXPECT_EQ(copy.str(), expected + "!");
    EXPECT_EQ(buffer.str(), "other");

    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.str(), "");
    buffer << "again";
    EXPECT_EQ(buffer.str(), "again");
    TextBuffer moved(std::move(buffer));
    EXPECT_EQ(moved.str(), "again");
}

} // namespace
} // namespace Kelvo6
