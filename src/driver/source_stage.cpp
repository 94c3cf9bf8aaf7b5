#include "driver/source_stage.hpp"

#include "driver/stage_log.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Kelvo6 {

bool runSourceStage(const std::string& sourcePath, std::string& sourceText) {
    logStage("[1/7] Reading source file: %s\n", sourcePath.c_str());
    if (!readSourceText(sourcePath, sourceText)) {
        std::printf("Error: Cannot open '%s'\n", sourcePath.c_str());
        return false;
    }
    logStage("  Size: %zu bytes\n", sourceText.size());
    return true;
}

bool readSourceText(const std::string& sourcePath, std::string& sourceText) {
    // Only a regular file has a text to read: a directory opens as a stream on some systems,
    // a device such as /dev/zero never ends and a pipe without a writer blocks forever.
    std::error_code ec;
    const bool isRegularFile = std::filesystem::is_regular_file(sourcePath, ec);
    std::ifstream in;
    if (isRegularFile) in.open(sourcePath);
    if (!in.is_open()) return false;
    // One read of the whole file. The size is only a hint: a text-mode stream may give fewer
    // bytes (CR LF read as LF) and a file that grows meanwhile more, so the read ends where the
    // stream does.
    const std::uintmax_t expected = std::filesystem::file_size(sourcePath, ec);
    sourceText.clear();
    if (!ec && expected < sourceText.max_size()) {
        sourceText.resize(static_cast<std::size_t>(expected));
        in.read(sourceText.data(), static_cast<std::streamsize>(sourceText.size()));
        sourceText.resize(static_cast<std::size_t>(in.gcount()));
        in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
    }
    sourceText.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    return true;
}

} // namespace Kelvo6
