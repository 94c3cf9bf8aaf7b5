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

bool replaceFileWith(const fs::path& target, std::initializer_list<std::string_view> pieces) {
    const std::string stem = target.filename().string() + ".kelvo6c-";
    for (int attempt = 0; attempt < MAX_TEMPORARY_ATTEMPTS; ++attempt) {
        const fs::path temporary = target.parent_path() / (stem + std::to_string(attempt) + ".tmp");
        switch (writeNewFile(temporary, pieces)) {
        case NewFileResult::AlreadyExists:
            continue;
        case NewFileResult::Failed:
            return false;
        case NewFileResult::Written:
            if (renameOver(temporary, target)) return true;
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    return false;
}

} // namespace Kelvo6
