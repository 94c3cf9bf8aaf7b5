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

constexpr std::size_t NO_RUN = SIZE_MAX;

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
    if (deferred && peek().type == LBRACE) {
        // A component takes a "{" at least: recorded runs of components point into a list
        // that never moves.
        const std::size_t close = braces->closeOf(current, braceHint);
        if (close != BraceMatches::NONE)
            kelvo->components.reserve(braces->opensBetween(current + 1, close));
    }
    consume(LBRACE, "Expected '{'");

    // In a skeleton parse: the run being extended.
    std::size_t run = NO_RUN;
    while (!isAtEnd() && peek().type != RBRACE) {
        passFinishedTokens();
        if (componentHeadAt()) {
            if (!deferComponent(*kelvo, run)) {
                run = NO_RUN;
                std::unique_ptr<Component> component = parseComponent();
                keepPlacesStill(kelvo->components);
                kelvo->components.push_back(std::move(component));
            }
            continue;
        }
        run = NO_RUN;
        if (isPropertyName(peek().type) && readProperty(kelvo->properties)) continue;
        failNoItem("in the window body");
    }
    consume(RBRACE, "Expected '}'");
    if (deferred && ast.kelvo) retiredWindows.push_back(std::move(ast.kelvo));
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
    if (!deferBody(BodyKind::Component, component.get())) readComponentBody(*component);
    return component;
}

bool Parser::deferComponent(Kelvo& kelvo, std::size_t& run) {
    if (!deferred || pendingNegation) return false;
    keepPlacesStill(kelvo.components);
    const std::size_t close = braces->closeOf(current + 2, braceHint);
    if (close == BraceMatches::NONE) return false;
    if (run != NO_RUN && run + 1 == deferred->size()) {
        DeferredBody& body = (*deferred)[run];
        if (body.close + 1 == current && current - body.open < tokensPerRun &&
            body.count < UINT32_MAX) {
            body.close = close;
            ++body.count;
            kelvo.components.emplace_back();
            current = close + 1;
            warmTokensAhead();
            return true;
        }
    }
    if (!roomToDefer()) return false;
    run = deferred->size();
    recordBody(DeferredBody{current, close, kelvo.components.data() + kelvo.components.size(),
                            BodyKind::Components, 1, nesting, loopDepth});
    kelvo.components.emplace_back();
    current = close + 1;
    warmTokensAhead();
    return true;
}

bool Parser::readComponentRun(std::unique_ptr<Component>* places, std::uint32_t count,
                              std::size_t close) {
    // As the window loop reads them, as long as each begins where the one before ended.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (current > close || !componentHeadAt()) return false;
        places[i] = parseComponent();
    }
    return true;
}

// name = expression ; -- appended on success. Without "=" the position goes back to the name
// and nothing is appended; a missing ";" and an error inside the expression end the parse.
bool Parser::readProperty(std::vector<Property>& into) {
    return readPropertyInto(&into);
}

bool Parser::readPendingProperty() {
    return readPropertyInto(nullptr);
}

bool Parser::readPropertyInto(std::vector<Property>* into) {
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
    Property property{std::move(name), std::move(value), line, column, nameLine, nameColumn};
    if (into)
        into->push_back(std::move(property));
    else
        pendingProperties.push(std::move(property));
    return true;
}

void Parser::readComponentBody(Component& component) {
    consume(LBRACE, "Expected '{'");
    const std::size_t firstProperty = pendingProperties.begin();
    while (!isAtEnd() && peek().type != RBRACE) {
        passFinishedTokens();
        // "value" lexes as a keyword but is the property of sliders and progress bars.
        const TokenType kind = peek().type;
        if ((isPropertyName(kind) || kind == KW_VALUE) && readPendingProperty()) {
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
    pendingProperties.moveInto(firstProperty, component.properties);
    consume(RBRACE, "Expected '}'");
}

} // namespace Kelvo6
