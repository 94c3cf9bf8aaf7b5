#include "driver/generation_stage.hpp"

#include "codegen/line_directives.hpp"
#include "driver/file_replacement.hpp"
#include "lexer/source_diagnostic.hpp"

#include <cstdio>
#include <exception>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

const char UTF8_BOM[] = "\xEF\xBB\xBF";

bool writeWithBom(const fs::path& path, std::string_view text) {
    if (!replaceFileWith(path, {std::string_view(UTF8_BOM, 3), text})) {
        std::printf("Error: Cannot write '%s'\n", path.string().c_str());
        return false;
    }
    return true;
}

// The text goes out as it stands; only a debug build's text, which holds markers, is rewritten.
bool writeGeneratedText(const fs::path& path, const TextBuffer& text) {
    if (!hasLineRestores(text.view())) return writeWithBom(path, text.view());
    return writeWithBom(path, resolveLineRestores(text.view(), path.string()));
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
    absolute = result.lexically_normal();
    return true;
}

bool prepareOutputPaths(const std::string& sourcePath, bool debugMode, OutputPaths& paths) {
    std::printf("[5/7] Generating C++ code...\n");
    std::printf("  debugMode = %s\n", debugMode ? "true" : "false");

    if (!formAbsoluteSourcePath(sourcePath, paths.absoluteSource)) return false;
    paths.outputDir = paths.absoluteSource.parent_path() / "code_generation";
    paths.mainPath = paths.outputDir / "main.cpp";
    paths.headerPath = paths.outputDir / "import.hpp";

    std::error_code ec;
    fs::create_directories(paths.outputDir, ec);
    if (!ec && !fs::is_directory(paths.outputDir, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        std::printf("Error: Cannot create directory '%s': %s\n", paths.outputDir.string().c_str(),
                    ec.message().c_str());
        return false;
    }
    return true;
}

bool runGuardedGeneration(const std::function<void()>& generate, const std::string& fileName,
                          const std::function<std::string()>& sourceText) {
    try {
        generate();
    } catch (const std::exception& error) {
        std::printf("Error: Code generation failed: %s\n", error.what());
        printSourceErrorPlace(error, fileName, sourceText ? sourceText() : std::string());
        return false;
    } catch (...) {
        std::printf("Error: Unknown exception during code generation\n");
        return false;
    }
    return true;
}

bool writeGeneratedFiles(const OutputPaths& paths, const TextBuffer& mainOut,
                         const TextBuffer& headerOut) {
    // A debug build's #line directives name each generated file at the lines where its own
    // text takes over again.
    if (!writeGeneratedText(paths.mainPath, mainOut)) return false;
    if (!writeGeneratedText(paths.headerPath, headerOut)) return false;
    std::printf("  %s\n  %s\n", paths.mainPath.string().c_str(), paths.headerPath.string().c_str());
    return true;
}

} // namespace Kelvo6
