/*
 * Lexes a source text, runs one parser entry point on the tokens, and hands the outcome to a test.
 * The two printing helpers also check that no token is left over, while the failure helper turns
 * an exception and the captured standard output into plain fields.
 */
#include "parser/parse_helpers.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "lexer/lexer.hpp"
#include "parser/parser.hpp"
#include "parser/tree_printer.hpp"

namespace Kelvo6 {
namespace test {

namespace {

TokenList lex(const std::string& source) {
    return Lexer(source).tokenize();
}

} // namespace

std::string parseExpr(const std::string& source) {
    const TokenList tokens = lex(source);
    Parser parser(tokens);
    ExprPtr expr = parser.parseExpression();
    // A non-fatal check, since ASSERT macros cannot be used in a function that returns a value;
    // the tree is still printed and compared.
    EXPECT_TRUE(parser.isAtEnd()) << "unread input after expression: " << source;
    return print(expr.get());
}

std::string parseStmt(const std::string& source) {
    const TokenList tokens = lex(source);
    Parser parser(tokens);
    StmtPtr stmt = parser.parseStatement();
    EXPECT_TRUE(parser.isAtEnd()) << "unread input after statement: " << source;
    return print(stmt.get());
}

std::unique_ptr<AST> parseProgram(const std::string& source) {
    TokenList tokens = lex(source);
    Parser parser(tokens);
    return parser.parse();
}

ParseFailure parseFailure(const std::string& source, Entry entry) {
    TokenList tokens = lex(source);
    Parser parser(tokens);
    ParseFailure failure;
    // Capture spans the whole parse and ends after the handlers, so it is closed whether the parse
    // threw or not.
    testing::internal::CaptureStdout();
    try {
        switch (entry) {
        case Entry::Program:
            parser.parse();
            break;
        case Entry::Expression:
            parser.parseExpression();
            break;
        case Entry::Statement:
            parser.parseStatement();
            break;
        }
    } catch (const SourceError& error) {
        failure.threw = true;
        failure.message = error.what();
        failure.detail = error.detail;
        failure.line = error.line;
        failure.column = error.column;
    } catch (const std::runtime_error& error) {
        // Other runtime errors carry no place here: detail stays empty, line and column stay 0.
        failure.threw = true;
        failure.message = error.what();
    }
    failure.console = testing::internal::GetCapturedStdout();
    return failure;
}

} // namespace test
} // namespace Kelvo6
