// Class and able declarations.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "parser/parser.hpp"
#include "parser/token_kinds.hpp"

namespace Kelvo6 {

namespace {

// Types of fields, methods and able return values: the type words, void, or a class name.
bool isMemberType(TokenType kind) {
    return isTypeWord(kind) || kind == KW_VOID || kind == IDENTIFIER;
}

// Names of fields, methods and parameters: identifiers and the built-in type words (text,
// size, ...), which are names wherever a name is expected.
bool isMemberName(TokenType kind) {
    return kind == IDENTIFIER || kind == BUILTIN_TYPE;
}

} // namespace

void Parser::parseClass(AST& ast) {
    // Built apart from the tree and added only once the body has been read, so a syntax error in
    // the class leaves no half-read entry in `ast.classes`.
    auto classDef = std::make_unique<ClassDef>();
    readNamedClass(*classDef);
    ast.classes.push_back(std::move(classDef));
}

void Parser::readNamedClass(ClassDef& classDef) {
    const Token& nameToken = consume(IDENTIFIER, "Expected class name");
    // Name, line and column are copied before the body is read: readClassBody reports finished
    // tokens, and `nameToken` must not be used after such a report.
    classDef.name = nameToken.str();
    classDef.line = nameToken.line;
    classDef.column = nameToken.column();
    readClassBody(classDef);
}

void Parser::readClassBody(ClassDef& classDef) {
    consume(LBRACE, "Expected '{' after class name");

    // The parameters after "(" up to and including ")", for constructors and methods alike:
    // each an optional type (a type word or a class name) and a name.
    auto readParams = [this](ClassMethod& method) {
        if (match(RPAREN)) return;
        do {
            std::string paramType;
            // A type word alone is the parameter's name (text, size, ...).
            const bool typeWordName = peek().type == BUILTIN_TYPE &&
                                      (peekNext().type == COMMA || peekNext().type == RPAREN);
            // An identifier is a type only when another name follows it: `Point p` gives type
            // Point and name p, while `p` alone leaves `paramType` empty. In the same way `text`
            // before "," or ")" is a name, but in `text label` it is the type.
            const bool className = peek().type == IDENTIFIER && isMemberName(peekNext().type);
            if ((isTypeWord(peek().type) && !typeWordName) || className) {
                paramType = advance().str();
                // Only a type word can have "<" after it here, since `className` needs a name as
                // the next token. `paramType` is taken already and keeps the bare word without its
                // arguments.
                if (match(LT)) {
                    skipTypeArguments();
                }
            }
            // isMemberName accepts every IDENTIFIER, so the consume branch is reached only to
            // raise the error.
            std::string paramName = isMemberName(peek().type)
                                        ? advance().str()
                                        : consume(IDENTIFIER, "Expected param name").str();
            method.params.emplace_back(paramType, paramName);
        } while (match(COMMA));
        // A comma commits to one more parameter, so `(a, )` fails at the missing name and not
        // here.
        consume(RPAREN, "Expected ')'");
    };

    // The end test is needed because advance() does not move at the end of the tokens: without it
    // an unclosed body would loop forever. With it, the consume after the loop reports the missing
    // "}".
    while (!isAtEnd() && peek().type != RBRACE) {
        // References to tokens taken below must stay within one pass of the loop, because this
        // call may give the tokens of earlier members back.
        passFinishedTokens();
        // Constructor: the class name followed by "(".
        if (peek().type == IDENTIFIER && peek().text() == classDef.name &&
            peekNext().type == LPAREN) {
            // This case has to come before the member case, which accepts any identifier as a
            // type: in class Point, `Point(x)` would lose Point as a type and then fail at "(".
            // `Point next;` has no "(" after the class name and is read as a field.
            const Token& nameToken = advance();
            auto method = std::make_unique<ClassMethod>();
            method->line = nameToken.line;
            method->column = nameToken.column();
            consume(LPAREN, "Expected '('");
            method->name = classDef.name;
            method->isConstructor = true;
            readParams(*method);
            consume(LBRACE, "Expected '{'");
            readStatementsUntilBrace(method->body);
            consume(RBRACE, "Expected '}'");
            classDef.methods.push_back(std::move(method));
            continue;
        }

        if (isMemberType(peek().type)) {
            std::string memberType = advance().str();
            if (match(LT)) {
                skipTypeArguments();
            }
            const Token& memberToken = isMemberName(peek().type)
                                           ? advance()
                                           : consume(IDENTIFIER, "Expected name");
            std::string memberName = memberToken.str();
            const int memberLine = memberToken.line;
            const int memberColumn = memberToken.column();

            // The token after the name decides between field and method. `text a = 1, b;` gives
            // two fields of type text, and the first value belongs to `a` alone.
            if (peek().type == SEMICOLON || peek().type == COMMA || peek().type == ASSIGN) {
                // Each name may have a first value after "=".
                auto readFirstValue = [this](ClassField& field) {
                    if (match(ASSIGN)) field.firstValue = parseExpression();
                };
                classDef.fields.push_back(ClassField{memberType, memberName, memberLine, memberColumn});
                readFirstValue(classDef.fields.back());
                while (match(COMMA)) {
                    const Token& fieldToken = isMemberName(peek().type)
                                                  ? advance()
                                                  : consume(IDENTIFIER, "Expected field name");
                    classDef.fields.push_back(ClassField{memberType, fieldToken.str(),
                                                         fieldToken.line, fieldToken.column()});
                    readFirstValue(classDef.fields.back());
                }
                consume(SEMICOLON, "Expected ';'");
                continue;
            }

            // Anything else after the name is taken for a method, so a field without its ";" fails
            // below with "Expected '{'".
            auto method = std::make_unique<ClassMethod>();
            method->line = memberLine;
            method->column = memberColumn;
            method->name = memberName;
            method->returnType = memberType;
            // The parentheses may be left out: `void run { }` is a method with no parameters.
            if (match(LPAREN)) {
                readParams(*method);
            }
            consume(LBRACE, "Expected '{'");
            readStatementsUntilBrace(method->body);
            consume(RBRACE, "Expected '}'");
            classDef.methods.push_back(std::move(method));
            continue;
        }

        // private, public and any other stray token.
        advance();
    }
    consume(RBRACE, "Expected '}'");
}

void Parser::parseAble(AST& ast) {
    AbleDef able;
    able.name = consume(IDENTIFIER, "Expected able name").str();
    consume(LBRACE, "Expected '{'");

    while (!isAtEnd() && peek().type != RBRACE) {
        auto method = std::make_unique<ClassMethod>();
        if (isMemberType(peek().type)) {
            method->returnType = advance().str();
        }
        // Only an identifier will do here, whereas a class member may also be named by a built-in
        // type word such as `size`.
        method->name = consume(IDENTIFIER, "Expected method name in able").str();
        consume(LPAREN, "Expected '('");
        if (!match(RPAREN)) {
            for (;;) {
                if (peek().type == END_OF_FILE || peek().type == RPAREN) {
                    // Reached at ")" after a comma, so `(a, )` is accepted here, or at the end of
                    // the tokens, where consume raises the error.
                    consume(RPAREN, "Expected ')'");
                    break;
                }
                std::string paramType;
                if (isTypeWord(peek().type)) {
                    paramType = advance().str();
                }
                std::string paramName = consume(IDENTIFIER, "Expected param name").str();
                method->params.emplace_back(paramName, paramType);
                if (!match(COMMA)) {
                    consume(RPAREN, "Expected ')'");
                    break;
                }
            }
        }
        // An able method has no body: the ";" ends it and `body` is left unfilled.
        consume(SEMICOLON, "Expected ';' after able method declaration");
        able.methods.push_back(std::move(method));
    }
    consume(RBRACE, "Expected '}'");
    ast.ables.push_back(std::move(able));
}

} // namespace Kelvo6
