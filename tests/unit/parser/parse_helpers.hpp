#pragma once

// Shortcuts for the parser tests: lex a source text, run one parse operation on it, and return
// the tree in its printed form, or the console line and message of the error it raised.

#include <memory>
#include <string>

#include "ast/ast.hpp"
#include "lexer/token_list.hpp"

namespace Kelvo6 {
namespace test {

// The printed tree of one expression / statement; the whole source must be consumed.
std::string parseExpr(const std::string& source);
std::string parseStmt(const std::string& source);
std::unique_ptr<AST> parseProgram(const std::string& source);

// What a failed parse left behind: the "[PARSER ERROR]" line (empty for direct failures) and
// the exception message. `threw` is false when the source parsed after all.
struct ParseFailure {
    bool threw = false;
    std::string console;
    std::string message;
    // The located line's message and place, for a located error.
    std::string detail;
    int line = 0;
    int column = 0;
};

enum class Entry { Program, Expression, Statement };
ParseFailure parseFailure(const std::string& source, Entry entry = Entry::Program);

} // namespace test
} // namespace Kelvo6
