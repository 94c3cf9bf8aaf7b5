#pragma once

// A compact one-line text form of syntax trees, used only by the tests to state expected
// shapes briefly. Expressions print as S-expressions: (+ a b), (call f x), (. obj m); statement
// lists print in braces. See tree_printer.cpp for every form.

#include <string>

#include "ast/ast.hpp"

namespace Kelvo6 {
namespace test {

std::string print(const Expr* expr);
std::string print(const Stmt* stmt);
std::string print(const StmtList& statements);
std::string print(const FuncDef& function);
std::string print(const ClassMethod& method);

} // namespace test
} // namespace Kelvo6
