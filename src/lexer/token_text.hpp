// How messages name tokens: by their text, never by their kind's number.
#pragma once

#include <string>

#include "lexer/token.hpp"

namespace Kelvo6 {

// A kind as a message names what it expected: the text of a keyword or an operator in
// quotes ("')'", "'if'"), a word for the others ("a name", "a string", "end of file").
std::string tokenKindText(TokenType kind);

// A token as a message names what it found: its text in quotes ("'&&'", "'count'", "'42'"),
// a string or character literal with its kind ("the string \"abc\""), "end of file".
std::string foundTokenText(const Token& token);

} // namespace Kelvo6
