// Small builders for the syntax trees and generator fixtures of the program-generation tests.
#pragma once

#include "ast/ast.hpp"
#include "codegen/generator.hpp"
#include "library/replacement_table.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Kelvo6 {
namespace gen {

// Builds syntax trees by hand, so a test can feed the generator without parsing any source, and
// checks the text that comes out. Leaf expressions go into lists, lists into calls, arrays and
// statement bodies, and those into handlers, functions or components. Ownership moves upward at
// each step, so a pointer passed with std::move is empty afterwards. The fixture gives each test a
// fresh generator with its own buffers, and the line helpers cut generated text into entries that
// are compared one by one.
inline ExprPtr lit(const Value& v) {
    return std::make_unique<LiteralExpr>(v);
}
inline ExprPtr str(const std::string& s) {
    return lit(Value(s));
}
inline ExprPtr num(int n) {
    return lit(Value(n));
}
inline ExprPtr colour(const std::string& text) {
    return lit(Value("color", text));
}
inline ExprPtr ident(const std::string& name) {
    return std::make_unique<IdentifierExpr>(name);
}

inline ExprPtr call(const std::string& name, ExprList args = {}) {
    auto c = std::make_unique<CallExpr>(name);
    c->args = std::move(args);
    return c;
}

// Elements are pushed one at a time because a braced initializer list would copy them, and a
// unique_ptr cannot be copied. The longer overloads extend the shorter ones, which keeps the
// argument order.
inline ExprList list(ExprPtr a) {
    ExprList l;
    l.push_back(std::move(a));
    return l;
}
inline ExprList list(ExprPtr a, ExprPtr b) {
    ExprList l = list(std::move(a));
    l.push_back(std::move(b));
    return l;
}
inline ExprList list(ExprPtr a, ExprPtr b, ExprPtr c) {
    ExprList l = list(std::move(a), std::move(b));
    l.push_back(std::move(c));
    return l;
}

inline ExprPtr array(ExprList elements) {
    return std::make_unique<ArrayExpr>(std::move(elements));
}

inline StmtPtr exprStmt(ExprPtr e) {
    return std::make_unique<ExprStmt>(std::move(e));
}
inline StmtPtr callStmt(const std::string& name, ExprList args = {}) {
    return exprStmt(call(name, std::move(args)));
}

inline StmtList stmts(StmtPtr a) {
    StmtList l;
    l.push_back(std::move(a));
    return l;
}
inline StmtList stmts(StmtPtr a, StmtPtr b) {
    StmtList l = stmts(std::move(a));
    l.push_back(std::move(b));
    return l;
}

inline Property prop(const std::string& name, ExprPtr value) {
    Property p;
    p.name = name;
    p.value = std::move(value);
    return p;
}

inline std::unique_ptr<Component> component(const std::string& type, const std::string& name) {
    auto c = std::make_unique<Component>();
    c->type = type;
    c->name = name;
    return c;
}

inline std::unique_ptr<FuncDef> function(const std::string& name, StmtList body = {}) {
    auto f = std::make_unique<FuncDef>();
    f->name = name;
    f->body = std::move(body);
    return f;
}

inline std::unique_ptr<EventHandler> handler(const std::string& target, const std::string& event,
                                             StmtList body) {
    auto h = std::make_unique<EventHandler>();
    h->target = target;
    h->event = event;
    h->body = std::move(body);
    return h;
}

inline FunctionEntry entry(const std::string& name, const std::string& code,
                           std::vector<std::string> params = {},
                           const std::string& returnType = "value") {
    FunctionEntry e;
    e.name = name;
    e.returnType = returnType;
    e.paramNames = params;
    // Keeps paramTypes as long as paramNames: two names give two "value" entries, no names give an
    // empty list.
    e.paramTypes.assign(params.size(), "value");
    e.code = code;
    return e;
}

// Splits text into its lines; the final line feed ends the last line.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    // getline drops the line feed but keeps empty lines: "a\n\nb\n" gives "a", "" and "b", while
    // empty text gives no lines.
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// A generator over its own streams and table.
struct GenFixture : ::testing::Test {
    ReplacementTable table;
    TextBuffer mainOut;
    TextBuffer headerOut;
    int indent = 0;
    // Declared last because members are constructed in declaration order and the generator is
    // built from the four above. A test may change indent later and the generator sees the new
    // value.
    CodeGenerator gen{table, mainOut, headerOut, indent};

    // Empties the buffer after reading, so the next piece generated in the same test can be
    // compared on its own.
    std::string takeMain() {
        std::string text = mainOut.str();
        mainOut.clear();
        return text;
    }
};

// Compares two line lists one by one, so a failure names the first differing line.
inline void expectLines(const std::vector<std::string>& expected, const std::string& text) {
    const std::vector<std::string> actual = lines(text);
    // Stops at the shorter list so neither index runs past its end; the size check below then
    // reports missing or surplus lines along with the whole text.
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        EXPECT_EQ(expected[i], actual[i]) << "line " << i + 1;
    EXPECT_EQ(expected.size(), actual.size()) << text;
}

} // namespace gen
} // namespace Kelvo6
