#pragma once

#include "ast/ast.hpp"
#include "codegen/reserved_names.hpp"
#include "lexer/lexer.hpp"
#include "lexer/token.hpp"
#include "lexer/token_list.hpp"
#include "parser/parser.hpp"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo6 {

// Where the source came from, for the located lines after an "Error: " line (no name: none).
struct SourceOrigin {
    std::string fileName;
    std::string_view text;
};

// Stage 2: turns the source into tokens and reports their number. Returns false after printing
// the error when a literal cannot be represented.
bool runLexStage(Lexer& lexer, TokenList& tokens, const SourceOrigin& origin = {});

// Checks the reserved names of the tokens the parser is done with and gives those tokens back,
// so that the whole list never lives beside the whole tree.
class CheckedTokenRelease : public FinishedTokens {
public:
    CheckedTokenRelease(TokenList& tokens, ReservedNameScan& names) : tokens(tokens), names(names) {}
    std::size_t finishedBefore(std::size_t end) override;

private:
    TokenList& tokens;
    ReservedNameScan& names;
};

// Stage 3: builds the syntax tree. Returns false after printing the error when parsing fails;
// no library is loaded and no file is written after that.
bool runParseStage(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin = {});

// Stage 3 as the compiler runs it: parses `tokens` while giving back the tokens behind the parser,
// checked for reserved names first (CheckedTokenRelease), then checks and frees the rest. The
// first reserved name's error goes to `reservedNameError` (null when there is none), to be
// raised where generation starts. Returns false after printing the error when parsing fails.
bool runParseStageReleasingTokens(TokenList& tokens, std::unique_ptr<AST>& ast,
                                  std::exception_ptr& reservedNameError,
                                  const SourceOrigin& origin = {});

} // namespace Kelvo6
