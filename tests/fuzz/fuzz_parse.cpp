// Lexes and parses arbitrary bytes. The lexer may only raise LexError and the parser only
// std::runtime_error; any other exception, a crash, a hang or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KelvoFuzz::silenceStdout();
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
    if (tokens.empty() || tokens.back().type != Kelvo6::TokenType::END_OF_FILE) __builtin_trap();
    try {
        Kelvo6::Parser parser(tokens);
        auto ast = parser.parse();
        if (!ast) __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
