#include "driver/generation_stage.hpp"

#include "codegen/translate/line_directives.hpp"
#include "driver/file_replacement.hpp"
#include "driver/stage_log.hpp"
#include "lexer/source_diagnostic.hpp"

#include <cstdio>
#include <exception>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

const char UTF8_BOM[] = "\xEF\xBB\xBF";

bool putWithBom(const fs::path& path, std::string_view text) {
    // The length 3 is given outright because the array also holds a terminating zero, which must
    // not get into the file.
    return replaceFileWith(path, {std::string_view(UTF8_BOM, 3), text});
}

// The text goes out as it stands; only a debug build's text, which holds markers, is rewritten.
bool putGeneratedText(const fs::path& path, std::string_view text) {
    if (!hasLineRestores(text)) return putWithBom(path, text);
    return putWithBom(path, resolveLineRestores(text, path.string()));
}

bool writeGeneratedFile(const fs::path& path, const TextBuffer& text, StreamedFile* file) {
    // A streamed file receives both the rest of the buffer and this way of writing a whole text;
    // without a streamed file the buffer is the whole text and is written directly.
    auto whole = [&path](std::string_view all) { return putGeneratedText(path, all); };
    if (file ? file->finish(text.view(), whole) : whole(text.view())) return true;
    std::printf("Error: Cannot write '%s'\n", path.string().c_str());
    return false;
}

} // namespace

bool formAbsoluteSourcePath(const std::string& sourcePath, fs::path& absolute) {
    std::error_code ec;
    fs::path result = fs::absolute(fs::path(sourcePath), ec);
    if (ec || result.empty()) {
        std::printf("Error: Cannot form the absolute path of '%s': %s\n", sourcePath.c_str(),
                    ec ? ec.message().c_str() : "empty path");
        return false;
    }
    // The path is normalized as text alone, without following links: "/work/a/../app.k" becomes
    // "/work/app.k". The output is set only on success.
    absolute = result.lexically_normal();
    return true;
}

bool prepareOutputPaths(const std::string& sourcePath, bool debugMode, OutputPaths& paths) {
    logStage("[5/7] Generating C++ code...\n");
    logStage("  debugMode = %s\n", debugMode ? "true" : "false");

    if (!formAbsoluteSourcePath(sourcePath, paths.absoluteSource)) return false;
    paths.outputDir = paths.absoluteSource.parent_path() / "code_generation";
    paths.mainPath = paths.outputDir / "main.cpp";
    paths.headerPath = paths.outputDir / "import.hpp";

    std::error_code ec;
    // Through a link the build would replace and then delete files in another folder.
    if (fs::is_symlink(fs::symlink_status(paths.outputDir, ec))) {
        std::printf("Error: '%s' is a link to another folder; a build writes and removes files "
                    "there, so it must be a folder of its own\n",
                    paths.outputDir.string().c_str());
        return false;
    }
    fs::create_directories(paths.outputDir, ec);
    if (!ec && !fs::is_directory(paths.outputDir, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        std::printf("Error: Cannot create directory '%s': %s\n", paths.outputDir.string().c_str(),
                    ec.message().c_str());
        return false;
    }
    // A folder that cannot be locked (a file system without locks) is still used.
    paths.lock = std::make_unique<FolderLock>();
    FolderLock::Result locked = paths.lock->take(paths.outputDir, false);
    if (locked == FolderLock::Result::Busy) {
        logStage("  Waiting for another build of this program to finish...\n");
        std::fflush(stdout);
        locked = paths.lock->take(paths.outputDir, true);
    }
    if (locked == FolderLock::Result::Taken)
        removeLeftoverTemporaries(paths.outputDir, {paths.mainPath.filename().string(),
                                                    paths.headerPath.filename().string()});
    return true;
}

bool runGuardedGeneration(const std::function<void()>& generate, const std::string& fileName,
                          const std::function<std::string()>& sourceText) {
    try {
        generate();
    } catch (const std::exception& error) {
        std::printf("Error: Code generation failed: %s\n", error.what());
        // `sourceText` is called only here, after an error; an empty function stands for an empty
        // text.
        printSourceErrorPlace(error, fileName, sourceText ? sourceText() : std::string());
        return false;
    } catch (...) {
        // A thrown value that is no std::exception carries no message or place to print.
        std::printf("Error: Unknown exception during code generation\n");
        return false;
    }
    return true;
}

std::string_view generatedFileHead() {
    return std::string_view(UTF8_BOM, 3);
}

bool writeGeneratedFiles(const OutputPaths& paths, const TextBuffer& mainOut,
                         const TextBuffer& headerOut, StreamedFile* mainFile,
                         StreamedFile* headerFile) {
    // A debug build's #line directives name each generated file at the lines where its own
    // text takes over again.
    if (!writeGeneratedFile(paths.mainPath, mainOut, mainFile)) return false;
    if (!writeGeneratedFile(paths.headerPath, headerOut, headerFile)) return false;
    logStage("  %s\n  %s\n", paths.mainPath.string().c_str(), paths.headerPath.string().c_str());
    return true;
}

} // namespace Kelvo6
