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
    std::printf("  AST OK\n");
    return true;
}

} // namespace

bool runParseStage(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin) {
    std::printf("[3/6] Parsing...\n");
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

} // namespace

bool runParseStageCheckingNames(TokenList& tokens, std::unique_ptr<AST>& ast,
                                std::exception_ptr& reservedNameError,
                                const SourceOrigin& origin) {
    std::printf("[3/6] Parsing...\n");
    Parser parser(tokens);
    if (!parseReportingError(parser, ast, origin)) return false;
    ReservedNameScan reservedNames;
    reservedNames.scan(tokens, tokens.size());
    reservedNameError = findReservedNameError(reservedNames, *ast);
    // The tree holds its own copies of what it takes from the tokens.
    tokens = TokenList();
    return true;
}

} // namespace Kelvo6
