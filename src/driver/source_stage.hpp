#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Kelvo6 {

// A source file's bytes followed by a NUL that is not part of them (the lexer stops there).
// The room is read into as it comes from the allocator: it is never cleared first.
class SourceText {
public:
    std::string_view view() const { return std::string_view(bytes_ ? bytes_.get() : "", size_); }
    std::size_t size() const { return size_; }
    // Gives the room back (the text is read again for the place of a late error).
    void release() {
        bytes_.reset();
        size_ = 0;
    }

private:
    friend bool readSourceText(const std::string& sourcePath, SourceText& sourceText);
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

// Stage 1: reads the whole source file (bytes as they are) into `sourceText` and reports its
// size. Returns false after printing the error when the file cannot be read.
bool runSourceStage(const std::string& sourcePath, SourceText& sourceText);

// The reading of runSourceStage without its log: false when the file is no regular file or
// cannot be opened.
bool readSourceText(const std::string& sourcePath, SourceText& sourceText);
// The same into a string; used to read the source again for the place of a late error.
bool readSourceText(const std::string& sourcePath, std::string& sourceText);

} // namespace Kelvo6
