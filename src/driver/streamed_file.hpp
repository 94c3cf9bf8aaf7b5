#pragma once

#include "support/text_buffer.hpp"
#include "driver/platform.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Kelvo6 {

// A generated file that is written out while the rest of its text is still being generated:
// the text its buffer hands over goes to a new temporary file beside the target (as
// replaceFileWith writes one), and finish() adds the rest and renames the file into place.
// Until something is handed over nothing is created, and the whole text is still in its
// buffer. A file that is not put in place is removed again.
class StreamedFile : public TextSink {
public:
    // `head` goes first (the byte order mark).
    StreamedFile(std::filesystem::path target, std::string_view head);
    ~StreamedFile() override = default;
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    void take(TextBuffer& text) override;

    // Whether any text was handed over.
    bool started() const { return started_; }

    // Writes `rest` after the text handed over and puts the file in place; false when that
    // fails (nothing is then left behind). A text holding a line restore marker cannot be
    // written as it comes: the whole of it, without the head, is given to `writeWhole` instead.
    bool finish(std::string_view rest, const std::function<bool(std::string_view)>& writeWhole);

private:
    void writePiece(std::string_view piece);
    void noteMarker(std::string_view piece);

    const std::filesystem::path target_;
    const std::string head_;
    std::filesystem::path temporary_;
    NewFile file_;
    bool started_ = false;
    bool created_ = false; // the temporary was created (or could not be)
    bool failed_ = false;
    bool marked_ = false; // a line restore marker was seen
    std::string lastBytes_; // the end of the text so far, for a marker across two pieces
};

} // namespace Kelvo6
