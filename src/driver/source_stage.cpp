#include "driver/source_stage.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Kelvo6 {

bool runSourceStage(const std::string& sourcePath, std::string& sourceText) {
    std::printf("[1/7] Reading source file: %s\n", sourcePath.c_str());

    // Only a regular file has a text to read: a directory opens as a stream on some systems,
    // a device such as /dev/zero never ends and a pipe without a writer blocks forever.
    std::error_code ec;
    const bool isRegularFile = std::filesystem::is_regular_file(sourcePath, ec);
    std::ifstream in;
    if (isRegularFile) in.open(sourcePath);
    if (!in.is_open()) {
        std::printf("Error: Cannot open '%s'\n", sourcePath.c_str());
        return false;
    }
    sourceText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    std::printf("  Size: %zu bytes\n", sourceText.size());
    return true;
}

} // namespace Kelvo6
