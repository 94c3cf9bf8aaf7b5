// The window declaration: kelvo Name { properties and components }.
//
// The body is read leniently: a token that begins neither a component nor a property is
// dropped, and so is a property without its closing semicolon. Component types and window
// properties start with the same kinds of token, so the reader looks ahead and goes back.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parser/parser.hpp"

namespace Kelvo6 {

namespace {

bool isPropertyName(TokenType kind) {
    return kind == IDENTIFIER || kind == BUILTIN_TYPE;
}

} // namespace

void Parser::parseKelvo(AST& ast) {
    auto kelvo = std::make_unique<Kelvo>();
    kelvo->name = consume(IDENTIFIER, "Expected kelvo name").str();
    consume(LBRACE, "Expected '{'");

    while (!isAtEnd() && peek().type != RBRACE) {
        if (componentHeadAt()) {
            kelvo->components.push_back(parseComponent());
            continue;
        }
        if (isPropertyName(peek().type)) {
            if (!readProperty(kelvo->properties)) {
                advance();
            }
            continue;
        }
        advance();
    }
    consume(RBRACE, "Expected '}'");
    ast.kelvo = std::move(kelvo);
}

std::unique_ptr<Component> Parser::parseComponent() {
    auto component = std::make_unique<Component>();
    component->type = advance().str();
    // The body may let the tokens before it go, the name's among them.
    const Token& nameToken = consume(IDENTIFIER, "Expected component name");
    component->name = nameToken.str();
    component->line = nameToken.line;
    component->column = nameToken.column();
    readComponentBody(*component);
    return component;
}

// name = expression ; -- appended on success. Without "=" or ";" the position goes back to the
// name and nothing is appended; an error inside the expression still ends the parse.
bool Parser::readProperty(std::vector<Property>& into) {
    const std::size_t start = current;
    std::string name = advance().str();
    if (!match(ASSIGN)) {
        current = start;
        return false;
    }
    const Token& valueStart = peek();
    const int line = valueStart.line;
    const int column = valueStart.column();
    ExprPtr value = parseExpression();
    if (!match(SEMICOLON)) {
        current = start;
        return false;
    }
    into.push_back(Property{std::move(name), std::move(value), line, column});
    return true;
}

void Parser::readComponentBody(Component& component) {
    consume(LBRACE, "Expected '{'");
    while (!isAtEnd() && peek().type != RBRACE) {
        // "value" lexes as a keyword but is the property of sliders and progress bars.
        const TokenType kind = peek().type;
        if ((isPropertyName(kind) || kind == KW_VALUE) && readProperty(component.properties)) {
            continue;
        }
        if (match(KW_ON)) {
            std::string event = consume(IDENTIFIER, "Expected event name").str();
            StmtList statements;
            readBracedStatements(statements);
            component.events[event] = std::move(statements);
            continue;
        }
        advance();
    }
    consume(RBRACE, "Expected '}'");
}

} // namespace Kelvo6
