// The top level: the item loop, typename, import and using, free functions and globals.

#include <memory>
#include <string>
#include <utility>

#include "parser/parser.hpp"
#include "parser/token_kinds.hpp"

namespace Kelvo6 {

// Turns the token list into an AST by reading one top-level item after another until the tokens
// end. Each turn of readItems looks at the coming tokens, lets the matching reader consume the
// item and add its result to the shared AST, and starts over; input that fits no form is an error.
// Functions take two steps tied by the read position: testFunctionHead passes a return type and
// reports its index, then parseFunctionDef must run at once from the name. Script bodies use the
// same pair, and readGlobalOrFail too.
std::unique_ptr<AST> Parser::parse() {
    auto ast = std::make_unique<AST>();
    readItems(ast);
    return ast;
}

void Parser::readItems(const std::unique_ptr<AST>& ast) {
    while (!isAtEnd()) {
        passFinishedTokens();
        if (match(KW_TYPENAME)) {
            std::string name = consume(IDENTIFIER, "Expected typename name").str();
            consume(SEMICOLON, "Expected ';' after typename declaration");
            ast->typeNames.push_back(name);
            continue;
        }
        if (match(KW_IMPORT)) {
            parseImport(*ast);
            continue;
        }
        if (match(KW_USING)) {
            parseUsing(*ast);
            continue;
        }
        if (match(KW_CLASS)) {
            parseClass(*ast);
            continue;
        }
        if (match(KW_ABLE)) {
            parseAble(*ast);
            continue;
        }
        if (match(KW_KELVO)) {
            parseKelvo(*ast);
            continue;
        }

        std::size_t returnTypeAt;
        switch (testFunctionHead(returnTypeAt)) {
        case FunctionHead::Begins:
            // Free functions live in the global script, made on first need; a script block read
            // later, before any window, joins it.
            if (!ast->script) {
                ast->script = std::make_unique<Script>();
            }
            ast->script->functions.push_back(parseFunctionDef(returnTypeAt));
            continue;
        case FunctionHead::StrayTypeWord:
            readGlobalOrFail(*ast);
            continue;
        case FunctionHead::None:
            break;
        }

        // A global whose type is a class name: "Name name [= value];".
        if (peek().type == IDENTIFIER && checkAt(1, IDENTIFIER) &&
            (checkAt(2, ASSIGN) || checkAt(2, SEMICOLON))) {
            const Token& typeToken = advance();
            ast->globals.push_back(parseBuiltinTypeDecl(typeToken));
            ast->globals.back()->line = typeToken.line;
            ast->globals.back()->column = typeToken.column();
            continue;
        }

        // "name . script { ... }"; any other token begins no item.
        if (peek().type == IDENTIFIER && checkAt(1, DOT) && checkAt(2, KW_SCRIPT)) {
            const Token& nameToken = advance();
            advance();
            advance();
            parseScript(*ast, nameToken);
            continue;
        }
        // "void" before a function's name at the top level is read as no return type.
        if (peek().type == KW_VOID && checkAt(1, IDENTIFIER) && checkAt(2, LPAREN)) {
            // Only "void" is dropped; the next turn sees "name (" and reads the function with an
            // empty return type.
            advance();
            continue;
        }
        // A stray ';' between items changes nothing.
        if (match(SEMICOLON)) continue;
        failNoItem("at the top level");
    }
}

void Parser::parseImport(AST& ast) {
    ast.imports.push_back(consume(STRING_LITERAL, "Expected import path").str());
    consume(SEMICOLON, "Expected ';'");
}

void Parser::parseUsing(AST& ast) {
    // using type Alias = word;
    if (match(BUILTIN_TYPE)) {
        std::string alias = consume(IDENTIFIER, "Expected type alias name").str();
        consume(ASSIGN, "Expected '=' in using type");
        const TokenType kind = peek().type;
        std::string aliased;
        if (kind == KW_INT || kind == KW_DOUBLE || kind == KW_STRING || kind == KW_BOOL ||
            kind == KW_VALUE || kind == BUILTIN_TYPE) {
            aliased = advance().str();
        } else {
            aliased = consume(IDENTIFIER, "Expected type name").str();
        }
        consume(SEMICOLON, "Expected ';'");
        // Aliases and plain keys share this one table, so a later using of the same name
        // overwrites the earlier value.
        ast.usings[alias] = aliased;
        return;
    }
    // using key "value";
    if (isAtEnd()) {
        fail("Expected using key");
    }
    // The key may be any kind of token, keywords included, so advance takes it without a kind
    // check; hence the test for the end above.
    std::string key = advance().str();
    std::string value = consume(STRING_LITERAL, "Expected using value").str();
    ast.usings[key] = value;
    consume(SEMICOLON, "Expected ';'");
}

// A stray type word at the top level or in a script body is read as a global variable
// declaration. KW_FUNCTION begins no declaration, so it cannot be read that way.
void Parser::readGlobalOrFail(AST& ast) {
    const Token& typeToken = peek();
    if (!isDeclTypeWord(typeToken.type)) {
        fail("Unexpected '" + typeToken.str() + "'");
    }
    advance();
    ast.globals.push_back(parseBuiltinTypeDecl(typeToken));
    // parseBuiltinTypeDecl sets no position, and globals do not pass through parseStatement, which
    // sets it for statements.
    ast.globals.back()->line = typeToken.line;
    ast.globals.back()->column = typeToken.column();
}

// Begins leaves the position on the function's name; the other two results leave it where it was.
// For "int area(" returnTypeAt gets the index of "int" and the position moves to "area"; for
// "area(" it stays NO_TOKEN.
Parser::FunctionHead Parser::testFunctionHead(std::size_t& returnTypeAt) {
    returnTypeAt = NO_TOKEN;
    // A function may be named with a built-in type word (size, text, ...): the word, a
    // parameter list and a body.
    if (peek().type == BUILTIN_TYPE && peekNext().type == LPAREN && parenthesesOpenBody(1))
        return FunctionHead::Begins;
    if (isTypeWord(peek().type)) {
        // A built-in word as the name needs a body after its list, while an identifier needs just
        // the "(". That parenthesis is tested last, so parenthesesOpenBody(2) may start its scan
        // on another token.
        if ((peekNext().type == IDENTIFIER ||
             (peekNext().type == BUILTIN_TYPE && parenthesesOpenBody(2))) &&
            checkAt(2, LPAREN)) {
            returnTypeAt = current;
            advance();
        } else {
            return FunctionHead::StrayTypeWord;
        }
    }
    if (peek().type == IDENTIFIER && checkAt(1, IDENTIFIER) && checkAt(2, LPAREN)) {
        returnTypeAt = current;
        advance();
    }
    if ((peek().type == IDENTIFIER || (peek().type == BUILTIN_TYPE && returnTypeAt != NO_TOKEN)) &&
        peekNext().type == LPAREN) {
        return FunctionHead::Begins;
    }
    return FunctionHead::None;
}

// Whether the parenthesised list that opens offset tokens ahead is followed by "{".
bool Parser::parenthesesOpenBody(std::size_t offset) const {
    return bodyAfterParentheses(offset) != NO_TOKEN;
}

// Returns the index of the "{" or NO_TOKEN. With current at 0 and offset 1, "size(int w) {" starts
// the count at "("; depth falls back to 0 at index 4, so the result is 5.
std::size_t Parser::bodyAfterParentheses(std::size_t offset) const {
    int depth = 0;
    for (std::size_t i = current + offset; i < tokens.size(); ++i) {
        if (tokens[i].type == LPAREN) ++depth;
        if (tokens[i].type == RPAREN && --depth == 0)
            return i + 1 < tokens.size() && tokens[i + 1].type == LBRACE ? i + 1 : NO_TOKEN;
        // A brace or semicolon before the list closes rules out a parameter list and keeps the
        // scan from running into later code.
        if (tokens[i].type == LBRACE || tokens[i].type == SEMICOLON) return NO_TOKEN;
    }
    return NO_TOKEN;
}

std::unique_ptr<FuncDef> Parser::parseFunctionDef(std::size_t returnTypeAt) {
    auto function = std::make_unique<FuncDef>();
    readFunctionDef(*function, returnTypeAt);
    return function;
}

void Parser::readFunctionDef(FuncDef& function, std::size_t returnTypeAt) {
    // Before the body, which may let the tokens of the head go.
    std::string returnType = returnTypeAt == NO_TOKEN ? std::string() : tokens[returnTypeAt].str();
    // Taken with advance, not consume, because the name may be a built-in type word;
    // testFunctionHead has already checked it.
    const Token& nameToken = advance();
    function.line = nameToken.line;
    function.column = nameToken.column();
    std::string name = nameToken.str();
    consume(LPAREN, "Expected '('");
    function.name = std::move(name);
    function.returnType = std::move(returnType);

    readParams(function.params);
    readBracedStatements(function.body);
}

void Parser::readParams(std::vector<std::pair<std::string, std::string>>& params) {
    if (!match(RPAREN)) {
        while (!isAtEnd() && peek().type != RPAREN) {
            std::string paramType;
            std::string paramName;
            const TokenType after = peekNext().type;
            // Two name-like tokens in a row are type and name; a word alone is an untyped name,
            // which for a built-in word needs "," or ")" after it.
            if ((after == IDENTIFIER || after == BUILTIN_TYPE) &&
                (peek().type == IDENTIFIER || isTypeWord(peek().type))) {
                paramType = advance().str();
                paramName = advance().str();
            } else if (peek().type == IDENTIFIER ||
                       (peek().type == BUILTIN_TYPE && (after == COMMA || after == RPAREN))) {
                paramName = advance().str();
            } else {
                consume(IDENTIFIER, "Expected param name");
            }
            // Name first, type second: "int w, h" gives ("w", "int") and ("h", "").
            params.emplace_back(paramName, paramType);
            if (!match(COMMA)) {
                break;
            }
        }
        consume(RPAREN, "Expected ')'");
    }
}

} // namespace Kelvo6
