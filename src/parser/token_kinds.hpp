#pragma once

// Groups of token kinds that several parse operations test for.

#include "lexer/token.hpp"

namespace Kelvo6 {

// The built-in type words that begin a declaration: KW_VALUE to KW_MAP and BUILTIN_TYPE.
inline bool isDeclTypeWord(TokenType kind) {
    return (kind >= KW_VALUE && kind <= KW_MAP) || kind == BUILTIN_TYPE;
}

// A built-in type word (text, size, font, ...) that is a name, not the start of a declaration:
// followed by anything other than the declared name or type arguments. "map" before "(" is
// the array library's function.
inline bool typeWordIsName(TokenType kind, TokenType next) {
    return (kind == BUILTIN_TYPE && next != IDENTIFIER && next != BUILTIN_TYPE && next != LT) ||
           (kind == KW_MAP && next == LPAREN);
}

// The type words of function heads, class members and parameters: KW_VALUE to KW_FUNCTION and
// BUILTIN_TYPE.
inline bool isTypeWord(TokenType kind) {
    return (kind >= KW_VALUE && kind <= KW_FUNCTION) || kind == BUILTIN_TYPE;
}

} // namespace Kelvo6
