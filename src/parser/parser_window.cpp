// The window declaration: kelvo Name { properties and components }.
//
// A token that begins neither a component nor a property is an error, and so is a property
// without its closing semicolon. Component types and window properties start with the same
// kinds of token, so the reader looks ahead and goes back.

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
    const Token& nameToken = consume(IDENTIFIER, "Expected kelvo name");
    if (ast.kelvo) {
        const Token& kelvoWord = tokens[current - 2];
        throw ParseError("A second window at line " + std::to_string(kelvoWord.line), kelvoWord.line,
                         kelvoWord.column(),
                         "a second window '" + nameToken.str() +
                             "': a program has one window, and '" + ast.kelvo->name +
                             "' is at line " + std::to_string(ast.kelvo->line));
    }
    kelvo->name = nameToken.str();
    kelvo->line = nameToken.line;
    kelvo->column = nameToken.column();
    consume(LBRACE, "Expected '{'");

    while (!isAtEnd() && peek().type != RBRACE) {
        passFinishedTokens();
        if (componentHeadAt()) {
            kelvo->components.push_back(parseComponent());
            continue;
        }
        if (isPropertyName(peek().type) && readProperty(kelvo->properties)) continue;
        failNoItem("in the window body");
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

// name = expression ; -- appended on success. Without "=" the position goes back to the name
// and nothing is appended; a missing ";" and an error inside the expression end the parse.
bool Parser::readProperty(std::vector<Property>& into) {
    const std::size_t start = current;
    const Token& nameToken = advance();
    std::string name = nameToken.str();
    const int nameLine = nameToken.line;
    const int nameColumn = nameToken.column();
    if (!match(ASSIGN)) {
        current = start;
        return false;
    }
    const Token& valueStart = peek();
    const int line = valueStart.line;
    const int column = valueStart.column();
    ExprPtr value = parseExpression();
    consume(SEMICOLON, "Expected ';' after the setting");
    into.push_back(Property{std::move(name), std::move(value), line, column, nameLine, nameColumn});
    return true;
}

void Parser::readComponentBody(Component& component) {
    consume(LBRACE, "Expected '{'");
    while (!isAtEnd() && peek().type != RBRACE) {
        passFinishedTokens();
        // "value" lexes as a keyword but is the property of sliders and progress bars.
        const TokenType kind = peek().type;
        if ((isPropertyName(kind) || kind == KW_VALUE) && readProperty(component.properties)) {
            continue;
        }
        if (match(KW_ON)) {
            const Token& eventToken = consume(IDENTIFIER, "Expected event name");
            std::string event = eventToken.str();
            component.eventPlaces.push_back(
                Component::EventPlace{event, eventToken.line, eventToken.column()});
            StmtList statements;
            readBracedStatements(statements);
            component.events[event] = std::move(statements);
            continue;
        }
        failNoItem("in a component body");
    }
    consume(RBRACE, "Expected '}'");
}

} // namespace Kelvo6
