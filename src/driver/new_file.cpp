// What NewFile does the same on every platform (the handle itself is in platform_*.cpp).
#include "driver/platform.hpp"

#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

void NewFile::adopt(const fs::path& path, std::intptr_t handle) {
    path_ = path;
    handle_ = handle;
    open_ = true;
    ok_ = true;
}

bool NewFile::close() {
    if (!open_) return false;
    // closeHandle comes first so that the handle is closed even after a failed write; with ok_
    // first, the short circuit would skip it.
    const bool kept = closeHandle() && ok_;
    if (!kept) {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    return kept;
}

void NewFile::discard() {
    if (!open_) return;
    closeHandle();
    std::error_code ignored;
    fs::remove(path_, ignored);
}

NewFileResult writeNewFile(const fs::path& path, std::initializer_list<std::string_view> pieces) {
    NewFile file;
    const NewFileResult created = file.create(path);
    if (created != NewFileResult::Written) return created;
    // The results of write can be ignored here: the first failure leaves ok_ false, later pieces
    // are dropped, and close then removes the file and returns false.
    for (std::string_view piece : pieces)
        file.write(piece);
    return file.close() ? NewFileResult::Written : NewFileResult::Failed;
}

} // namespace Kelvo6
