#include "ast/nodes.hpp"

#include <deque>
#include <limits>
#include <stdexcept>
#include <string>

namespace Kelvo6 {

// Out of line so that the vtables of the two roots are emitted once, here.
Expr::~Expr() = default;
Stmt::~Stmt() = default;

BinaryExpr::~BinaryExpr() {
    ExprPtr next = std::move(left);
    while (auto* link = nodeAs<BinaryExpr>(next.get())) {
        // The link goes without its left operand, which is taken over first.
        ExprPtr inner = std::move(link->left);
        next = std::move(inner);
    }
}

WhenExpr::WhenExpr(ExprPtr target, std::vector<WhenCase> cases)
    : target(std::move(target)), cases(std::move(cases)) {}
WhenExpr::~WhenExpr() = default;

// Out of line, where Stmt is complete, so that the body's statements can be destroyed.
FunctionExpr::FunctionExpr() = default;
FunctionExpr::~FunctionExpr() = default;

namespace {

// The compiler reads and translates on one thread, so the table is not locked. A deque keeps
// every text where it is; the table is never destroyed, since nodes may outlive statics.
std::deque<std::string>& otherOperators() {
    static std::deque<std::string>* others = new std::deque<std::string>();
    return *others;
}

} // namespace

std::uint16_t OperatorTexts::numberOfOther(std::string_view text) {
    std::deque<std::string>& others = otherOperators();
    for (std::size_t i = 0; i < others.size(); ++i)
        if (others[i] == text) return static_cast<std::uint16_t>(COMMON_COUNT + i);
    if (COMMON_COUNT + others.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("too many operator texts");
    others.emplace_back(text);
    return static_cast<std::uint16_t>(COMMON_COUNT + others.size() - 1);
}

std::string_view OperatorTexts::textOfOther(std::uint16_t number) {
    return otherOperators()[number - COMMON_COUNT];
}

LiteralValue LiteralValue::ofInt(std::int64_t v) {
    LiteralValue value;
    value.valueKind = Kind::Int;
    value.number.i = v;
    return value;
}

LiteralValue LiteralValue::ofDouble(double v) {
    LiteralValue value;
    value.valueKind = Kind::Double;
    value.number.d = v;
    return value;
}

LiteralValue LiteralValue::ofBool(bool v) {
    LiteralValue value;
    value.valueKind = Kind::Bool;
    value.number.i = v ? 1 : 0;
    return value;
}

LiteralValue LiteralValue::ofText(Kind kind, std::string_view text) {
    // Texts come from one source file, whose size the reader bounds far below 4 GiB.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("literal too long");
    LiteralValue value;
    value.valueKind = kind;
    value.number.text = NodePool::keepText(text.data(), text.size());
    value.textLength = static_cast<std::uint32_t>(text.size());
    return value;
}

LiteralValue LiteralValue::of(const Value& v) {
    if (v.isInt()) return ofInt(v.intVal);
    if (v.isFloat()) return ofDouble(v.floatVal);
    if (v.isBool()) return ofBool(v.boolVal);
    if (v.isString()) return ofText(Kind::String, v.stringVal);
    if (v.isColor()) return ofText(Kind::Color, v.stringVal);
    return LiteralValue();
}

LiteralValue::LiteralValue(LiteralValue&& other) noexcept
    : number(other.number), textLength(other.textLength), valueKind(other.valueKind) {
    other.valueKind = Kind::Null;
    other.number.i = 0;
    other.textLength = 0;
}

LiteralValue& LiteralValue::operator=(LiteralValue&& other) noexcept {
    if (this != &other) {
        if (isText()) NodePool::releaseText(number.text, textLength);
        number = other.number;
        textLength = other.textLength;
        valueKind = other.valueKind;
        other.valueKind = Kind::Null;
        other.number.i = 0;
        other.textLength = 0;
    }
    return *this;
}

LiteralValue::~LiteralValue() {
    if (isText()) NodePool::releaseText(number.text, textLength);
}

} // namespace Kelvo6
