#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kelvo6 {

// The bytes of the source file, followed by a NUL byte that is not part of them (the lexer
// stops there). A large file is read into memory mapped for it, which costs a few huge-page
// faults instead of a fault per page and a first pass that fills the room with zeros.
class SourceText {
public:
    SourceText() = default;
    ~SourceText() { release(); }
    SourceText(const SourceText&) = delete;
    SourceText& operator=(const SourceText&) = delete;

    // Reads the whole file as readSourceText does (bytes as they are; on Windows through a
    // text-mode stream). False when it is no regular file or cannot be read.
    bool read(const std::string& path);
    std::string_view view() const { return {data, size}; }
    // Gives the memory back; the text is empty afterwards.
    void release() noexcept;

private:
    std::string small;
    char* block = nullptr;
    std::size_t blockSize = 0;
    const char* data = "";
    std::size_t size = 0;
};

} // namespace Kelvo6
