#include "driver/front_end_stages.hpp"

#include "lexer/source_encoding.hpp"
#include "parser/unclosed_brace.hpp"
#include "driver/stage_log.hpp"

#include <cstdio>
#include <stdexcept>

namespace Kelvo6 {

bool runLexStage(Lexer& lexer, TokenList& tokens, const SourceOrigin& origin) {
    logStage("[2/7] Lexing...\n");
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
    logStage("  Tokens: %zu\n", tokens.size());
    return true;
}

namespace {

// A parse that fails in a source with a "{" that nothing closes is reported at that "{": at
// the end of the source, or before the place of the failure when the indentation shows it.
bool reportUnclosedBrace(const ParseError& error, const SourceOrigin& origin,
                         const TokenList& tokens) {
    const BracePlace open = findUnclosedBrace(tokens);
    if (open.line == 0 ||
        (!error.atEndOfInput && (!open.byIndentation || open.line > error.line)))
        return false;
    std::printf("Error: Parse error: Unclosed '{' at line %d\n", open.line);
    if (!origin.fileName.empty())
        printSourceDiagnostic(origin.fileName, origin.text, open.line, open.column,
                              "unclosed '{': the source ends before the '}' of this block");
    return true;
}

// Stage 3 after its first line. `tokens`, when given, are those the parser reads.
bool parseReportingError(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin,
                         const TokenList* tokens = nullptr) {
    try {
        ast = parser.parse();
    } catch (const ParseError& error) {
        if (tokens && reportUnclosedBrace(error, origin, *tokens)) return false;
        std::printf("Error: Parse error: %s\n", error.what());
        printSourceErrorPlace(error, origin.fileName, origin.text);
        return false;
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
std::exception_ptr findReservedNameError(const ReservedNameScan& names) {
    try {
        names.finish();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

bool runParseStageCheckingNames(TokenList& tokens, std::unique_ptr<AST>& ast,
                                std::exception_ptr& reservedNameError,
                                const SourceOrigin& origin) {
    logStage("[3/6] Parsing...\n");
    Parser parser(tokens);
    if (!parseReportingError(parser, ast, origin, &tokens)) return false;
    ReservedNameScan reservedNames;
    reservedNames.scan(tokens, tokens.size());
    reservedNameError = findReservedNameError(reservedNames);
    // The tree holds its own copies of what it takes from the tokens.
    tokens = TokenList();
    return true;
}

} // namespace Kelvo6
