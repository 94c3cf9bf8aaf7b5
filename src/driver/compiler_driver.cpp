#include "driver/compiler_driver.hpp"

#include "codegen/generator.hpp"
#include "driver/check_stage.hpp"
#include "driver/command_line.hpp"
#include "driver/front_end_stages.hpp"
#include "driver/generation_stage.hpp"
#include "driver/library_stage.hpp"
#include "driver/native_build.hpp"
#include "driver/output_guard.hpp"
#include "driver/platform.hpp"
#include "driver/program_run.hpp"
#include "driver/program_resource.hpp"
#include "driver/source_stage.hpp"
#include "driver/stage_log.hpp"
#include "library/kslib_bootloader.hpp"
#include "library/replacement_table.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo6 {

namespace {

// Freeing a large tree node by node takes a good part of a whole run and gives nothing back
// at exit, so the process leaves it to the system; a sanitizer build frees it, so that its
// leak check still sees every other allocation.
#if defined(__SANITIZE_ADDRESS__)
#define KELVO_FREE_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_FREE_AT_EXIT 1
#endif
#endif

template <class T> class ReleaseAtExit {
public:
    explicit ReleaseAtExit(std::unique_ptr<T>& owned) : owned(owned) {}
    ReleaseAtExit(const ReleaseAtExit&) = delete;
    ReleaseAtExit& operator=(const ReleaseAtExit&) = delete;
    ~ReleaseAtExit() {
#ifndef KELVO_FREE_AT_EXIT
        (void)owned.release();
#endif
    }

private:
    std::unique_ptr<T>& owned;
};

} // namespace

// The stages run in a fixed order; the product of each one lives here until the run ends,
// because later stages refer to it (the parser to the tokens, the generator to the table).
int runCompiler(int argc, char** argv) {
    CommandLineState options;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (showsBanner(arguments)) printBanner();
    if (std::optional<int> exitCode = parseCommandLine(arguments, options)) return *exitCode;
    if (options.quiet) hideStageLog();

    SourceText sourceText;
    if (!runSourceStage(options.sourcePath, sourceText)) return 1;
    // The executable's path is formed once; a source path with no absolute form is reported
    // with the output paths, before anything is written.
    const std::optional<std::filesystem::path> exePath =
        chooseExecutablePath(options.sourcePath, options.outputPath);
    if (exePath && !executableSparesSource(*exePath, options.sourcePath)) return 1;

    const SourceOrigin origin{options.sourcePath, sourceText.view()};
    Lexer lexer(Lexer::TerminatedText{sourceText.view()});
    lexer.setSourceName(options.sourcePath);
    TokenList tokens;
    if (!runLexStage(lexer, tokens, origin)) return 1;

    // A reserved name found in the tokens is reported where generation starts.
    std::unique_ptr<AST> ast;
    std::exception_ptr reservedNameError;
    if (!runParseStageCheckingNames(tokens, ast, reservedNameError, origin)) return 1;
    ReleaseAtExit<AST> keepTree(ast);
    // The tree holds its own copies of what it takes from the source, so the text goes before
    // generation grows the output; an error in generation reads it again to show its place.
    sourceText.release();
    const std::string& sourcePath = options.sourcePath;
    auto sourceAgain = [&sourcePath] {
        std::string text;
        readSourceText(sourcePath, text);
        return text;
    };

    ReplacementTable table;
    KslibBootloader loader(table);
    if (std::optional<std::filesystem::path> self = compilerExecutablePath())
        loader.setExecutableDir(self->parent_path().string());
    const bool anyLibraryLoaded =
        runLibraryStage(ast->imports, options.normal, options.libs, loader, table);
    if (exePath && (!executableSparesLibraries(*exePath, loader.getLoadedFiles()) ||
                    !executableReplacesOnlyAProgram(*exePath)))
        return 1;
    if (!runCheckStage(*ast, table, loader, sourcePath, sourceAgain)) return 1;

    OutputPaths paths;
    if (!prepareOutputPaths(options.sourcePath, options.debugMode, paths)) return 1;
    if (!exePath) {
        std::printf("Error: Cannot form the absolute path of '%s'\n",
                    options.outputPath.value_or(options.sourcePath).c_str());
        return 1;
    }
    if (!executableSparesGeneratedFile(*exePath, paths.mainPath) ||
        !executableSparesGeneratedFile(*exePath, paths.headerPath))
        return 1;
    // A large program's text goes on to its files while the rest of it is generated; a debug
    // build's text is rewritten whole before it is written.
    StreamedFile mainFile(paths.mainPath, generatedFileHead());
    StreamedFile headerFile(paths.headerPath, generatedFileHead());
    TextBuffer mainOut;
    TextBuffer headerOut;
    if (!options.debugMode) {
        mainOut.setSink(&mainFile);
        headerOut.setSink(&headerFile);
    }
    int indent = 0;
    // What the generator learns of a large program is as large as the tree, and goes with it.
    auto generatorOwned = std::make_unique<CodeGenerator>(table, mainOut, headerOut, indent);
    ReleaseAtExit<CodeGenerator> keepGenerator(generatorOwned);
    CodeGenerator& generator = *generatorOwned;
    if (options.debugMode) generator.lineDirectiveFile = paths.absoluteSource.string();
    generator.sourceName = paths.absoluteSource.filename().string();
    std::string resourceScript;
    const bool generated = runGuardedGeneration([&] {
        if (reservedNameError) std::rethrow_exception(reservedNameError);
        generator.generate(*ast, paths.mainPath.string(), paths.headerPath.string(),
                           options.debugMode, anyLibraryLoaded);
        if (generator.identity.any()) {
            std::optional<std::filesystem::path> icon;
            if (generator.identity.icon.given())
                icon = checkedIconPath(generator.identity.icon,
                                       paths.absoluteSource.parent_path());
            resourceScript = programResourceScript(generator.identity, icon);
        }
    }, sourcePath, sourceAgain);
    if (!generated || !writeGeneratedFiles(paths, mainOut, headerOut, &mainFile, &headerFile))
        return 1;

    NativeBuildInputs build;
    build.absoluteSource = paths.absoluteSource;
    build.exePath = *exePath;
    build.mainPath = paths.mainPath;
    build.headerPath = paths.headerPath;
    build.debugMode = options.debugMode;
    build.keepCpp = options.keepCpp;
    build.consoleProgram = generator.consoleProgram;
    build.resourceScript = std::move(resourceScript);
    build.headerIncludes = generator.headerIncludes;
    int exitCode = runNativeBuild(build);
    if (exitCode == 0 && options.run)
        exitCode = runBuiltProgram(*exePath, options.programArguments);
    std::fflush(stdout);
    return exitCode;
}

} // namespace Kelvo6
