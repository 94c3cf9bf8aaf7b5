// The output buffer of code generation writes every piece exactly as a default-formatted
// std::ostream does, for each type the generator writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "codegen/text_buffer.hpp"

namespace Kelvo6 {
namespace {

template <typename T> void expectSameAsStream(T value) {
    TextBuffer buffer;
    std::ostringstream stream;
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
    expectSameAsStream<T>(std::numeric_limits<T>::min());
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

TEST(TextBuffer, TakeHandsTheTextOverAndLeavesTheBufferEmpty) {
    TextBuffer buffer("start ");
    buffer << 42;
    buffer.appendSpaces(3);
    buffer << "end";
    EXPECT_EQ(buffer.view(), "start 42   end");
    const std::string text = buffer.take();
    EXPECT_EQ(text, "start 42   end");
    EXPECT_TRUE(buffer.empty());
    buffer << "again";
    EXPECT_EQ(buffer.str(), "again");
    buffer.clear();
    EXPECT_EQ(buffer.str(), "");
}

} // namespace
} // namespace Kelvo6
