#include "driver/front_end_stages.hpp"

#include "lexer/source_encoding.hpp"
#include "parser/finished_tokens.hpp"
#include "parser/unclosed_brace.hpp"
#include "driver/stage_log.hpp"

#include <cstddef>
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
// `braces` has read the tokens that are gone; it reads the rest here.
bool reportUnclosedBrace(const ParseError& error, const SourceOrigin& origin,
                         const TokenList& tokens, UnclosedBraceSearch& braces) {
    braces.read(tokens, tokens.size());
    const BracePlace open = braces.result();
    if (open.line == 0 ||
        (!error.atEndOfInput && (!open.byIndentation || open.line > error.line)))
        return false;
    std::printf("Error: Parse error: Unclosed '{' at line %d\n", open.line);
    if (!origin.fileName.empty())
        printSourceDiagnostic(origin.fileName, origin.text, open.line, open.column,
                              "unclosed '{': the source ends before the '}' of this block");
    return true;
}

// Stage 3 after its first line. `tokens`, when given, are those the parser reads, and
// `braces` the search for an unclosed "{" over them.
bool parseReportingError(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin,
                         const TokenList* tokens = nullptr,
                         UnclosedBraceSearch* braces = nullptr) {
    try {
        ast = parser.parse();
    } catch (const ParseError& error) {
        if (tokens && braces && reportUnclosedBrace(error, origin, *tokens, *braces)) return false;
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

// Reads the tokens the parser is done with for reserved names and unclosed braces, then gives
// them back, so that the whole list never lives beside the whole tree.
class CheckedTokenRelease : public FinishedTokens {
public:
    CheckedTokenRelease(TokenList& tokens, ReservedNameScan& names, UnclosedBraceSearch& braces)
        : tokens(tokens), names(names), braces(braces) {}
    std::size_t finishedBefore(std::size_t end) override {
        names.scan(tokens, end);
        braces.read(tokens, end);
        tokens.releaseBefore(end);
        // The next report when another chunk is done with.
        return end + TokenList::CHUNK_TOKENS;
    }

private:
    TokenList& tokens;
    ReservedNameScan& names;
    UnclosedBraceSearch& braces;
};

} // namespace

bool runParseStageCheckingNames(TokenList& tokens, std::unique_ptr<AST>& ast,
                                std::exception_ptr& reservedNameError,
                                const SourceOrigin& origin) {
    logStage("[3/6] Parsing...\n");
    Parser parser(tokens);
    ReservedNameScan reservedNames;
    UnclosedBraceSearch braces;
    CheckedTokenRelease release(tokens, reservedNames, braces);
    parser.reportFinishedTokens(release);
    if (!parseReportingError(parser, ast, origin, &tokens, &braces)) return false;
    reservedNames.scan(tokens, tokens.size());
    reservedNameError = findReservedNameError(reservedNames);
    // The tree holds its own copies of what it takes from the tokens.
    tokens = TokenList();
    return true;
}

} // namespace Kelvo6
