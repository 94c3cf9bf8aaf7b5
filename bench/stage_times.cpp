// Times each stage of one compiler run on a source file, the way kelvo6c runs them (read, lex,
// parse, load the libraries, generate, write the two files), without the g++ step. The stages'
// own log is dropped; one line of results goes to standard output:
//   read=<ms> lex=<ms> parse=<ms> libraries=<ms> generate=<ms> write=<ms> tokens=<n> output=<bytes>
// Usage: kelvo6c_stage_times <source.kelvo> [--normal]
// Library files are found as the compiler finds them (./kslib/ first).
#include "codegen/generator.hpp"
#include "driver/front_end_stages.hpp"
#include "driver/generation_stage.hpp"
#include "driver/library_stage.hpp"
#include "driver/source_stage.hpp"
#include "library/kslib_bootloader.hpp"
#include "library/replacement_table.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fcntl.h>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point& start) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Kelvo6;
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvo6c_stage_times <source.kelvo> [--normal]\n");
        return 2;
    }
    const std::string sourcePath = argv[1];
    const bool normal = argc > 2 && std::strcmp(argv[2], "--normal") == 0;

    // The stages print their log; only the results line is wanted.
    std::fflush(stdout);
    const int savedStdout = dup(1);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);

    double ms[6] = {};
    Clock::time_point start = Clock::now();
    SourceText sourceText;
    bool ok = runSourceStage(sourcePath, sourceText);
    ms[0] = millisecondsSince(start);
    Lexer lexer(Lexer::TerminatedText{sourceText.view()});
    TokenList tokens;
    ok = ok && runLexStage(lexer, tokens);
    ms[1] = millisecondsSince(start);
    const std::size_t tokenCount = tokens.size();
    std::unique_ptr<AST> ast;
    std::exception_ptr reservedNameError;
    ok = ok && runParseStageCheckingNames(tokens, ast, reservedNameError);
    ms[2] = millisecondsSince(start);
    ReplacementTable table;
    KslibBootloader loader(table);
    bool anyLibraryLoaded = false;
    if (ok) anyLibraryLoaded = runLibraryStage(ast->imports, normal, {}, loader, table);
    ms[3] = millisecondsSince(start);
    OutputPaths paths;
    ok = ok && prepareOutputPaths(sourcePath, false, paths);
    // As the compiler does, the text goes on to the files while it is generated: "write" is
    // what is left to write once generation ends.
    StreamedFile mainFile(paths.mainPath, generatedFileHead());
    StreamedFile headerFile(paths.headerPath, generatedFileHead());
    TextBuffer mainOut;
    TextBuffer headerOut;
    mainOut.setSink(&mainFile);
    headerOut.setSink(&headerFile);
    int indent = 0;
    CodeGenerator generator(table, mainOut, headerOut, indent);
    ok = ok && runGuardedGeneration([&] {
             if (reservedNameError) std::rethrow_exception(reservedNameError);
             generator.generate(*ast, paths.mainPath.string(), paths.headerPath.string(), false,
                                anyLibraryLoaded);
         });
    ms[4] = millisecondsSince(start);
    ok = ok && writeGeneratedFiles(paths, mainOut, headerOut, &mainFile, &headerFile);
    ms[5] = millisecondsSince(start);
    std::error_code error;
    const long long head = static_cast<long long>(generatedFileHead().size());
    const long long output =
        ok ? static_cast<long long>(std::filesystem::file_size(paths.mainPath, error) +
                                    std::filesystem::file_size(paths.headerPath, error)) -
                 2 * head
           : 0;

    std::fflush(stdout);
    dup2(savedStdout, 1);
    close(devNull);
    close(savedStdout);
    if (!ok) {
        std::fprintf(stderr, "kelvo6c_stage_times: the run of %s failed\n", sourcePath.c_str());
        return 1;
    }
    std::printf("read=%.1f lex=%.1f parse=%.1f libraries=%.1f generate=%.1f write=%.1f "
                "tokens=%zu output=%lld\n",
                ms[0], ms[1], ms[2], ms[3], ms[4], ms[5], tokenCount, output);
    return 0;
}
