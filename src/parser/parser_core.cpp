// Token cursor, error reporting and the recursion guard.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "ast/name_distance.hpp"
#include "lexer/token_text.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {

// Supplies the parser's token checks and turns every mismatch into a thrown ParseError. Grammar
// methods call consume for a required token; on a mismatch it prints a trace line, then throws
// directly or through fail. Both fail and failNoItem take the position from the token at the
// cursor, so they must run before the cursor moves past the offending token.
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
    // A ';' left out belongs at the end of the line before the next token.
    if (kind == SEMICOLON && current > 0 && current - 1 < tokens.size()) {
        // The cursor has not moved, so this is the token accepted just before the gap.
        const Token& last = tokens[current - 1];
        if (last.line > 0 && (found.line > last.line || found.type == END_OF_FILE))
            throw ParseError(std::string(message) + " at line " + std::to_string(last.line),
                             last.line, SourceError::END_OF_LINE,
                             parseErrorDetail(message, found) + " on the next line");
    }
    fail(message);
}

void Parser::failNoItem(const char* where) const {
    const Token& found = peek();
    if (found.type == END_OF_FILE) fail("Expected '}'");
    static constexpr const char* TOP_LEVEL_WORDS[] = {"kelvo", "import", "class", "using",
                                                      "typename", "able", "script"};
    NearestName nearest(found.text());
    if (found.type == IDENTIFIER)
        for (const char* word : TOP_LEVEL_WORDS)
            nearest.offer(word);
    std::string detail = "'" + found.str() + "' begins nothing that can stand " + where;
    if (!nearest.best().empty()) detail += "; did you mean '" + std::string(nearest.best()) + "'?";
    throw ParseError("Unexpected '" + found.str() + "' " + where + " at line " +
                         std::to_string(found.line),
                     found.line, found.column(), detail);
}

std::string parseErrorDetail(const std::string& message, const Token& found) {
    std::string detail = message;
    // "Expected ';'" becomes "expected ';'", while a word with a capital second letter keeps its
    // case. The prefix test below relies on this lowering.
    if (detail.size() > 1 && detail[0] >= 'A' && detail[0] <= 'Z' && detail[1] >= 'a' &&
        detail[1] <= 'z')
        detail[0] = static_cast<char>(detail[0] - 'A' + 'a');
    if (detail.compare(0, 9, "expected ") == 0) detail += " but found " + foundTokenText(found);
    return detail;
}

void Parser::fail(const std::string& message) const {
    const Token& found = peek();
    ParseError error(message + " at line " + std::to_string(found.line), found.line, found.column(),
                     parseErrorDetail(message, found));
    error.atEndOfInput = found.type == END_OF_FILE;
    throw error;
}

Parser::NestingGuard::NestingGuard(Parser& parser, const char* what) : parser(parser) {
    if (++parser.nesting > MAX_NESTING) {
        // A constructor that throws gets no destructor call, so the increment is undone here
        // before fail throws.
        --parser.nesting;
        parser.fail(std::string(what) + " nesting too deep");
    }
}

} // namespace Kelvo6
