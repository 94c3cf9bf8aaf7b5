#include "driver/front_end_stages.hpp"

#include "ast/node_pool.hpp"
#include "driver/stage_log.hpp"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace Kelvo6 {

bool runLexStage(Lexer& lexer, TokenList& tokens, const SourceOrigin& origin) {
    logStage("[2/7] Lexing...\n");
    try {
        tokens = lexer.tokenize();
    } catch (const LexError& error) {
        std::printf("Error: %s\n", error.what());
        printSourceErrorPlace(error, origin.fileName, origin.text);
        return false;
    }
    logStage("  Tokens: %zu\n", tokens.size());
    return true;
}

std::size_t CheckedTokenRelease::finishedBefore(std::size_t end) {
    names.scan(tokens, end);
    tokens.releaseBefore(end);
    const std::size_t step = TokenList::tokensPerRelease();
    return step > SIZE_MAX - end ? SIZE_MAX : end + step;
}

namespace {

// Stage 3 after its first line.
bool parseReportingError(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin) {
    try {
        ast = parser.parse();
    } catch (const std::exception& error) {
        std::printf("Error: Parse error: %s\n", error.what());
        printSourceErrorPlace(error, origin.fileName, origin.text);
        return false;
    }
    logStage("  AST OK\n");
    return true;
}

} // namespace

bool runParseStage(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin) {
    logStage("[3/6] Parsing...\n");
    return parseReportingError(parser, ast, origin);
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

// After the parse: the rest of the tokens are checked and, with the node block taken ahead,
// go before generation grows the output.
void finishWithTokens(TokenList& tokens, ReservedNameScan& reservedNames, const AST& ast,
                      std::exception_ptr& reservedNameError) {
    reservedNames.scan(tokens, tokens.size());
    reservedNameError = findReservedNameError(reservedNames, ast);
    tokens = TokenList();
    NodePool::dropSpareBlock();
}

} // namespace

bool runParseStageReleasingTokens(TokenList& tokens, std::unique_ptr<AST>& ast,
                                  std::exception_ptr& reservedNameError, const SourceOrigin& origin,
                                  const ParseStageOptions& options) {
    logStage("[3/6] Parsing...\n");
    if (tokens.size() >= options.parallel.fromTokens) {
        ReservedNameScan reservedNames;
        CheckedTokenRelease release(tokens, reservedNames);
        bool toldFinished = false;
        ast = parseInParallel(tokens, options.parallel, options.retokenize ? &release : nullptr,
                              toldFinished);
        if (ast) {
            logStage("  AST OK\n");
            finishWithTokens(tokens, reservedNames, *ast, reservedNameError);
            return true;
        }
        if (toldFinished) {
            tokens = TokenList();
            tokens = options.retokenize();
        }
    }
    Parser parser(tokens);
    ReservedNameScan reservedNames;
    CheckedTokenRelease release(tokens, reservedNames);
    parser.reportFinishedTokens(release);
    if (!parseReportingError(parser, ast, origin)) return false;
    finishWithTokens(tokens, reservedNames, *ast, reservedNameError);
    return true;
}

} // namespace Kelvo6
