// The text that code generation writes: an append-only character buffer with the stream
// insertion forms the generator uses. Numbers come out exactly as a default-formatted
// std::ostream writes them (decimal, a leading '-' for negatives), without the locale,
// sentry and virtual-call cost of a stream on every piece. The buffer grows by doubling, and
// once large by fixed steps, through realloc, which moves a large block by remapping its pages
// instead of copying them. A buffer with a sink grows only to a block: once it holds a block
// and needs more room, its text goes to the sink and the same room takes the text after it.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

// Forces a small function inline where it must be: a string literal's length is then a constant
// at the call instead of a strlen at run time.
#if defined(__GNUC__)
#define KELVO_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define KELVO_ALWAYS_INLINE inline
#endif

namespace Kelvo6 {

class TextBuffer;

// Takes finished text off a buffer while the rest is still being written (a file that is
// written out meanwhile). What a buffer has handed over is never seen in it again: its text
// is then the part after it.
class TextSink {
public:
    virtual ~TextSink() = default;
    // Takes the whole text of `text`, which is left empty (it may get room back that the sink
    // has finished with). `text` keeps its sink.
    virtual void take(TextBuffer& text) = 0;

protected:
    TextSink() = default;
    TextSink(const TextSink&) = default;
    TextSink& operator=(const TextSink&) = default;
};

// A run of blanks, written by `buffer << Blanks{n}` without building a string of them.
struct Blanks {
    std::size_t count;
};

class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string_view text) { append(text.data(), text.size()); }
    TextBuffer(const TextBuffer& other) { append(other.data(), other.size()); }
    TextBuffer& operator=(const TextBuffer& other);
    TextBuffer(TextBuffer&& other) noexcept { swap(other); }
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        swap(other);
        return *this;
    }
    ~TextBuffer();

    TextBuffer& operator<<(std::string_view text) {
        append(text.data(), text.size());
        return *this;
    }
    TextBuffer& operator<<(const std::string& text) {
        append(text.data(), text.size());
        return *this;
    }
    KELVO_ALWAYS_INLINE TextBuffer& operator<<(const char* text) {
        append(text, std::strlen(text));
        return *this;
    }
    TextBuffer& operator<<(char c) {
        if (end_ == capacity_) makeRoom(nullptr, 1);
        *end_++ = c;
        return *this;
    }
    TextBuffer& operator<<(Blanks blanks) {
        if (blanks.count == 0) return *this;
        if (static_cast<std::size_t>(capacity_ - end_) < blanks.count)
            makeRoom(nullptr, blanks.count);
        std::memset(end_, ' ', blanks.count);
        end_ += blanks.count;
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

    void append(const char* text, std::size_t size) {
        if (static_cast<std::size_t>(capacity_ - end_) < size) text = makeRoom(text, size);
        if (size) std::memcpy(end_, text, size);
        end_ += size;
    }

    // A copy of the text (for tests and small pieces; the files are written from view()).
    std::string str() const { return std::string(data(), size()); }
    std::string_view view() const { return std::string_view(data(), size()); }
    const char* data() const { return begin_ ? begin_ : ""; }
    std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    bool empty() const { return end_ == begin_; }
    // Drops the text and keeps the room.
    void clear() { end_ = begin_; }
    void reserve(std::size_t size);
    // Trades texts, each with the sink it is headed for.
    void swap(TextBuffer& other) noexcept;
    // Trades only the characters and their room (for a sink taking a text).
    void swapText(TextBuffer& other) noexcept;

    // Where the text goes once it is finished; a buffer without one keeps all of its text.
    void setSink(TextSink* sink) { sink_ = sink; }
    TextSink* sink() const { return sink_; }
    // Gives the text so far to the sink, when there is one.
    void handOver() {
        if (sink_ && end_ != begin_) sink_->take(*this);
    }

    // The size of the blocks a buffer with a sink hands over.
    static constexpr std::size_t BLOCK_SIZE = std::size_t{1} << 20;

private:
    // Makes room for at least `more` bytes after the text, handing a full block to the sink
    // first. Returns where `text` (which may be a piece of this buffer) then is.
    const char* makeRoom(const char* text, std::size_t more);
    // Makes room for at least `more` bytes after the text.
    void grow(std::size_t more);

    template <typename Integer> TextBuffer& writeInteger(Integer v) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, v);
        append(digits, static_cast<std::size_t>(result.ptr - digits));
        return *this;
    }

    char* begin_ = nullptr;
    char* end_ = nullptr;
    char* capacity_ = nullptr;
    TextSink* sink_ = nullptr;
};

// Two buffers trade their texts for the lifetime of the guard (also when an error leaves the
// scope early): text written to the first meanwhile is appended to the second one's text (and
// goes to the sink of that text).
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
