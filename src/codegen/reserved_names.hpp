// Names that a program may not use because the generated C++ could not carry them: the
// identifiers of the source are written into the generated code as they are.
#pragma once

#include <string>
#include <vector>

#include "lexer/token.hpp"

namespace Kelvo6 {

// Why name cannot be a name in the generated C++ ("a C++ keyword", ...); empty when it can.
std::string reservedNameReason(const std::string& name);

// Raises std::runtime_error for the first identifier of the source that would be written into
// the generated C++ as a name and is reserved there; the message names it and its line.
// Names next to a "." are not checked: a member name (after it) is written as a map key, and
// a name before it is a script's window name or an object declared, and checked, elsewhere.
void checkReservedNames(const std::vector<Token>& tokens);

} // namespace Kelvo6
