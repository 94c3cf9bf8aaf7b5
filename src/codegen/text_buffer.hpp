// The text that code generation writes: an append-only character buffer with the stream
// insertion forms the generator uses. Numbers come out exactly as a default-formatted
// std::ostream writes them (decimal, a leading '-' for negatives), without the locale,
// sentry and virtual-call cost of a stream on every piece.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace Kelvo6 {

// A run of blanks, written by `buffer << Blanks{n}` without building a string of them.
struct Blanks {
    std::size_t count;
};

class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string text) : text_(std::move(text)) {}

    TextBuffer& operator<<(std::string_view text) {
        text_.append(text.data(), text.size());
        return *this;
    }
    TextBuffer& operator<<(const std::string& text) {
        text_.append(text);
        return *this;
    }
    TextBuffer& operator<<(const char* text) {
        text_.append(text);
        return *this;
    }
    TextBuffer& operator<<(char c) {
        text_.push_back(c);
        return *this;
    }
    TextBuffer& operator<<(Blanks blanks) {
        text_.append(blanks.count, ' ');
        return *this;
    }
    TextBuffer& operator<<(int v) { return writeInteger(v); }
    TextBuffer& operator<<(long v) { return writeInteger(v); }
    TextBuffer& operator<<(long long v) { return writeInteger(v); }
    TextBuffer& operator<<(unsigned v) { return writeInteger(v); }
    TextBuffer& operator<<(unsigned long v) { return writeInteger(v); }
    TextBuffer& operator<<(unsigned long long v) { return writeInteger(v); }
    // A stream would write these as "1"/"0" and in its own floating-point form; the generator
    // spells its booleans and doubles out itself, so writing one here is a mistake.
    TextBuffer& operator<<(bool) = delete;
    TextBuffer& operator<<(double) = delete;
    TextBuffer& operator<<(const void*) = delete;

    // n blanks: the indentation of a line.
    void appendSpaces(std::size_t n) { text_.append(n, ' '); }
    void append(const char* data, std::size_t size) { text_.append(data, size); }

    const std::string& str() const { return text_; }
    std::string_view view() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }
    void reserve(std::size_t n) { text_.reserve(n); }
    // Hands the text over and leaves the buffer empty.
    std::string take() {
        std::string out = std::move(text_);
        text_.clear();
        return out;
    }
    void swap(TextBuffer& other) noexcept { text_.swap(other.text_); }

private:
    template <typename Integer> TextBuffer& writeInteger(Integer v) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, v);
        text_.append(digits, static_cast<std::size_t>(result.ptr - digits));
        return *this;
    }

    std::string text_;
};

// Two buffers trade their texts for the lifetime of the guard (also when an error leaves the
// scope early): text written to the first meanwhile is appended to the second one's text.
class SwappedTexts {
public:
    SwappedTexts(TextBuffer& first, TextBuffer& second) : first_(first), second_(second) {
        first_.swap(second_);
    }
    ~SwappedTexts() { first_.swap(second_); }
    SwappedTexts(const SwappedTexts&) = delete;
    SwappedTexts& operator=(const SwappedTexts&) = delete;

private:
    TextBuffer& first_;
    TextBuffer& second_;
};

} // namespace Kelvo6
