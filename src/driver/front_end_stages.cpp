#include "driver/front_end_stages.hpp"

#include <cstdio>
#include <stdexcept>

namespace Kelvo6 {

bool runLexStage(Lexer& lexer, TokenList& tokens, const SourceOrigin& origin) {
    std::printf("[2/7] Lexing...\n");
    try {
        tokens = lexer.tokenize();
    } catch (const LexError& error) {
        std::printf("Error: %s\n", error.what());
        printSourceErrorPlace(error, origin.fileName, origin.text);
        return false;
    }
    std::printf("  Tokens: %zu\n", tokens.size());
    return true;
}

bool runParseStage(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin) {
    std::printf("[3/6] Parsing...\n");
    try {
        ast = parser.parse();
    } catch (const std::exception& error) {
        std::printf("Error: Parse error: %s\n", error.what());
        printSourceErrorPlace(error, origin.fileName, origin.text);
        return false;
    }
    std::printf("  AST OK\n");
    return true;
}

} // namespace Kelvo6
