// What decides where the generated C++ must fix the order in which operands are evaluated.
//
// C++ leaves the order of most operands and of call arguments open (and evaluates the right
// side of an assignment first); the program's are evaluated left to right. The order can only
// show where an operand calls something or assigns, so only there does the translation write
// the operands into temporaries, in order.
#pragma once

#include "ast/ast.hpp"

namespace Kelvo6 {

// Whether evaluating `e` may call a function, run a constructor or assign anything.
bool mayHaveEffects(const Expr* e);

// A literal: its value depends on nothing that an effect could change.
bool isConstantOperand(const Expr* e);

} // namespace Kelvo6
