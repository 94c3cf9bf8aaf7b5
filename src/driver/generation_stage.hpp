#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "driver/platform.hpp"
#include "support/text_buffer.hpp"
#include "driver/streamed_file.hpp"

namespace Kelvo6 {

// Where the generated program goes: a "code_generation" directory beside the source file.
struct OutputPaths {
    std::filesystem::path absoluteSource; // lexically normal absolute form of the source path
    std::filesystem::path outputDir;
    std::filesystem::path mainPath;
    std::filesystem::path headerPath;
    // Held from the moment the directory is ready until these paths go: other builds of the
    // same program wait meanwhile, so none removes or replaces the files another still uses.
    std::unique_ptr<FolderLock> lock;
};

// The lexically normal absolute form of `sourcePath` (no "." or ".." segments). Returns false
// after printing the error when it cannot be formed.
bool formAbsoluteSourcePath(const std::string& sourcePath, std::filesystem::path& absolute);

// Stage 5, first half: announces the stage, computes the output paths, creates the output
// directory (refusing one that is a link to another folder), takes its lock, waiting for
// another build to finish, and removes the temporaries a killed build left there. Returns
// false after printing the error.
bool prepareOutputPaths(const std::string& sourcePath, bool debugMode, OutputPaths& paths);

// Runs `generate`, reporting any error it raises (an error at a place of the source also
// shows that place, named `fileName`, in the text that `sourceText` gives: the source is read
// again only then). Returns false when it raised.
bool runGuardedGeneration(const std::function<void()>& generate, const std::string& fileName = "",
                          const std::function<std::string()>& sourceText = {});

// What each generated file starts with: the UTF-8 byte order mark.
std::string_view generatedFileHead();

// Stage 5, second half: writes both files (byte order mark, then the text unchanged) and lists
// them. A file given here as well holds the text its buffer handed over to it already, which
// comes before what is left in the buffer. Returns false after printing the error for the
// first file that cannot be written.
bool writeGeneratedFiles(const OutputPaths& paths, const TextBuffer& mainOut,
                         const TextBuffer& headerOut, StreamedFile* mainFile = nullptr,
                         StreamedFile* headerFile = nullptr);

} // namespace Kelvo6
