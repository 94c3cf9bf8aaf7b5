#pragma once

// Recursive-descent parser: token vector in, AST out.
//
// There is no error recovery. The first syntax error ends the parse with a ParseError whose
// message ends in " at line N"; it also carries the place and a message that names the
// tokens by their text ("expected ')' but found '&&'"). A failed expectation (consume) first prints
//   [PARSER ERROR] Expected <kind>, got <kind> at line <n>: <message>
// to standard output; direct failures print nothing.
//
// Recursion is bounded: statements and expressions may nest at most MAX_NESTING levels, and an
// expression tree may be at most MAX_EXPR_HEIGHT nodes high. A chain of binary operators
// a + b + ... builds a left-deep tree without recursing, and every walk of the tree (its
// destruction, the checks, the translation) follows the left operands of such a chain in a
// loop, so a link adds no height of its own: only its right operand nests, and a flat chain
// may be of any length. Past either limit the parse fails with "Statement nesting too deep at
// line N" or "Expression nesting too deep at line N". Together they bound the recursion of
// every walk of a tree the parser returns, so destroying or walking one cannot exhaust the
// stack.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "lexer/source_diagnostic.hpp"
#include "parser/finished_tokens.hpp"
#include "lexer/token.hpp"
#include "lexer/token_list.hpp"

namespace Kelvo6 {

class ParseError : public SourceError {
public:
    using SourceError::SourceError;
    // Raised at the end of the tokens (the source ended before the construct did).
    bool atEndOfInput = false;
};

// The located message for a parse failure with `message` at the token `found`: the message
// with a small first letter, and for "Expected ..." what was found instead.
std::string parseErrorDetail(const std::string& message, const Token& found);

class Parser {
public:
    static constexpr int MAX_NESTING = 256;
    static constexpr int MAX_EXPR_HEIGHT = 1024;

    // The parser reads the tokens in place; the list must outlive the parser.
    explicit Parser(const TokenList& tokens);
    Parser(TokenList&&) = delete;

    // Reads the whole token vector. Never returns null; raises on the first syntax error.
    std::unique_ptr<AST> parse();

    // From now on `finished` is told how far the tokens behind the cursor are done with. It
    // must outlive the parse.
    void reportFinishedTokens(FinishedTokens& finished) {
        finishedTokens = &finished;
        nextReport = 0;
    }

    // Token cursor. Past the end, peek/peekNext yield an END_OF_FILE token on line 0.
    const Token& peek() const {
        return current < tokens.size() ? tokens[current] : endOfInput();
    }
    const Token& peekNext() const {
        return current + 1 < tokens.size() ? tokens[current + 1] : endOfInput();
    }
    bool isAtEnd() const { return peek().type == END_OF_FILE; }
    const Token& advance() {
        if (!isAtEnd()) {
            ++current;
        }
        // At the end this is the last token consumed; with nothing consumed yet, the end itself.
        if (current == 0 || current > tokens.size()) {
            return peek();
        }
        return tokens[current - 1];
    }
    bool match(TokenType kind) {
        if (peek().type != kind) return false;
        advance();
        return true;
    }
    // The message is a fixed text, so that the common path builds no string.
    const Token& consume(TokenType kind, const char* message);

    // Expressions, loosest level first.
    ExprPtr parseExpression();
    ExprPtr parseAssignment();
    ExprPtr parseOr();
    // The binary operators of `minLevel` and tighter (levels in parser_expressions.cpp).
    ExprPtr parseBinary(int minLevel);
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parsePrimaryForm();
    ExprPtr parsePostfix(ExprPtr expr, int height, bool parenthesized = false);
    ExprPtr parseBracketExpr(); // entered after "["

    // Statements. parseBlock is entered at "{"; the others after their keyword.
    StmtPtr parseStatement();
    // One statement of any form, without its line (parseStatement adds that).
    StmtPtr parseStatementForm();
    std::unique_ptr<BlockStmt> parseBlock();
    StmtPtr parseIfStmt();
    StmtPtr parseWhileStmt();
    StmtPtr parseForStmt();
    StmtPtr parseReturnStmt();
    StmtPtr parseThrowStmt();
    StmtPtr parseTryStmt();
    StmtPtr parseDeferStmt();
    StmtPtr parseExpectStmt();
    StmtPtr parseWhenStmt();
    bool beginsMapLiteral() const;
    static bool isKeyWord(const Token& token);
    ExprPtr parseMapLiteral();
    std::vector<WhenCase> parseWhenCases(ExprPtr& target, bool asExpression);

    // Declarations, each entered after its keyword (parseScript after "name . script").
    void parseImport(AST& ast);
    void parseUsing(AST& ast);
    void parseKelvo(AST& ast);
    void parseClass(AST& ast);
    void parseScript(AST& ast, const Token& nameToken);
    // Fails on a token that begins no item `where` ("at the top level"), naming a keyword
    // it is one or two edits from.
    [[noreturn]] void failNoItem(const char* where) const;
    void parseAble(AST& ast);

private:
    // What the function head test found at the current token.
    enum class FunctionHead { Begins, None, StrayTypeWord };

    const TokenList& tokens;
    std::size_t current = 0;
    // Where the tokens behind the cursor are reported done with, once the cursor is that far.
    FinishedTokens* finishedTokens = nullptr;
    std::size_t nextReport = SIZE_MAX;
    // Current recursion depth over statements and expressions.
    int nesting = 0;
    // Height of the expression tree returned last by an expression operation.
    int lastHeight = 0;
    // Set by a "--" read as two minus signs: the next unary operand takes the second one.
    bool pendingNegation = false;
    // Loops around the statement being read; break and continue need one.
    int loopDepth = 0;
    // Compound assignments and steps read so far (see parseAssignment).
    int updatesRead = 0;

    // Counts one level of recursion for as long as it lives; fails past MAX_NESTING.
    class NestingGuard {
    public:
        NestingGuard(Parser& parser, const char* what);
        ~NestingGuard() { --parser.nesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& parser;
    };

    // Called where no token before the cursor is read again: between the items of the top
    // level and of a window, component, script or class body. No lookahead goes back, and no
    // reference to a token is kept, across these places. The token before the cursor stays,
    // for the message of a ';' left out.
    void passFinishedTokens() {
        if (current >= nextReport)
            nextReport = finishedTokens->finishedBefore(current > 0 ? current - 1 : 0);
    }

    // Stands in for every position past the end of the list.
    static const Token& endOfInput();

    [[noreturn]] void fail(const std::string& message) const;
    bool checkAt(std::size_t offset, TokenType kind) const {
        return current + offset < tokens.size() && tokens[current + offset].type == kind;
    }

    ExprPtr finishExpr(ExprPtr expr, int height);
    // An expression, or a step "target++" / "target--"; used where a statement or a for step
    // is read.
    ExprPtr parseExpressionOrStep();
    // target op= value and target++ / target-- are read as their long forms, target = target op
    // value. With the current token on the operator after `target`, checks that the target can
    // be assigned and holds no update itself (so the copies stay linear in the source), and
    // returns its second copy, read again from its first token `start` with `readTarget`.
    ExprPtr readTargetAgain(const Expr& target, std::size_t start,
                            ExprPtr (Parser::*readTarget)(), int updatesBefore);
    // The items of the program, up to its end, into `ast`.
    void readItems(const std::unique_ptr<AST>& ast);
    // "{" statements "}".
    void readBracedStatements(StmtList& into);
    void readComponentBody(Component& component);
    void readClassBody(ClassDef& classDef);
    // A class from its name on.
    void readNamedClass(ClassDef& classDef);
    // The body of a loop, read with break and continue allowed.
    StmtList parseLoopBody();
    bool forHeadHasClauses() const;
    StmtPtr parseThreeClauseFor();
    ExprPtr parseNameLed(std::string name);

    std::unique_ptr<VarDeclStmt> parseBuiltinTypeDecl(const Token& typeToken);
    StmtPtr parseClassTypeDecl();
    StmtList parseBodyAfterHead(StmtPtr body);
    void readStatementsUntilBrace(StmtList& into);
    void skipTypeArguments();

    // Leaves the cursor on the function's name when it begins; `returnTypeAt` is the token of
    // the return type word read, NO_TOKEN for none.
    static constexpr std::size_t NO_TOKEN = SIZE_MAX;
    FunctionHead testFunctionHead(std::size_t& returnTypeAt);
    bool parenthesesOpenBody(std::size_t offset) const;
    // The "{" just after the parenthesised list that opens `offset` tokens ahead; NO_TOKEN
    // when something else follows it.
    std::size_t bodyAfterParentheses(std::size_t offset) const;
    // A function whose head test has begun it.
    std::unique_ptr<FuncDef> parseFunctionDef(std::size_t returnTypeAt);
    void readFunctionDef(FuncDef& function, std::size_t returnTypeAt);
    // The parameters after "(" up to and with ")": (name, type word or empty) pairs.
    void readParams(std::vector<std::pair<std::string, std::string>>& params);
    // At "fn": whether an anonymous function begins here (its parameters are followed by "{"
    // or "=>"), and the function from there on.
    bool beginsFunctionLiteral() const;
    ExprPtr parseFunctionLiteral();
    void readGlobalOrFail(AST& ast);

    bool readProperty(std::vector<Property>& into);
    // type word, name, "{" at the cursor.
    bool componentHeadAt() const {
        const TokenType kind = peek().type;
        return (kind == IDENTIFIER || kind == BUILTIN_TYPE) && checkAt(1, IDENTIFIER) &&
               checkAt(2, LBRACE);
    }
    // A component from its head at the cursor on.
    std::unique_ptr<Component> parseComponent();
    void storeScript(AST& ast, std::unique_ptr<Script> script);
    void readHandlerBody(Script& script, const std::string& target, const std::string& event,
                         int line, int column);
};

} // namespace Kelvo6
