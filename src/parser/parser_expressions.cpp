// Expressions: the precedence ladder, the primary forms, name-led forms and bracket forms.
//
// Every operation leaves the height of the tree it returns in `lastHeight`, so that left-deep
// chains built by the loops below (a + b + ..., a.b.c...) are measured without recursion.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "parser/parser.hpp"

namespace Kelvo6 {

namespace {

// Marks `expr` as starting at `token`, for messages about it.
void placeAt(Expr& expr, const Token& token) {
    expr.line = token.line;
    const int column = token.column();
    expr.column = column > 0 && column < 0xFFFF ? static_cast<std::uint16_t>(column) : 0xFFFF;
}

} // namespace

ExprPtr Parser::finishExpr(ExprPtr expr, int height) {
    // A tree of height 1024 passes and one of 1025 fails. Since lastHeight is overwritten by each
    // operand, callers save it before they parse the next one.
    if (height > MAX_EXPR_HEIGHT) {
        fail("Expression nesting too deep");
    }
    lastHeight = height;
    return expr;
}

ExprPtr Parser::parseExpression() {
    return parseAssignment();
}

namespace {

// The arithmetic operator of a compound assignment token; null for any other token.
const char* compoundOperator(TokenType kind) {
    switch (kind) {
    case PLUS_ASSIGN:
        return "+";
    case MINUS_ASSIGN:
        return "-";
    case STAR_ASSIGN:
        return "*";
    case SLASH_ASSIGN:
        return "/";
    case PERCENT_ASSIGN:
        return "%";
    default:
        return nullptr;
    }
}

// The constant of a literal token or of true, false and null.
LiteralValue literalOf(const Token& token) {
    const std::string_view text = token.text();
    switch (token.type) {
    case INT_LITERAL:
        return LiteralValue::ofInt(decodeIntLiteral(text));
    case CHAR_LITERAL:
        // The cast through signed char gives the same value whatever the platform's plain char is:
        // the byte 0xE9 becomes -23. An empty literal counts as 0.
        return LiteralValue::ofInt(text.empty() ? 0 : static_cast<int>(static_cast<signed char>(text[0])));
    case FLOAT_LITERAL:
        return LiteralValue::ofDouble(decodeFloatLiteral(text));
    case STRING_LITERAL:
        return LiteralValue::ofText(LiteralValue::Kind::String, text);
    case COLOR_LITERAL:
        return LiteralValue::ofText(LiteralValue::Kind::Color, text);
    case KW_TRUE:
        return LiteralValue::ofBool(true);
    case KW_FALSE:
        return LiteralValue::ofBool(false);
    // null ends up here and becomes a default-built literal value.
    default:
        return LiteralValue();
    }
}

// A name, a member or a subscript: the forms an update can assign.
bool isAssignable(const Expr& e) {
    if (nodeAs<IdentifierExpr>(&e) || nodeAs<IndexExpr>(&e)) {
        return true;
    }
    // Member access is stored as a binary node with the operator ".", so the operator has to be
    // checked: a.b qualifies, a + b does not. Parentheses leave no node, so (a) counts as the name
    // a.
    const auto* member = nodeAs<BinaryExpr>(&e);
    return member && member->op == ".";
}

} // namespace

ExprPtr Parser::readTargetAgain(const Expr& target, std::size_t start,
                                ExprPtr (Parser::*readTarget)(), int updatesBefore) {
    const std::string op = peek().str();
    if (!isAssignable(target)) {
        fail("Expected a variable, member or element before '" + op + "'");
    }
    // A changed counter means that the target itself contains an update, as in a[i += 1] += 2.
    // Reading it twice would put the inner update into the tree twice, and nesting such targets
    // would double the copies at each level.
    if (updatesRead != updatesBefore) {
        fail("The target of '" + op + "' cannot hold another update");
    }
    const std::size_t operatorAt = current;
    const int height = lastHeight;
    // Going back is possible because the tokens are read in place and expression parsing does not
    // report tokens as finished. Afterwards the cursor and height are put back, so the caller
    // continues on the operator as if the target had been read once.
    current = start;
    ExprPtr copy = (this->*readTarget)();
    current = operatorAt;
    lastHeight = height;
    return copy;
}

ExprPtr Parser::parseExpressionOrStep() {
    const std::size_t start = current;
    const int updatesBefore = updatesRead;
    ExprPtr expr = parseExpression();
    const TokenType kind = peek().type;
    // The step is tested only after a whole expression, so the operator applies to all of it: in a
    // + b++ the target would be a + b, which readTargetAgain rejects.
    if (kind != INCREMENT && kind != DECREMENT) {
        return expr;
    }
    const int height = lastHeight;
    // The operator must still be the current token here, because readTargetAgain takes its text
    // for messages and returns the cursor to it; advance comes after.
    ExprPtr copy = readTargetAgain(*expr, start, &Parser::parseExpression, updatesBefore);
    advance();
    ++updatesRead;
    ExprPtr sum = std::make_unique<BinaryExpr>(std::move(copy), kind == INCREMENT ? "+" : "-",
                                               std::make_unique<LiteralExpr>(LiteralValue::ofInt(1)));
    // The sum is one higher than the target and the assignment one higher again. For i++ the name
    // has height 1, i + 1 has 2 and i = i + 1 has 3.
    return finishExpr(std::make_unique<BinaryExpr>(std::move(expr), "=", std::move(sum)),
                      height + 2);
}

ExprPtr Parser::parseAssignment() {
    NestingGuard guard(*this, "Expression");
    const std::size_t start = current;
    const int updatesBefore = updatesRead;
    ExprPtr left = parseOr();
    const int leftHeight = lastHeight;

    if (match(QUESTION)) {
        ExprPtr thenExpr = parseExpression();
        const int thenHeight = lastHeight;
        consume(COLON, "Expected ':' in ternary expression");
        ExprPtr elseExpr = parseExpression();
        const int height = 1 + std::max({leftHeight, thenHeight, lastHeight});
        return finishExpr(std::make_unique<TernaryExpr>(std::move(left), std::move(thenExpr),
                                                        std::move(elseExpr)),
                          height);
    }
    if (peek().type == ASSIGN) {
        const Token& assign = advance();
        auto assignment = std::make_unique<BinaryExpr>(std::move(left), "=", nullptr);
        placeAt(*assignment, assign);
        assignment->right = parseAssignment();
        const int height = 1 + std::max(leftHeight, lastHeight);
        return finishExpr(std::move(assignment), height);
    }
    if (const char* op = compoundOperator(peek().type)) {
        ExprPtr copy = readTargetAgain(*left, start, &Parser::parseOr, updatesBefore);
        advance();
        ++updatesRead;
        ExprPtr value = parseAssignment();
        const int height = 2 + std::max(leftHeight, lastHeight);
        ExprPtr combined = std::make_unique<BinaryExpr>(std::move(copy), op, std::move(value));
        return finishExpr(
            std::make_unique<BinaryExpr>(std::move(left), "=", std::move(combined)), height);
    }
    return finishExpr(std::move(left), leftHeight);
}

namespace {

// Binding strength of the binary operators, loosest first; NOT_BINARY for any other token.
enum Level : int { NOT_BINARY, OR_LEVEL, AND_LEVEL, EQUALITY, COMPARISON, TERM, FACTOR };

Level levelOf(TokenType kind) {
    // parseBinary compares these levels as numbers and adds 1 to them, so the order of the
    // enumerators is the precedence. FACTOR + 1 lies above all levels, and an operand read at that
    // level takes no binary operator.
    switch (kind) {
    case OR:
        return OR_LEVEL;
    case AND:
        return AND_LEVEL;
    case EQ:
    case NE:
        return EQUALITY;
    case LT:
    case GT:
    case LE:
    case GE:
        return COMPARISON;
    case PLUS:
    case MINUS:
    case DECREMENT:
        return TERM;
    case STAR:
    case SLASH:
    case PERCENT:
        return FACTOR;
    default:
        return NOT_BINARY;
    }
}

} // namespace

ExprPtr Parser::parseOr() {
    return parseBinary(OR_LEVEL);
}

// Operators of `minLevel` and tighter, by precedence climbing: each operator's right operand
// holds only tighter operators, and operators of one level group to the left, so the tree is
// that of one loop per level, read with one call per operand instead of one per level.
//
// A "--" between two operands is a minus and the sign of the right operand (a--b is a - -b).
// In front of ";" or ")" it is the decrement of a statement or for step, which ends the
// expression here.
ExprPtr Parser::parseBinary(int minLevel) {
    ExprPtr left = parseUnary();
    int height = lastHeight;
    for (;;) {
        const Token& opToken = peek();
        const TokenType kind = opToken.type;
        const Level level = levelOf(kind);
        if (level == NOT_BINARY || level < minLevel) break;
        if (kind == DECREMENT && (checkAt(1, SEMICOLON) || checkAt(1, RPAREN))) break;
        const OperatorText op = kind == DECREMENT ? OperatorText("-") : OperatorText(opToken.text());
        advance();
        if (kind == DECREMENT) pendingNegation = true;
        auto operation = std::make_unique<BinaryExpr>(std::move(left), op, nullptr);
        placeAt(*operation, opToken);
        operation->right = parseBinary(level + 1);
        left = std::move(operation);
        // A link of the chain nests only its right operand: the walks follow the left operands
        // of a chain in a loop, so its length costs no height.
        left = finishExpr(std::move(left), std::max(height, 1 + lastHeight));
        height = lastHeight;
    }
    return finishExpr(std::move(left), height);
}

// A "--" in front of an operand is two minus signs (--x is -(-x)); the second one is left
// pending for the operand, as is the sign that a "--" between two operands gives the right one.
ExprPtr Parser::parseUnary() {
    const TokenType kind = peek().type;
    if (pendingNegation || kind == NOT || kind == MINUS || kind == DECREMENT) {
        OperatorText op("-");
        if (pendingNegation) {
            pendingNegation = false;
        } else {
            op = OperatorText(advance().text());
            if (kind == DECREMENT) {
                op = OperatorText("-");
                pendingNegation = true;
            }
        }
        NestingGuard guard(*this, "Expression");
        ExprPtr operand = parseUnary();
        return finishExpr(std::make_unique<UnaryExpr>(op, std::move(operand)), lastHeight + 1);
    }
    const bool parenthesized = peek().type == LPAREN;
    ExprPtr primary = parsePrimary();
    return parsePostfix(std::move(primary), lastHeight, parenthesized);
}

// Members, subscripts and calls after any primary, in a chain of any length. A call needs a
// name or a member before it (f(x), obj.run(x), rows[i].cells.get(j)), or an expression whose
// value may be a function: a call, a subscript, an anonymous function or one in parentheses
// (make()(x), handlers[i](x), (fn(x) => x)(1)).
ExprPtr Parser::parsePostfix(ExprPtr expr, int height, bool parenthesized) {
    for (;;) {
        if (match(DOT)) {
            // Built-in type words (obj.size, obj.text), "value" (slider.value), "break",
            // "continue" and "map" (xs.map(f)) lex as keywords but are ordinary member names
            // here.
            const TokenType kind = peek().type;
            if (kind != IDENTIFIER && kind != BUILTIN_TYPE && kind != KW_VALUE &&
                kind != KW_BREAK && kind != KW_CONTINUE && kind != KW_MAP) {
                fail("Expected member name");
            }
            const Token& member = advance();
            expr = std::make_unique<BinaryExpr>(std::move(expr), ".",
                                                std::make_unique<IdentifierExpr>(member.str()));
            placeAt(*expr, member);
            expr = finishExpr(std::move(expr), height + 1);
            height = lastHeight;
            continue;
        }
        if (peek().type == LBRACKET) {
            const int line = advance().line;
            ExprPtr index = parseExpression();
            const int indexHeight = lastHeight;
            consume(RBRACKET, "Expected ']'");
            expr = std::make_unique<IndexExpr>(std::move(expr), std::move(index));
            expr->line = line;
            expr = finishExpr(std::move(expr), 1 + std::max(height, indexHeight));
            height = lastHeight;
            continue;
        }
        if (peek().type != LPAREN) {
            return finishExpr(std::move(expr), height);
        }
        auto* identifier = nodeAs<IdentifierExpr>(expr.get());
        auto* member = nodeAs<BinaryExpr>(expr.get());
        const bool valueCallee = parenthesized || nodeAs<CallExpr>(expr.get()) ||
                                 nodeAs<IndexExpr>(expr.get()) ||
                                 nodeAs<FunctionExpr>(expr.get());
        if (identifier || (member && member->op == ".") || valueCallee) {
            advance();
            std::unique_ptr<CallExpr> call;
            int childHeight = 0;
            if (identifier) {
                call = std::make_unique<CallExpr>(std::move(identifier->name));
                call->line = identifier->line;
                call->column = identifier->column;
            } else {
                const int line = expr->line;
                const std::uint16_t column = expr->column;
                call = std::make_unique<CallExpr>(std::move(expr));
                call->line = line;
                call->column = column;
                childHeight = height;
            }
            if (!match(RPAREN)) {
                do {
                    call->args.push_back(parseExpression());
                    childHeight = std::max(childHeight, lastHeight);
                } while (match(COMMA));
                consume(RPAREN, "Expected ')'");
            }
            expr = finishExpr(std::move(call), childHeight + 1);
            height = lastHeight;
            parenthesized = false;
            continue;
        }
        return finishExpr(std::move(expr), height);
    }
}

ExprPtr Parser::parsePrimary() {
    const Token& start = peek();
    ExprPtr primary = parsePrimaryForm();
    if (primary->line == 0) placeAt(*primary, start);
    return primary;
}

ExprPtr Parser::parsePrimaryForm() {
    const Token& start = peek();

    if (match(KW_IS)) {
        consume(LPAREN, "Expected '(' after 'is'");
        ExprPtr value = parseExpression();
        const int height = lastHeight + 1;
        consume(COMMA, "Expected ',' in is()");
        const TokenType kind = peek().type;
        if (!(kind == KW_CLASS || (kind >= KW_VALUE && kind <= KW_MAP) || kind == BUILTIN_TYPE ||
              kind == IDENTIFIER)) {
            fail("Expected type name as second argument to is()");
        }
        std::string typeName = advance().str();
        consume(RPAREN, "Expected ')' after is() arguments");
        return finishExpr(std::make_unique<IsExpr>(std::move(value), std::move(typeName)), height);
    }
    if (match(KW_WHEN)) {
        ExprPtr target;
        std::vector<WhenCase> cases = parseWhenCases(target, true);
        return finishExpr(std::make_unique<WhenExpr>(std::move(target), std::move(cases)), 1);
    }
    if (match(KW_THEREBE)) {
        consume(LPAREN, "Expected '(' after 'therebe'");
        const TokenType kind = peek().type;
        if (!(kind == KW_CLASS || kind == KW_MAP || kind == KW_FUNCTION || kind == KW_ABLE ||
              kind == IDENTIFIER)) {
            fail("Expected kind (class/function) in therebe()");
        }
        std::string kindWord = advance().str();
        consume(COMMA, "Expected ',' in therebe()");
        std::string name = consume(IDENTIFIER, "Expected name in therebe()").str();
        consume(RPAREN, "Expected ')' after therebe()");
        return finishExpr(std::make_unique<TherebeExpr>(std::move(kindWord), std::move(name)), 1);
    }
    if (match(KW_HAVE)) {
        consume(LPAREN, "Expected '(' after 'have'");
        std::string className = consume(IDENTIFIER, "Expected class name").str();
        consume(COMMA, "Expected ',' in have()");
        std::string memberName;
        if (match(DOT)) {
            memberName = "." + consume(IDENTIFIER, "Expected member name").str();
        } else {
            memberName = consume(IDENTIFIER, "Expected member name").str();
        }
        consume(RPAREN, "Expected ')' after have()");
        return finishExpr(std::make_unique<HaveExpr>(std::move(className), std::move(memberName)), 1);
    }

    switch (start.type) {
    case INT_LITERAL:
    case FLOAT_LITERAL:
    case STRING_LITERAL:
    case CHAR_LITERAL:
    case COLOR_LITERAL:
    case KW_TRUE:
    case KW_FALSE:
    case KW_NULL:
        advance();
        return finishExpr(std::make_unique<LiteralExpr>(literalOf(start)), 1);
    default:
        break;
    }

    if (peek().type == LBRACE && beginsMapLiteral()) {
        return parseMapLiteral();
    }
    if (match(LBRACE)) {
        ExprList elements;
        int height = 0;
        if (!match(RBRACE)) {
            for (;;) {
                elements.push_back(parseExpression());
                height = std::max(height, lastHeight);
                if (!match(COMMA)) {
                    consume(RBRACE, "Expected '}'");
                    break;
                }
            }
        }
        return finishExpr(std::make_unique<ArrayExpr>(std::move(elements)), height + 1);
    }
    if (beginsFunctionLiteral()) return parseFunctionLiteral();
    // The type word "map" before "(" is the name of a function (the array library's map).
    if (peek().type == KW_MAP && checkAt(1, LPAREN)) return parseNameLed(advance().str());
    // Built-in type words (text, size, font, ...) are names in expressions too.
    if (peek().type == IDENTIFIER || peek().type == BUILTIN_TYPE) {
        return parseNameLed(advance().str());
    }
    if (match(LPAREN)) {
        ExprPtr inner = parseExpression();
        const int height = lastHeight;
        consume(RPAREN, "Expected ')'");
        return finishExpr(std::move(inner), height);
    }
    if (match(LBRACKET)) {
        return parseBracketExpr();
    }
    fail("Expected expression");
}

// At "{": the braces hold a map when they are "{:}" or their first entry is a key followed
// by ":" (a string or a bare name); otherwise they hold an array.
bool Parser::beginsMapLiteral() const {
    if (checkAt(1, COLON)) return true;
    if (!checkAt(2, COLON) || current + 1 >= tokens.size()) return false;
    return tokens[current + 1].type == STRING_LITERAL || isKeyWord(tokens[current + 1]);
}

// A bare name as a map key: an identifier or any word the lexer reads as a keyword.
bool Parser::isKeyWord(const Token& token) {
    const std::string text = token.str();
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
        return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return token.type != STRING_LITERAL && token.type != CHAR_LITERAL &&
           token.type != COLOR_LITERAL;
}

ExprPtr Parser::parseMapLiteral() {
    consume(LBRACE, "Expected '{'");
    auto map = std::make_unique<MapExpr>();
    int height = 0;
    if (match(COLON)) {
        consume(RBRACE, "Expected '}' after '{:'");
        return finishExpr(std::move(map), 1);
    }
    for (;;) {
        const Token& key = peek();
        if (key.type != STRING_LITERAL && !isKeyWord(key)) {
            fail("Expected a map key (a string or a name)");
        }
        std::string keyText = key.type == STRING_LITERAL ? literalOf(key).asString() : key.str();
        advance();
        consume(COLON, "Expected ':' after map key");
        ExprPtr value = parseExpression();
        height = std::max(height, lastHeight);
        map->entries.emplace_back(std::move(keyText), std::move(value));
        if (!match(COMMA)) {
            consume(RBRACE, "Expected '}' after map entries");
            break;
        }
    }
    return finishExpr(std::move(map), height + 1);
}

// After an identifier: an object constructor, or the identifier alone.
ExprPtr Parser::parseNameLed(std::string name) {
    // A name directly before "{" is taken as a constructor wherever it stands, so a name read here
    // cannot be the end of an expression that is followed by a block.
    if (peek().type == LBRACE) {
        advance();
        auto ctor = std::make_unique<ObjectCtorExpr>(std::move(name));
        int height = 0;
        if (!match(RBRACE)) {
            for (;;) {
                std::string field = consume(IDENTIFIER, "Expected field name").str();
                consume(ASSIGN, "Expected '='");
                ExprPtr value = parseExpression();
                height = std::max(height, lastHeight);
                ctor->fields.emplace_back(std::move(field), std::move(value));
                if (!match(COMMA)) {
                    consume(RBRACE, "Expected '}'");
                    break;
                }
            }
        }
        return finishExpr(std::move(ctor), height + 1);
    }

    return finishExpr(std::make_unique<IdentifierExpr>(std::move(name)), 1);
}

ExprPtr Parser::parseBracketExpr() {
    // The first element is read without a test for "]", so an empty pair of brackets is a syntax
    // error; an empty array is written with braces.
    ExprPtr first = parseExpression();
    int height = lastHeight;

    // The token after the first expression selects the form: "for" makes a comprehension with that
    // expression as its result, ".." a range, and anything else an element list.
    if (match(KW_FOR)) {
        if (peek().type != IDENTIFIER) {
            fail("Expected variable name after 'for' in list comprehension");
        }
        std::string varName = advance().str();
        if (!match(KW_IN)) {
            fail("Expected 'in' in list comprehension");
        }
        ExprPtr iterable = parseExpression();
        height = std::max(height, lastHeight);
        auto comprehension =
            std::make_unique<ListComprehensionExpr>(std::move(first), std::move(varName), std::move(iterable));
        if (match(KW_WHERE)) {
            comprehension->condition = parseExpression();
            height = std::max(height, lastHeight);
        }
        consume(RBRACKET, "Expected ']' at end of list comprehension");
        return finishExpr(std::move(comprehension), height + 1);
    }

    if (match(DOTDOT)) {
        ExprPtr end = parseExpression();
        height = std::max(height, lastHeight);
        auto range = std::make_unique<RangeExpr>(std::move(first), std::move(end));
        if (match(COMMA)) {
            ExprPtr extra = parseExpression();
            height = std::max(height, lastHeight);
            // A bare call without arguments names the filter predicate; anything else is the step.
            auto* call = nodeAs<CallExpr>(extra.get());
            // With [0..10, even()] the filter name becomes even and the call node is dropped.
            // [0..10, 2], even(3) and o.even() all go to the step, the last because its callee is
            // an expression.
            if (call && !call->name.empty() && !call->callee && call->args.empty()) {
                range->filterName = std::move(call->name);
            } else {
                range->step = std::move(extra);
            }
        }
        consume(RBRACKET, "Expected ']' at end of range");
        return finishExpr(std::move(range), height + 1);
    }

    ExprList elements;
    elements.push_back(std::move(first));
    while (match(COMMA)) {
        elements.push_back(parseExpression());
        height = std::max(height, lastHeight);
    }
    consume(RBRACKET, "Expected ']'");
    // Exactly three elements are start, end and step of a range.
    if (elements.size() == 3) {
        // So [1, 2, 3] is a range from 1 to 2 with step 3, while {1, 2, 3} is an array of three
        // elements. Bracket lists of any other length become arrays below.
        auto range = std::make_unique<RangeExpr>(std::move(elements[0]), std::move(elements[1]));
        range->step = std::move(elements[2]);
        return finishExpr(std::move(range), height + 1);
    }
    return finishExpr(std::make_unique<ArrayExpr>(std::move(elements)), height + 1);
}

} // namespace Kelvo6
