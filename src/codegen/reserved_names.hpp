// Names that a program may not use because the generated C++ could not carry them: the
// identifiers of the source are written into the generated code as they are.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "ast/ast.hpp"
#include "codegen/name_set.hpp"
#include "lexer/token.hpp"
#include "lexer/token_list.hpp"

namespace Kelvo6 {

// Whether a call of a function by this plain name could reach a function of the C or C++
// standard library instead of the program's function of that name.
bool isStandardLibraryName(std::string_view name);

// Why name cannot be a name in the generated C++ ("a C++ keyword", ...); empty when it can.
std::string reservedNameReason(std::string_view name);

// Raises std::runtime_error for the first identifier of the source that would be written into
// the generated C++ as a name and is reserved there; the message names it and its line.
// Names next to a "." are not checked: a member name (after it) is written as a map key, and
// a name before it is a script's window name or an object declared, and checked, elsewhere.
// A user function named print or alert, which are built in, is refused the same way, and so is
// a name that is the handle variable of one of `components` (h_ok for the component ok).
void checkReservedNames(const TokenList& tokens,
                        const std::set<std::string>& components = {});
void checkReservedNames(const TokenList& tokens, const NameSet& components);
// The same for a parsed program, with the components of its window.
void checkReservedNames(const TokenList& tokens, const AST& ast);

// Why name cannot be a name when the window has the given components: it is the name of a
// handle that the window program declares for one of them; empty otherwise.
std::string controlHandleReason(std::string_view name, const NameSet& components);

} // namespace Kelvo6
