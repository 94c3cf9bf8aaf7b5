#include "support/text_buffer.hpp"

#include <cstdlib>
#include <new>
#include <utility>

namespace Kelvo6 {

namespace {

constexpr std::size_t LARGE_STEP = 4 * 1024 * 1024;

} // namespace

TextBuffer& TextBuffer::operator=(const TextBuffer& other) {
    if (this != &other) {
        clear();
        append(other.data(), other.size());
    }
    return *this;
}

TextBuffer::~TextBuffer() {
    std::free(begin_);
}

void TextBuffer::reserve(std::size_t size) {
    const std::size_t room = static_cast<std::size_t>(capacity_ - begin_);
    if (size > room) grow(size - this->size());
}

const char* TextBuffer::makeRoom(const char* text, std::size_t more) {
    // A piece of this buffer's own text stays here, so its block waits.
    const bool ownText =
        std::less_equal<const char*>()(begin_, text) && std::less<const char*>()(text, end_);
    if (ownText) {
        const std::size_t offset = static_cast<std::size_t>(text - begin_);
        grow(more);
        return begin_ + offset;
    }
    if (sink_ && size() >= BLOCK_SIZE) {
        sink_->take(*this);
        if (static_cast<std::size_t>(capacity_ - end_) >= more) return text;
    }
    grow(more);
    return text;
}

void TextBuffer::grow(std::size_t more) {
    const std::size_t used = size();
    const std::size_t room = static_cast<std::size_t>(capacity_ - begin_);
    if (more > static_cast<std::size_t>(-1) / 2 - used) throw std::bad_alloc();
    // A large buffer grows by a fixed step; realloc moves a block of that size by remapping
    // its pages, so the steps cost no copying.
    std::size_t wanted = room < 256 ? 256 : room < LARGE_STEP ? room * 2 : room + LARGE_STEP;
    if (wanted < used + more) wanted = used + more;
    char* grown = static_cast<char*>(std::realloc(begin_, wanted));
    if (!grown) throw std::bad_alloc();
    begin_ = grown;
    end_ = grown + used;
    capacity_ = grown + wanted;
}

void TextBuffer::swap(TextBuffer& other) noexcept {
    swapText(other);
    std::swap(sink_, other.sink_);
}

void TextBuffer::swapText(TextBuffer& other) noexcept {
    std::swap(begin_, other.begin_);
    std::swap(end_, other.end_);
    std::swap(capacity_, other.capacity_);
}

} // namespace Kelvo6
