#include "driver/front_end_stages.hpp"

#include "ast/node_pool.hpp"
#include "lexer/source_encoding.hpp"
#include "parser/unclosed_brace.hpp"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace Kelvo6 {

bool runLexStage(Lexer& lexer, TokenList& tokens, const SourceOrigin& origin) {
    std::printf("[2/7] Lexing...\n");
    const EncodingProblem encoding = findEncodingProblem(origin.text);
    if (encoding.found) {
        std::printf("Error: The source is not UTF-8 text at line %d, col %d\n", encoding.line,
                    encoding.column);
        // The place without the line itself, whose bytes are not text to show.
        if (!origin.fileName.empty())
            std::printf("%s:%d:%d: error: %s\n", origin.fileName.c_str(), encoding.line,
                        encoding.column, encoding.message.c_str());
        return false;
    }
    try {
        tokens = lexer.tokenize();
    } catch (const LexError& error) {
        std::printf("Error: %s\n", error.what());
        printSourceErrorPlace(error, origin.fileName, origin.text);
        return false;
    }
    // The lexer has shown each malformed literal or comment where it found it.
    if (lexer.hadError()) return false;
    std::printf("  Tokens: %zu\n", tokens.size());
    return true;
}

std::size_t CheckedTokenRelease::finishedBefore(std::size_t end) {
    names.scan(tokens, end);
    tokens.releaseBefore(end);
    const std::size_t step = TokenList::tokensPerRelease();
    return step > SIZE_MAX - end ? SIZE_MAX : end + step;
}

namespace {

// A parse that fails in a source with a "{" that nothing closes, before the place of the
// failure, is reported at that "{", which the tokens read again (`retokenize`) tell.
bool reportUnclosedBrace(const ParseError& error, const SourceOrigin& origin,
                         const std::function<TokenList()>& retokenize) {
    if (!retokenize) return false;
    const BracePlace open = findUnclosedBrace(retokenize());
    if (open.line == 0 || (!error.atEndOfInput && open.line > error.line)) return false;
    std::printf("Error: Parse error: Unclosed '{' at line %d\n", open.line);
    if (!origin.fileName.empty())
        printSourceDiagnostic(origin.fileName, origin.text, open.line, open.column,
                              "unclosed '{': the source ends before the '}' of this block");
    return true;
}

// Stage 3 after its first line.
bool parseReportingError(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin,
                         const std::function<TokenList()>& retokenize = nullptr) {
    try {
        ast = parser.parse();
    } catch (const ParseError& error) {
        if (reportUnclosedBrace(error, origin, retokenize)) return false;
        std::printf("Error: Parse error: %s\n", error.what());
        printSourceErrorPlace(error, origin.fileName, origin.text);
        return false;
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
    std::printf("[3/6] Parsing...\n");
    if (tokens.size() >= options.parallel.fromTokens) {
        ReservedNameScan reservedNames;
        CheckedTokenRelease release(tokens, reservedNames);
        bool toldFinished = false;
        ast = parseInParallel(tokens, options.parallel, options.retokenize ? &release : nullptr,
                              toldFinished);
        if (ast) {
            std::printf("  AST OK\n");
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
    if (!parseReportingError(parser, ast, origin, options.retokenize)) return false;
    finishWithTokens(tokens, reservedNames, *ast, reservedNameError);
    return true;
}

} // namespace Kelvo6
