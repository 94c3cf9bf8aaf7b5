#pragma once

#include "ast/ast.hpp"
#include "codegen/names/reserved_names.hpp"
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

// Stage 3: builds the syntax tree. Returns false after printing the error when parsing fails;
// no library is loaded and no file is written after that.
bool runParseStage(Parser& parser, std::unique_ptr<AST>& ast, const SourceOrigin& origin = {});

// Stage 3 as the compiler runs it: parses `tokens`, then checks them for reserved names and
// frees them. The first reserved name's error goes to `reservedNameError` (null when there is
// none), to be raised where generation starts. Returns false after printing the error when
// parsing fails.
bool runParseStageCheckingNames(TokenList& tokens, std::unique_ptr<AST>& ast,
                                std::exception_ptr& reservedNameError,
                                const SourceOrigin& origin = {});

} // namespace Kelvo6
