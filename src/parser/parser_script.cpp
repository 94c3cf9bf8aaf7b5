// Script declarations: Name.script { handlers, functions, classes, statements }.

#include <memory>
#include <string>
#include <utility>

#include "parser/parser.hpp"

namespace Kelvo6 {

// Reads one script block, entered at its opening brace, into a Script and hands it to the AST. The
// loop tells handlers, classes, functions and stray declarations apart by their first tokens;
// handlers and functions collect in the Script, while classes and globals go straight to the AST.
// storeScript runs last, once the closing brace is read, and decides where the finished Script
// belongs. That choice, like the name copied from the window, depends on whether a window was read
// earlier.
void Parser::parseScript(AST& ast, const Token& nameToken) {
    auto script = std::make_unique<Script>();
    script->writtenName = nameToken.str();
    script->line = nameToken.line;
    script->column = nameToken.column();
    if (ast.kelvo) {
        script->name = ast.kelvo->name;
    }
    consume(LBRACE, "Expected '{'");

    while (!isAtEnd() && peek().type != RBRACE) {
        passFinishedTokens();
        if (match(KW_ON)) {
            const Token& targetToken = consume(IDENTIFIER, "Expected target name");
            // Target, line and column are copied out here because reading the body may let earlier
            // tokens go.
            std::string target = targetToken.str();
            const int line = targetToken.line;
            const int column = targetToken.column();
            consume(DOT, "Expected '.'");
            std::string event = consume(IDENTIFIER, "Expected event name").str();
            readHandlerBody(*script, target, event, line, column);
            continue;
        }
        // The same handler head without "on": target . event { ... }
        if (peek().type == IDENTIFIER) {
            const Token& targetToken = advance();
            std::string target = targetToken.str();
            const int line = targetToken.line;
            const int column = targetToken.column();
            if (match(DOT)) {
                std::string event = consume(IDENTIFIER, "Expected event name").str();
                readHandlerBody(*script, target, event, line, column);
                continue;
            }
            // No dot followed, so the name is given back: testFunctionHead and parseStatement must
            // see it as their first token.
            --current;
        }
        if (match(KW_CLASS)) {
            parseClass(ast);
            continue;
        }
        std::size_t returnTypeAt;
        const FunctionHead head = testFunctionHead(returnTypeAt);
        if (head == FunctionHead::Begins) {
            // Must directly follow testFunctionHead, which has moved past any return type and left
            // the position on the function's name.
            script->functions.push_back(parseFunctionDef(returnTypeAt));
            continue;
        }
        if (head == FunctionHead::StrayTypeWord) {
            readGlobalOrFail(ast);
            continue;
        }
        // A statement directly in the script body has no effect.
        parseStatement();
    }
    consume(RBRACE, "Expected '}'");
    storeScript(ast, std::move(script));
}

void Parser::readHandlerBody(Script& script, const std::string& target, const std::string& event,
                             int line, int column) {
    auto handler = std::make_unique<EventHandler>();
    handler->target = target;
    handler->event = event;
    handler->line = line;
    handler->column = column;
    readBracedStatements(handler->body);
    script.handlers.push_back(std::move(handler));
}

// A script after a window belongs to that window; before any window it becomes, joins or
// replaces the global script.
void Parser::storeScript(AST& ast, std::unique_ptr<Script> script) {
    if (ast.kelvo) {
        ast.kelvo->script = std::move(script);
    } else if (!ast.script) {
        ast.script = std::move(script);
    } else if (!ast.script->functions.empty()) {
        // Only functions and handlers move over; the global script keeps its own name and
        // position. It may have been begun by a free function at the top level instead of a script
        // block.
        for (auto& function : script->functions) {
            ast.script->functions.push_back(std::move(function));
        }
        for (auto& handler : script->handlers) {
            ast.script->handlers.push_back(std::move(handler));
        }
    } else {
        ast.script = std::move(script);
    }
}

} // namespace Kelvo6
