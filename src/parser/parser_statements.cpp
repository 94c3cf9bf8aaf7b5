// Statements: the dispatcher, blocks and one operation per statement form.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "parser/parser.hpp"
#include "parser/token_kinds.hpp"

namespace Kelvo6 {

// Takes the position before parsing, because the cursor has moved past the statement by the time
// its node exists. The node therefore points at the first token, such as the keyword of a loop.
StmtPtr Parser::parseStatement() {
    const int line = peek().line;
    const int column = peek().column();
    StmtPtr statement = parseStatementForm();
    if (statement) {
        statement->line = line;
        statement->column = column;
    }
    return statement;
}

// Picks the form from the next one or two tokens. A matched keyword is already consumed when its
// operation is entered, so those operations start at the token after it. Keywords and "{" are
// tested before declarations, and an expression is what remains when nothing else fits. The guard
// lives until the whole form is read, so nested statements add up.
StmtPtr Parser::parseStatementForm() {
    NestingGuard guard(*this, "Statement");

    if (match(KW_IF)) {
        return parseIfStmt();
    }
    if (match(KW_RETURN)) {
        return parseReturnStmt();
    }
    if (match(KW_FOR)) {
        return parseForStmt();
    }
    if (match(KW_WHILE)) {
        return parseWhileStmt();
    }
    if (match(KW_THROW)) {
        return parseThrowStmt();
    }
    if (match(KW_TRY)) {
        return parseTryStmt();
    }
    if (match(KW_DEFER)) {
        return parseDeferStmt();
    }
    if (match(KW_EXPECT)) {
        return parseExpectStmt();
    }
    if (match(KW_WHEN)) {
        return parseWhenStmt();
    }
    if (peek().type == KW_BREAK || peek().type == KW_CONTINUE) {
        const bool isBreak = peek().type == KW_BREAK;
        // parseLoopBody raises loopDepth and parseDeferStmt sets it to zero for its own statement,
        // so zero means no loop that this jump could leave. The keyword is only peeked at, which
        // keeps the cursor on it when fail is called.
        if (loopDepth == 0) {
            fail(std::string(isBreak ? "'break'" : "'continue'") + " outside a loop");
        }
        advance();
        consume(SEMICOLON, "Expected ';'");
        if (isBreak) {
            return std::make_unique<BreakStmt>();
        }
        return std::make_unique<ContinueStmt>();
    }
    if (match(LBRACE)) {
        auto block = std::make_unique<BlockStmt>();
        readStatementsUntilBrace(block->statements);
        consume(RBRACE, "Expected '}'");
        return block;
    }
    // A type word followed by "(" is a call of a function of that name (the drawing calls
    // rect(...) and font(...) of a canvas), not a declaration.
    if (isDeclTypeWord(peek().type) && !typeWordIsName(peek().type, peekNext().type)) {
        const Token& typeToken = advance();
        return parseBuiltinTypeDecl(typeToken);
    }
    // Two identifiers in a row can only be a type and a name here: "Foo x;" is a declaration,
    // while "x = 1;" falls through to the expression.
    if (peek().type == IDENTIFIER && peekNext().type == IDENTIFIER) {
        return parseClassTypeDecl();
    }
    ExprPtr expr = parseExpressionOrStep();
    consume(SEMICOLON, "Expected ';'");
    return std::make_unique<ExprStmt>(std::move(expr));
}

// Appends statements until the closing brace (not consumed) or the end of the tokens.
void Parser::readStatementsUntilBrace(StmtList& into) {
    while (!isAtEnd() && peek().type != RBRACE)
        into.push_back(parseStatement());
}

// Takes no nesting guard of its own, unlike parseBlock.
void Parser::readBracedStatements(StmtList& into) {
    consume(LBRACE, "Expected '{'");
    readStatementsUntilBrace(into);
    consume(RBRACE, "Expected '}'");
}

// Skips "<...>" after its LT has been matched, nested lists included; the closing GT is consumed.
void Parser::skipTypeArguments() {
    // Starts at 1 for the LT already matched. For "< A < B > >" the count goes 1, 2, 1, 0, and the
    // loop ends just past the last GT. Running out of tokens ends it too, without a failure here.
    int depth = 1;
    while (depth != 0 && !isAtEnd()) {
        if (peek().type == LT) {
            ++depth;
        } else if (peek().type == GT) {
            --depth;
        }
        advance();
    }
}

// A declaration with a built-in type word, entered just after that word.
std::unique_ptr<VarDeclStmt> Parser::parseBuiltinTypeDecl(const Token& typeToken) {
    // Copied before the cursor moves on. Type arguments are skipped and not kept, so the
    // declaration records only the leading word.
    std::string typeName = typeToken.str();
    if (match(LT)) {
        skipTypeArguments();
    }
    // A built-in type word is accepted as the variable's name too, which parseClassTypeDecl does
    // not allow.
    if (peek().type != IDENTIFIER && peek().type != BUILTIN_TYPE) {
        fail("Expected variable name");
    }
    std::string name = advance().str();
    // Stays null when there is no "=", which is how the node shows a missing initial value.
    ExprPtr init;
    if (match(ASSIGN)) {
        init = parseExpression();
    }
    consume(SEMICOLON, "Expected ';'");
    return std::make_unique<VarDeclStmt>(std::move(typeName), std::move(name), std::move(init));
}

// A declaration whose type is a class name: IDENTIFIER IDENTIFIER [= init] ;
// "Value", the runtime's name for any value, reads as the type word value.
static std::string declaredType(std::string typeName) {
    return typeName == "Value" ? std::string("value") : typeName;
}

StmtPtr Parser::parseClassTypeDecl() {
    std::string typeName = declaredType(advance().str());
    std::string name = consume(IDENTIFIER, "Expected variable name").str();
    ExprPtr init;
    if (match(ASSIGN)) {
        init = parseExpression();
    }
    consume(SEMICOLON, "Expected ';'");
    return std::make_unique<VarDeclStmt>(std::move(typeName), std::move(name), std::move(init));
}

std::unique_ptr<BlockStmt> Parser::parseBlock() {
    // Blocks read through this operation bypass parseStatementForm, so their depth has to be
    // counted here.
    NestingGuard guard(*this, "Statement");
    consume(LBRACE, "Expected '{'");
    auto block = std::make_unique<BlockStmt>();
    readStatementsUntilBrace(block->statements);
    consume(RBRACE, "Expected '}'");
    return block;
}

// Loop bodies hold the statements of a braced body directly, or the one unbraced statement.
StmtList Parser::parseBodyAfterHead(StmtPtr body) {
    StmtList statements;
    // Only the outer braces disappear: "{ a(); b(); }" gives two statements, "a();" gives one, and
    // a block inside the braces stays a BlockStmt.
    if (auto* block = nodeAs<BlockStmt>(body.get())) {
        statements = std::move(block->statements);
    } else {
        statements.push_back(std::move(body));
    }
    return statements;
}

StmtList Parser::parseLoopBody() {
    // A count rather than a flag: leaving an inner loop goes from 2 to 1, so "break" is still
    // accepted in the rest of the outer body.
    ++loopDepth;
    StmtList body = parseBodyAfterHead(parseStatement());
    --loopDepth;
    return body;
}

StmtPtr Parser::parseIfStmt() {
    consume(LPAREN, "Expected '('");
    ExprPtr condition = parseExpression();
    consume(RPAREN, "Expected ')'");
    auto stmt = std::make_unique<IfStmt>();
    stmt->condition = std::move(condition);
    // Unlike a loop body, a braced branch stays one BlockStmt in the list. In "if (a) if (b) x();
    // else y();" the inner call sees the "else" first, so it belongs to the inner if.
    stmt->thenBranch.push_back(parseStatement());
    if (match(KW_ELSE)) {
        stmt->elseBranch.push_back(parseStatement());
    }
    return stmt;
}

StmtPtr Parser::parseWhileStmt() {
    consume(LPAREN, "Expected '('");
    ExprPtr condition = parseExpression();
    consume(RPAREN, "Expected ')'");
    auto stmt = std::make_unique<WhileStmt>();
    stmt->condition = std::move(condition);
    stmt->body = parseLoopBody();
    return stmt;
}

// Whether the head of the for statement that starts at the current token has clauses, that
// is a ";" before the ")" that closes it. A for-each head never holds one.
bool Parser::forHeadHasClauses() const {
    // Only looks ahead and leaves the cursor alone. In "x : f(a))" the depth goes to 1 and back to
    // 0, and the next ")" at depth 0 closes the head, giving false. In "i = 0; ..." the ";" is met
    // at depth 0, giving true. A ";" inside nested brackets or braces is ignored.
    int depth = 0;
    for (std::size_t i = current; i < tokens.size(); ++i) {
        switch (tokens[i].type) {
        case LPAREN:
        case LBRACKET:
        case LBRACE:
            ++depth;
            break;
        case RPAREN:
        case RBRACKET:
        case RBRACE:
            if (depth == 0) {
                return false;
            }
            --depth;
            break;
        case SEMICOLON:
            if (depth == 0) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// for (init; condition; step) body, entered after "(". The init is a declaration or an
// expression; the step an expression or an update. Any clause may be empty.
StmtPtr Parser::parseThreeClauseFor() {
    auto stmt = std::make_unique<ThreeClauseForStmt>();
    // An empty first clause is consumed with its ";" here. The two declaration operations consume
    // theirs themselves, so only the expression branch has to ask for one. For "for (;;)" init,
    // condition and step all stay null.
    if (!match(SEMICOLON)) {
        if (isDeclTypeWord(peek().type) && !typeWordIsName(peek().type, peekNext().type)) {
            const Token& typeToken = advance();
            stmt->init = parseBuiltinTypeDecl(typeToken);
        } else if (peek().type == IDENTIFIER && peekNext().type == IDENTIFIER) {
            stmt->init = parseClassTypeDecl();
        } else {
            ExprPtr init = parseExpressionOrStep();
            consume(SEMICOLON, "Expected ';' after the first clause of for");
            stmt->init = std::make_unique<ExprStmt>(std::move(init));
        }
    }
    if (peek().type != SEMICOLON) {
        stmt->condition = parseExpression();
    }
    consume(SEMICOLON, "Expected ';' after the condition of for");
    if (peek().type != RPAREN) {
        stmt->step = parseExpressionOrStep();
    }
    consume(RPAREN, "Expected ')'");
    stmt->body = parseLoopBody();
    return stmt;
}

StmtPtr Parser::parseForStmt() {
    consume(LPAREN, "Expected '('");
    if (forHeadHasClauses()) {
        return parseThreeClauseFor();
    }
    std::string varType;
    std::string varName;
    const Token& first = peek();
    if (first.type == BUILTIN_TYPE && peekNext().type == COLON) {
        varName = advance().str(); // a type word as the loop variable's name
    } else if (isDeclTypeWord(first.type)) {
        varType = advance().str();
        varName = peek().type == BUILTIN_TYPE
                      ? advance().str()
                      : consume(IDENTIFIER, "Expected variable name after type").str();
    } else if (first.type == IDENTIFIER && peekNext().type == IDENTIFIER) {
        varType = declaredType(advance().str());
        varName = consume(IDENTIFIER, "Expected variable name").str();
    } else if (first.type == IDENTIFIER) {
        varName = advance().str();
    } else {
        throw ParseError("Expected type keyword or variable name at line " +
                             std::to_string(first.line) + " (got '" + first.str() +
                             "' type=" + std::to_string(static_cast<int>(first.type)) + ")",
                         first.line, first.column(),
                         parseErrorDetail("Expected a type or a variable name", first));
    }
    consume(COLON, "Expected ':' in for-each");
    ExprPtr iterable = parseExpression();
    // for (i : first..last) counts as for (i : [first..last]) does.
    if (match(DOTDOT)) {
        ExprPtr last = parseExpression();
        iterable = std::make_unique<RangeExpr>(std::move(iterable), std::move(last));
    }
    consume(RPAREN, "Expected ')'");

    auto stmt = std::make_unique<ForStmt>();
    stmt->varType = varType;
    stmt->varName = varName;
    stmt->iterable = std::move(iterable);
    stmt->body = parseLoopBody();
    return stmt;
}

StmtPtr Parser::parseReturnStmt() {
    if (match(SEMICOLON)) {
        // A null value marks a bare "return;".
        return std::make_unique<ReturnStmt>(nullptr);
    }
    ExprPtr value = parseExpression();
    consume(SEMICOLON, "Expected ';'");
    return std::make_unique<ReturnStmt>(std::move(value));
}

StmtPtr Parser::parseThrowStmt() {
    ExprPtr value = parseExpression();
    consume(SEMICOLON, "Expected ';'");
    return std::make_unique<ThrowStmt>(std::move(value));
}

StmtPtr Parser::parseTryStmt() {
    // The catch part is required. loopDepth is left as it is, so "break" in either body still
    // refers to a loop around the try.
    auto stmt = std::make_unique<TryStmt>();
    consume(LBRACE, "Expected '{'");
    readStatementsUntilBrace(stmt->tryBody);
    consume(RBRACE, "Expected '}'");

    consume(KW_CATCH, "Expected 'catch'");
    consume(LPAREN, "Expected '('");
    stmt->catchVar = peek().type == BUILTIN_TYPE
                         ? advance().str() // a type word (text, ...) names the variable
                         : consume(IDENTIFIER, "Expected catch variable").str();
    consume(RPAREN, "Expected ')'");

    consume(LBRACE, "Expected '{'");
    readStatementsUntilBrace(stmt->catchBody);
    consume(RBRACE, "Expected '}'");
    return stmt;
}

// The deferred statement runs when the scope is left, outside any loop around it.
StmtPtr Parser::parseDeferStmt() {
    // In "while (c) { defer break; }" the depth drops from 1 to 0, so the break is refused. A loop
    // inside the deferred statement raises it to 1 again and may hold its own break. The saved
    // value then serves the statements that follow.
    const int savedLoopDepth = loopDepth;
    loopDepth = 0;
    StmtPtr body = parseStatement();
    loopDepth = savedLoopDepth;
    return std::make_unique<DeferStmt>(std::move(body));
}

StmtPtr Parser::parseExpectStmt() {
    ExprPtr condition = parseExpression();
    // Stays null when no comma follows the condition.
    ExprPtr message;
    if (match(COMMA)) {
        message = parseExpression();
    }
    consume(SEMICOLON, "Expected ';' after expect");
    return std::make_unique<ExpectStmt>(std::move(condition), std::move(message));
}

StmtPtr Parser::parseWhenStmt() {
    ExprPtr target;
    std::vector<WhenCase> cases = parseWhenCases(target, false);
    return std::make_unique<WhenStmt>(std::move(target), std::move(cases));
}

// A statement that may stand as a case's body in a when statement; any other body is an
// expression ended by ";".
static bool beginsCaseStatement(TokenType type) {
    return type == LBRACE || type == KW_RETURN || type == KW_BREAK || type == KW_CONTINUE ||
           type == KW_THROW || type == KW_IF || type == KW_WHILE || type == KW_FOR ||
           type == KW_TRY || type == KW_WHEN;
}

// Reads "(target) { cases }" after the keyword. In an expression every case selects an
// expression; in a statement a case may instead run a statement or a block.
std::vector<WhenCase> Parser::parseWhenCases(ExprPtr& target, bool asExpression) {
    consume(LPAREN, "Expected '(' after 'when'");
    target = parseExpression();
    consume(RPAREN, "Expected ')' after when condition");
    consume(LBRACE, "Expected '{' after when");

    std::vector<WhenCase> cases;
    while (!isAtEnd()) {
        if (peek().type == RBRACE) {
            break;
        }
        WhenCase whenCase;
        if (match(KW_IS)) {
            const TokenType kind = peek().type;
            const bool isTypeName = (kind >= KW_VALUE && kind <= KW_FUNCTION) ||
                                    kind == BUILTIN_TYPE || kind == KW_VOID || kind == IDENTIFIER;
            if (!isTypeName) {
                fail("Expected type name after 'is' in when statement");
            }
            whenCase.typeName = advance().str();
        } else if (match(KW_ELSE)) {
            whenCase.typeName = "else";
        } else if (match(KW_IN)) {
            whenCase.rangeFirst = parseExpression();
            consume(DOTDOT, "Expected '..' in when range");
            whenCase.rangeLast = parseExpression();
        } else {
            // A type word alone is a type test that lacks its "is".
            const TokenType kind = peek().type;
            if ((kind >= KW_VALUE && kind <= KW_FUNCTION) || kind == KW_VOID || kind == ARROW) {
                fail("Expected 'is' or 'else' in when statement");
            }
            do {
                whenCase.values.push_back(parseExpression());
            } while (match(COMMA));
        }
        consume(ARROW, "Expected '->' in when case");
        if (!asExpression && beginsCaseStatement(peek().type)) {
            whenCase.body = parseStatement();
        } else {
            whenCase.result = parseExpression();
            consume(SEMICOLON, "Expected ';' after when case");
        }
        cases.push_back(std::move(whenCase));
    }
    consume(RBRACE, "Expected '}' after when");
    return cases;
}

} // namespace Kelvo6
