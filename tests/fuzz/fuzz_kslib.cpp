// Loads arbitrary bytes as a library file. The bytes are written to a file in a private
// temporary directory (the working directory of the process, so that relative imports stay
// there) and read through the loader's normal path: reading, using/import/function items,
// import resolution and cycle detection (the file may import itself). Only file system errors
// may leave the loader as exceptions.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "fuzz_support.hpp"
#include "library/kslib_bootloader.hpp"
#include "library/kslib_scanner.hpp"
#include "library/replacement_table.hpp"

namespace {

std::string libraryDir;
std::string libraryPath;

void removeLibraryDir() {
    std::remove(libraryPath.c_str());
    rmdir(libraryDir.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KelvoFuzz::silenceStdout();
    char dirTemplate[] = "/tmp/kelvo-fuzz-kslib-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (dir == nullptr || chdir(dir) != 0) std::abort();
    libraryDir = dir;
    libraryPath = libraryDir + "/fuzz.kslib";
    std::atexit(removeLibraryDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(libraryPath.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    Kelvo6::ReplacementTable table;
    Kelvo6::KslibBootloader loader(table);
    // Errors of the file system itself (an import naming a path too long for the system, say)
    // leave the loader as exceptions, which the compiler's library stage reports.
    try {
        loader.load(libraryPath);
    } catch (const std::filesystem::filesystem_error&) {
    }
    table.print();

    // The single-item readers straight over the text, as a caller that steps on its own would
    // use them: each must stay inside the text wherever it starts.
    const std::string content(reinterpret_cast<const char*>(data), size);
    Kelvo6::KslibScanner scanner(content);
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t before = pos;
        std::string name;
        std::string value;
        Kelvo6::FunctionEntry entry;
        if (!scanner.readUsing(pos, name, value) && !scanner.readImport(pos, name) &&
            !scanner.readFunction(pos, entry))
            ++pos;
        if (pos <= before) __builtin_trap();
    }
    return 0;
}
