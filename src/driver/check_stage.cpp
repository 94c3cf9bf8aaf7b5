/*
 * Runs the checker over a program and reports what it finds. The shipped libraries that the loader
 * can locate are gathered first, so that the checker can ask, through a callback, which library
 * holds an unknown function. Errors are then printed with their notes, and the result tells the
 * caller whether to go on.
 */
#include "driver/check_stage.hpp"

#include "checker/checker.hpp"
#include "checker/shipped_functions.hpp"
#include "lexer/source_diagnostic.hpp"

#include <cstdio>
#include <vector>

namespace Kelvo6 {

namespace {

// The libraries that ship with the compiler, whose functions an unknown function's error
// points to.
const char* const SHIPPED_LIBRARIES[] = {
    "array", "color", "container", "crypto", "dict", "file",  "http",   "io",  "json",
    "list",  "log",   "math",      "math2",  "normal", "numeric", "queue", "regex", "set",
    "stack", "string", "system",   "text",   "time", "tree",  "win32"};

} // namespace

bool runCheckStage(const AST& ast, const ReplacementTable& table, const KslibBootloader& loader,
                   const std::string& fileName, const std::function<std::string()>& sourceAgain) {
    std::vector<std::string> files;
    for (const char* name : SHIPPED_LIBRARIES) {
        std::string path = loader.findFile(std::string(name) + ".kslib");
        // A library that is not found is left out, so its functions cannot be suggested.
        if (!path.empty()) files.push_back(std::move(path));
    }
    ShippedFunctions shipped(std::move(files));
    std::size_t total = 0;
    const std::vector<CheckError> errors = checkProgram(
        ast, table, [&shipped](const std::string& name) { return shipped.libraryOf(name); },
        &total);
    if (errors.empty()) return true;

    std::printf("Error: The program has %zu error%s\n", total, total == 1 ? "" : "s");
    // The source is fetched just for a failed check; without a callback it is empty.
    const std::string source = sourceAgain ? sourceAgain() : std::string();
    for (const CheckError& error : errors) {
        printSourceDiagnostic(fileName, source, error.line, error.column, error.message);
        for (const CheckNote& note : error.notes)
            printSourceDiagnostic(fileName, source, note.line, note.column, note.message, "note");
    }
    // total counts errors beyond those returned: 25 found and 20 returned print "5 more errors not
    // shown".
    if (total > errors.size())
        std::printf("%s: %zu more errors not shown\n", fileName.c_str(), total - errors.size());
    return false;
}

} // namespace Kelvo6
