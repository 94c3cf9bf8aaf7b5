// Lexes, parses and generates code for arbitrary bytes. Code generation reports a program it
// cannot translate by raising a standard exception; any other exception, a crash, a hang or a
// sanitizer report is a fault. Built as fuzz_generate the function table is empty; built as
// fuzz_generate_lib (KELVO_FUZZ_LIBRARY names a library file) it holds that file's functions, so
// that calls of library functions, their prototypes and bodies are generated too.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codegen/generator.hpp"
#include "fuzz_support.hpp"
#include "lexer/lexer.hpp"
#include "library/kslib_bootloader.hpp"
#include "library/replacement_table.hpp"
#include "parser/parser.hpp"

namespace {

Kelvo6::ReplacementTable table;
bool anyLibraryLoaded = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KelvoFuzz::silenceStdout();
#ifdef KELVO_FUZZ_LIBRARY
    Kelvo6::KslibBootloader loader(table);
    loader.load(KELVO_FUZZ_LIBRARY);
    if (table.size() == 0) __builtin_trap();
    anyLibraryLoaded = true;
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    Kelvo6::TokenList tokens;
    try {
        Kelvo6::Lexer lexer(source);
        tokens = lexer.tokenize();
    } catch (const Kelvo6::LexError&) {
        return 0;
    }
    std::unique_ptr<Kelvo6::AST> ast;
    try {
        Kelvo6::Parser parser(tokens);
        ast = parser.parse();
    } catch (const std::runtime_error&) {
        return 0;
    }
    Kelvo6::TextBuffer mainOut;
    Kelvo6::TextBuffer headerOut;
    int indent = 0;
    try {
        Kelvo6::CodeGenerator generator(table, mainOut, headerOut, indent);
        // The last byte picks the debug mode, so both variants of the output are reached.
        const bool debugMode = size > 0 && (data[size - 1] & 1) != 0;
        generator.generate(*ast, "main.cpp", "import.hpp", debugMode, anyLibraryLoaded);
    } catch (const std::exception&) {
    }
    return 0;
}
