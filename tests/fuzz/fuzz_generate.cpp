// Lexes, parses and generates code for arbitrary bytes, with an empty function table. Code
// generation reports a program it cannot translate by raising a standard exception; any other
// exception, a crash, a hang or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codegen/code_generator.hpp"
#include "fuzz_support.hpp"
#include "lexer/lexer.hpp"
#include "library/replacement_table.hpp"
#include "parser/parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KelvoFuzz::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    std::vector<Kelvo6::Token> tokens;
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
    const Kelvo6::ReplacementTable table;
    std::stringstream mainOut;
    std::stringstream headerOut;
    int indent = 0;
    try {
        Kelvo6::CodeGenerator generator(table, mainOut, headerOut, indent);
        // The last byte picks the debug mode, so both variants of the output are reached.
        const bool debugMode = size > 0 && (data[size - 1] & 1) != 0;
        generator.generate(*ast, "main.cpp", "import.hpp", debugMode, false);
    } catch (const std::exception&) {
    }
    return 0;
}
