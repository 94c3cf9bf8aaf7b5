// Anonymous functions: fn(params) { body } and fn(params) => expression.
//
// "fn" is an ordinary name everywhere else: it begins a function only where its parenthesised
// list is followed by "{" or "=>", which no call of a function named fn is.

#include <utility>

#include "parser/parser.hpp"

namespace Kelvo6 {

namespace {

// "=>" is read as "=" followed by ">", which stand next to each other nowhere else.
bool isArrowAt(const TokenList& tokens, std::size_t at) {
    return at + 1 < tokens.size() && tokens[at].type == ASSIGN && tokens[at + 1].type == GT;
}

} // namespace

bool Parser::beginsFunctionLiteral() const {
    if (peek().type != IDENTIFIER || peek().text() != "fn" || !checkAt(1, LPAREN)) return false;
    int depth = 0;
    for (std::size_t i = current + 1; i < tokens.size(); ++i) {
        const TokenType kind = tokens[i].type;
        if (kind == LPAREN) ++depth;
        if (kind == RPAREN && --depth == 0)
            return (i + 1 < tokens.size() && tokens[i + 1].type == LBRACE) ||
                   isArrowAt(tokens, i + 1);
        // A parameter list holds names, type words and commas only.
        if (kind == LBRACE || kind == SEMICOLON || kind == RBRACE) return false;
    }
    return false;
}

ExprPtr Parser::parseFunctionLiteral() {
    advance(); // fn
    consume(LPAREN, "Expected '(' after 'fn'");
    auto function = std::make_unique<FunctionExpr>();
    readParams(function->params);
    // The body is a function of its own: a loop around the literal is not one that break or
    // continue in the body could leave.
    const int outerLoops = loopDepth;
    loopDepth = 0;
    int height = 1;
    if (peek().type == ASSIGN) {
        advance();
        consume(GT, "Expected '=>' or '{' after the parameters of 'fn'");
        NestingGuard guard(*this, "Expression");
        function->result = parseExpression();
        height = lastHeight + 1;
    } else {
        NestingGuard guard(*this, "Statement");
        readBracedStatements(function->body);
    }
    loopDepth = outerLoops;
    return finishExpr(std::move(function), height);
}

} // namespace Kelvo6
