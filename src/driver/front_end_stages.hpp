#pragma once

#include "ast/ast.hpp"
#include "codegen/reserved_names.hpp"
#include "lexer/lexer.hpp"
#include "lexer/token.hpp"
#include "lexer/token_list.hpp"
#include "parser/parallel_parse.hpp"
#include "parser/parser.hpp"

#include <cstddef>
#include <exception>
#include <functional>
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

// How stage 3 may parse a large program on several threads (parseInParallel).
struct ParseStageOptions {
    ParallelParseOptions parallel;
    // The tokens of the source anew, with nothing printed, for the parse on one thread that
    // follows a failed parallel one after tokens were given back. Without it a parallel parse
    // gives no token back before all its bodies are read.
    std::function<TokenList()> retokenize;
};

// Stage 3 as the compiler runs it: parses `tokens` while giving back the tokens behind the parser,
// checked for reserved names first (CheckedTokenRelease), then checks and frees the rest. The
// first reserved name's error goes to `reservedNameError` (null when there is none), to be
// raised where generation starts. Returns false after printing the error when parsing fails.
// A large program is parsed on several threads first; where that fails it is parsed again on
// one, so that the tree, the messages and the reserved-name error are those of one thread.
bool runParseStageReleasingTokens(TokenList& tokens, std::unique_ptr<AST>& ast,
                                  std::exception_ptr& reservedNameError,
                                  const SourceOrigin& origin = {},
                                  const ParseStageOptions& options = ParseStageOptions());

} // namespace Kelvo6
