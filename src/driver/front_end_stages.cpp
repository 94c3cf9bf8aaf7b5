#include "driver/front_end_stages.hpp"

#include "ast/node_pool.hpp"

#include <cstdint>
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

std::size_t CheckedTokenRelease::finishedBefore(std::size_t end) {
    names.scan(tokens, end);
    tokens.releaseBefore(end);
    const std::size_t step = TokenList::tokensPerRelease();
    return step > SIZE_MAX - end ? SIZE_MAX : end + step;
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

namespace {

// The first reserved name of the source, as the exception that generation reports for it.
std::exception_ptr findReservedNameError(const ReservedNameScan& names, const AST& ast) {
    try {
        names.finish(ast);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

bool runParseStageReleasingTokens(TokenList& tokens, std::unique_ptr<AST>& ast,
                                  std::exception_ptr& reservedNameError,
                                  const SourceOrigin& origin) {
    Parser parser(tokens);
    ReservedNameScan reservedNames;
    CheckedTokenRelease release(tokens, reservedNames);
    parser.reportFinishedTokens(release);
    if (!runParseStage(parser, ast, origin)) return false;
    reservedNames.scan(tokens, tokens.size());
    reservedNameError = findReservedNameError(reservedNames, *ast);
    // The rest of the tokens and the node block taken ahead go before generation grows the
    // output.
    tokens = TokenList();
    NodePool::dropSpareBlock();
    return true;
}

} // namespace Kelvo6
