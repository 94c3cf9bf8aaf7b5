#include "ast/nodes.hpp"

namespace Kelvo6 {

// Out of line so that the vtables of the two roots are emitted once, here.
Expr::~Expr() = default;
Stmt::~Stmt() = default;

} // namespace Kelvo6
