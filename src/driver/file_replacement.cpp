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

constexpr std::string_view TEMPORARY_MARK = ".kelvo6c-";
constexpr std::string_view TEMPORARY_END = ".tmp";

// Whether `file` is "<name>.kelvo6c-<digits>.tmp" for one of `names`.
bool isTemporaryOf(std::string_view file, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        const size_t head = name.size() + TEMPORARY_MARK.size();
        if (file.size() <= head + TEMPORARY_END.size() || file.substr(0, name.size()) != name ||
            file.substr(name.size(), TEMPORARY_MARK.size()) != TEMPORARY_MARK ||
            file.substr(file.size() - TEMPORARY_END.size()) != TEMPORARY_END)
            continue;
        const std::string_view digits =
            file.substr(head, file.size() - TEMPORARY_END.size() - head);
        if (digits.find_first_not_of("0123456789") == std::string_view::npos) return true;
    }
    return false;
}

} // namespace

bool createTemporaryFor(const fs::path& target, NewFile& file, fs::path& temporary) {
    const std::string stem = target.filename().string() + std::string(TEMPORARY_MARK);
    for (int attempt = 0; attempt < MAX_TEMPORARY_ATTEMPTS; ++attempt) {
        temporary =
            target.parent_path() / (stem + std::to_string(attempt) + std::string(TEMPORARY_END));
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

void removeLeftoverTemporaries(const fs::path& folder,
                               std::initializer_list<std::string_view> names) {
    std::error_code ec;
    fs::directory_iterator entry(folder, ec);
    for (; !ec && entry != fs::directory_iterator(); entry.increment(ec)) {
        std::error_code ignored;
        if (isTemporaryOf(entry->path().filename().string(), names) &&
            entry->symlink_status(ignored).type() == fs::file_type::regular)
            fs::remove(entry->path(), ignored);
    }
}

} // namespace Kelvo6
