#include "driver/file_replacement.hpp"

#include "driver/platform.hpp"

#include <string>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

// Temporaries that another run left behind (or that another run is writing) are never
// opened: each attempt creates a new name, and only a file this call created is renamed.
constexpr int MAX_TEMPORARY_ATTEMPTS = 100;

} // namespace

bool createTemporaryFor(const fs::path& target, NewFile& file, fs::path& temporary) {
    const std::string stem = target.filename().string() + ".kelvo6c-";
    for (int attempt = 0; attempt < MAX_TEMPORARY_ATTEMPTS; ++attempt) {
        temporary = target.parent_path() / (stem + std::to_string(attempt) + ".tmp");
        switch (file.create(temporary)) {
        case NewFileResult::AlreadyExists:
            continue;
        case NewFileResult::Failed:
            return false;
        case NewFileResult::Written:
            return true;
        }
    }
    return false;
}

bool putTemporaryInPlace(const fs::path& temporary, const fs::path& target) {
    if (renameOver(temporary, target)) return true;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
}

bool replaceFileWith(const fs::path& target, std::initializer_list<std::string_view> pieces) {
    NewFile file;
    fs::path temporary;
    if (!createTemporaryFor(target, file, temporary)) return false;
    for (std::string_view piece : pieces)
        file.write(piece);
    return file.close() && putTemporaryInPlace(temporary, target);
}

} // namespace Kelvo6
