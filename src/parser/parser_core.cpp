// Token cursor, error reporting and the recursion guard.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "lexer/token_text.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {

const Token& Parser::endOfInput() {
    static const Token eof(END_OF_FILE, std::string_view(), 0, 0);
    return eof;
}

Parser::Parser(const TokenList& tokens) : tokens(tokens) {}

const Token& Parser::consume(TokenType kind, const char* message) {
    const Token& found = peek();
    if (found.type == kind) {
        return advance();
    }
    std::printf("[PARSER ERROR] Expected %d, got %d at line %d: %s\n", static_cast<int>(kind),
                    static_cast<int>(found.type), found.line, message);
    fail(message);
}

std::string parseErrorDetail(const std::string& message, const Token& found) {
    std::string detail = message;
    if (detail.size() > 1 && detail[0] >= 'A' && detail[0] <= 'Z' && detail[1] >= 'a' &&
        detail[1] <= 'z')
        detail[0] = static_cast<char>(detail[0] - 'A' + 'a');
    if (detail.compare(0, 9, "expected ") == 0) detail += " but found " + foundTokenText(found);
    return detail;
}

void Parser::fail(const std::string& message) const {
    const Token& found = peek();
    throw ParseError(message + " at line " + std::to_string(found.line), found.line, found.column(),
                     parseErrorDetail(message, found));
}

Parser::NestingGuard::NestingGuard(Parser& parser, const char* what) : parser(parser) {
    if (++parser.nesting > MAX_NESTING) {
        --parser.nesting;
        parser.fail(std::string(what) + " nesting too deep");
    }
}

} // namespace Kelvo6
