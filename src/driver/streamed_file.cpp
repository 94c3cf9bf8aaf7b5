#include "driver/streamed_file.hpp"

#include "codegen/line_directives.hpp"
#include "driver/file_replacement.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace Kelvo6 {

namespace fs = std::filesystem;

#ifdef KELVO_HAS_THREADS
namespace {

// The room of written pieces kept for the buffers that hand text over: enough to go round while
// the writer keeps up, little enough that the text is never held twice.
constexpr std::size_t ROOM_KEPT = 16;

} // namespace
#endif

StreamedFile::StreamedFile(fs::path target, std::string_view head)
    : target_(std::move(target)), head_(head) {}

StreamedFile::~StreamedFile() {
#ifdef KELVO_HAS_THREADS
    {
        // A run that ends without finishing the file drops what is still waiting; the file
        // itself goes with file_.
        const std::lock_guard<std::mutex> hold(lock_);
        queue_.clear();
    }
#endif
    stopWriter();
}

void StreamedFile::take(TextBuffer& text) {
#ifdef KELVO_HAS_THREADS
    std::unique_lock<std::mutex> hold(lock_);
    if (!started_) {
        started_ = true;
        try {
            writer_ = std::thread([this] { writeQueued(); });
        } catch (const std::system_error&) {
            // Without a thread of its own the text is written here, as it comes.
        }
    }
    if (writer_.joinable()) {
        queue_.emplace_back();
        queue_.back().swapText(text);
        if (!room_.empty()) {
            text.swapText(room_.back());
            room_.pop_back();
        }
        hold.unlock();
        wake_.notify_one();
        return;
    }
#endif
    started_ = true;
    writePiece(text.view());
    text.clear();
}

#ifdef KELVO_HAS_THREADS
void StreamedFile::writeQueued() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return !queue_.empty() || closing_; });
        if (queue_.empty()) return;
        TextBuffer piece;
        piece.swapText(queue_.front());
        queue_.pop_front();
        hold.unlock();
        writePiece(piece.view());
        piece.clear();
        hold.lock();
        if (room_.size() < ROOM_KEPT) {
            room_.emplace_back();
            room_.back().swapText(piece);
        }
    }
}
#endif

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

void StreamedFile::stopWriter() {
#ifdef KELVO_HAS_THREADS
    {
        const std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
#endif
}

bool StreamedFile::finish(std::string_view rest,
                          const std::function<bool(std::string_view)>& writeWhole) {
    if (!started_) return writeWhole(rest);
    stopWriter();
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
