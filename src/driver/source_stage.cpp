#include "driver/source_stage.hpp"

#include "driver/stage_log.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

namespace Kelvo6 {

bool runSourceStage(const std::string& sourcePath, SourceText& sourceText) {
    logStage("[1/7] Reading source file: %s\n", sourcePath.c_str());
    if (!readSourceText(sourcePath, sourceText)) {
        std::printf("Error: Cannot open '%s'\n", sourcePath.c_str());
        return false;
    }
    logStage("  Size: %zu bytes\n", sourceText.size());
    return true;
}

bool readSourceText(const std::string& sourcePath, SourceText& sourceText) {
    // Only a regular file has a text to read: a directory opens as a stream on some systems,
    // a device such as /dev/zero never ends and a pipe without a writer blocks forever.
    std::error_code ec;
    const bool isRegularFile = std::filesystem::is_regular_file(sourcePath, ec);
    std::ifstream in;
    if (isRegularFile) in.open(sourcePath);
    if (!in.is_open()) return false;
    // The file's size is only a hint: a text-mode stream may give fewer bytes (CR LF read as
    // LF) and a file that grows meanwhile more, so the read ends where the stream does. A
    // large read goes straight from the file into the room.
    const std::uintmax_t expected = std::filesystem::file_size(sourcePath, ec);
    const std::size_t limit = SIZE_MAX / 2;
    std::size_t room = !ec && expected < limit ? static_cast<std::size_t>(expected) : 0;
    std::unique_ptr<char[]> bytes(new char[room + 1]);
    std::size_t size = 0;
    for (;;) {
        in.read(bytes.get() + size, static_cast<std::streamsize>(room - size));
        size += static_cast<std::size_t>(in.gcount());
        if (size < room || in.peek() == std::ifstream::traits_type::eof()) break;
        if (room >= limit) throw std::bad_alloc();
        const std::size_t larger = room < 4096 ? 4096 : room * 2;
        std::unique_ptr<char[]> grown(new char[larger + 1]);
        std::memcpy(grown.get(), bytes.get(), size);
        bytes = std::move(grown);
        room = larger;
    }
    bytes[size] = '\0';
    sourceText.bytes_ = std::move(bytes);
    sourceText.size_ = size;
    return true;
}

bool readSourceText(const std::string& sourcePath, std::string& sourceText) {
    SourceText text;
    if (!readSourceText(sourcePath, text)) return false;
    sourceText.assign(text.view());
    return true;
}

} // namespace Kelvo6
