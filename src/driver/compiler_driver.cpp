#include "driver/compiler_driver.hpp"

#include "codegen/code_generator.hpp"
#include "codegen/reserved_names.hpp"
#include "driver/command_line.hpp"
#include "driver/front_end_stages.hpp"
#include "driver/generation_stage.hpp"
#include "driver/library_stage.hpp"
#include "driver/native_build.hpp"
#include "driver/output_guard.hpp"
#include "driver/platform.hpp"
#include "driver/source_stage.hpp"
#include "library/kslib_bootloader.hpp"
#include "library/replacement_table.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace Kelvo6 {

// The stages run in a fixed order; the product of each one lives here until the run ends,
// because later stages refer to it (the parser to the tokens, the generator to the table).
int runCompiler(int argc, char** argv) {
    printBanner();

    CommandLineState options;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (std::optional<int> exitCode = parseCommandLine(arguments, options)) return *exitCode;

    std::string sourceText;
    if (!runSourceStage(options.sourcePath, sourceText)) return 1;
    if (!executableSparesSource(options.sourcePath)) return 1;

    const SourceOrigin origin{options.sourcePath, sourceText};
    Lexer lexer(sourceText);
    lexer.setSourceName(options.sourcePath);
    std::vector<Token> tokens;
    if (!runLexStage(lexer, tokens, origin)) return 1;

    Parser parser(tokens);
    std::unique_ptr<AST> ast;
    if (!runParseStage(parser, ast, origin)) return 1;

    ReplacementTable table;
    KslibBootloader loader(table);
    if (std::optional<std::filesystem::path> self = compilerExecutablePath())
        loader.setExecutableDir(self->parent_path().string());
    const bool anyLibraryLoaded =
        runLibraryStage(ast->imports, options.normal, options.libs, loader, table);
    if (!executableSparesLibraries(options.sourcePath, loader.getLoadedFiles())) return 1;

    OutputPaths paths;
    if (!prepareOutputPaths(options.sourcePath, options.debugMode, paths)) return 1;
    std::stringstream mainOut;
    std::stringstream headerOut;
    int indent = 0;
    CodeGenerator generator(table, mainOut, headerOut, indent);
    if (options.debugMode) generator.lineDirectiveFile = paths.absoluteSource.string();
    const bool generated = runGuardedGeneration([&] {
        std::set<std::string> components;
        if (ast->kelvo)
            for (const auto& component : ast->kelvo->components)
                if (component) components.insert(component->name);
        checkReservedNames(tokens, components);
        generator.generate(*ast, paths.mainPath.string(), paths.headerPath.string(),
                           options.debugMode, anyLibraryLoaded);
    }, origin.fileName, origin.text);
    if (!generated || !writeGeneratedFiles(paths, mainOut, headerOut)) return 1;

    NativeBuildInputs build;
    build.absoluteSource = paths.absoluteSource;
    build.mainPath = paths.mainPath;
    build.headerPath = paths.headerPath;
    build.debugMode = options.debugMode;
    build.keepCpp = options.keepCpp;
    build.headerIncludes = generator.headerIncludes;
    const int exitCode = runNativeBuild(build);
    std::fflush(stdout);
    return exitCode;
}

} // namespace Kelvo6
