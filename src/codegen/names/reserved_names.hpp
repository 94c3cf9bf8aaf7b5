// The one rule on the names of a program: a name may not begin with the prefix of renamed
// names (cpp_names.hpp), which the generated C++ gives the names that would collide there.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "lexer/token.hpp"
#include "lexer/token_list.hpp"

namespace Kelvo6 {

// Whether a call of a function by this plain name could reach a function of the C or C++
// standard library instead of the program's function of that name.
bool isStandardLibraryName(std::string_view name);

// Whether the name begins with the prefix of renamed names.
bool isReservedName(std::string_view name);

// Raises std::runtime_error for the first identifier of the source that would be written into
// the generated C++ as a name and begins with the prefix of renamed names; the message names
// it and its line. Names next to a "." are not checked: a member name (after it) is written
// as a map key, and a name before it is a script's window name or an object declared, and
// checked, elsewhere. A user function named print or alert, which are built in, is refused
// the same way.
void checkReservedNames(const TokenList& tokens);

// checkReservedNames done in pieces, front to back, so that the tokens behind a reader (the
// parser) can go before the whole list has been read.
class ReservedNameScan {
public:
    // Checks the tokens from where the last call ended up to `end`. The tokens before that
    // place are not read; the ones from `end` on are (a name is checked with those after it).
    void scan(const TokenList& tokens, std::size_t end);
    // Raises the error of checkReservedNames for the tokens scanned so far.
    void finish() const;

private:
    std::size_t next = 0;
    // Brace depth, and the depth at which the body of the class being read began (-1 outside
    // a class): a method may be named print, a function may not.
    int depth = 0;
    int classDepth = -1;
    bool classPending = false;
    bool afterDot = false;
    // The first name refused; no later name can come before it.
    std::exception_ptr refused;
};

} // namespace Kelvo6
