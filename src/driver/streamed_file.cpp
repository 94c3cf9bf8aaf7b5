#include "driver/streamed_file.hpp"

#include "codegen/translate/line_directives.hpp"
#include "driver/file_replacement.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace Kelvo6 {

namespace fs = std::filesystem;

StreamedFile::StreamedFile(fs::path target, std::string_view head)
    : target_(std::move(target)), head_(head) {}

void StreamedFile::take(TextBuffer& text) {
    started_ = true;
    writePiece(text.view());
    text.clear();
}

void StreamedFile::writePiece(std::string_view piece) {
    if (!created_) {
        created_ = true;
        failed_ = !createTemporaryFor(target_, file_, temporary_) || !file_.write(head_);
    }
    if (failed_ || piece.empty()) return;
    noteMarker(piece);
    if (!file_.write(piece)) failed_ = true;
}

// Whether the text so far holds the marker anywhere, as the whole text is searched for it when
// it is written at once: the end of the text before each piece is searched with the piece's start.
void StreamedFile::noteMarker(std::string_view piece) {
    if (marked_) return;
    const std::string_view marker = LINE_RESTORE_MARKER;
    const std::size_t keep = marker.size() - 1;
    if (piece.find(marker) != std::string_view::npos) {
        marked_ = true;
        return;
    }
    std::string joint = lastBytes_;
    joint.append(piece.substr(0, keep));
    if (joint.find(marker) != std::string::npos) {
        marked_ = true;
        return;
    }
    if (piece.size() >= keep) {
        lastBytes_.assign(piece.substr(piece.size() - keep));
    } else {
        lastBytes_.append(piece);
        if (lastBytes_.size() > keep) lastBytes_.erase(0, lastBytes_.size() - keep);
    }
}

bool StreamedFile::finish(std::string_view rest,
                          const std::function<bool(std::string_view)>& writeWhole) {
    if (!started_) return writeWhole(rest);
    writePiece(rest);
    if (failed_) {
        file_.discard();
        return false;
    }
    if (marked_) {
        // Rare: the text is read back and written the way a text held whole is.
        if (!file_.close()) return false;
        std::string whole;
        std::error_code error;
        const std::uintmax_t size = fs::file_size(temporary_, error);
        {
            std::ifstream in(temporary_, std::ios::binary);
            if (in) whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        fs::remove(temporary_, error);
        if (whole.size() != size || whole.size() < head_.size()) return false;
        return writeWhole(std::string_view(whole).substr(head_.size()));
    }
    return file_.close() && putTemporaryInPlace(temporary_, target_);
}

} // namespace Kelvo6
