// Names that a program may not use because the generated C++ could not carry them: the
// identifiers of the source are written into the generated code as they are.
#pragma once

#include <cstddef>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.hpp"
#include "support/name_set.hpp"
#include "lexer/token.hpp"
#include "lexer/token_list.hpp"

namespace Kelvo6 {

// Whether a call of a function by this plain name could reach a function of the C or C++
// standard library instead of the program's function of that name.
bool isStandardLibraryName(std::string_view name);

// The C++ name of the program's function `name`: the name itself, except for main, the entry
// of a console program, whose C++ name is taken by the entry point.
std::string_view functionCppName(std::string_view name);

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

// checkReservedNames done in pieces, front to back, so that the tokens behind a reader (the
// parser) can go before the whole list has been read. The handles of the window's components
// are only known once the window has been read, which may be anywhere; the names that could be
// one are kept aside until then.
class ReservedNameScan {
public:
    // Checks the tokens from where the last call ended up to `end`. The tokens before that
    // place are not read; the ones from `end` on are (a name is checked with those after it).
    void scan(const TokenList& tokens, std::size_t end);
    // Raises the error of checkReservedNames for the tokens scanned so far. The texts of the
    // tokens must still be there.
    void finish(const NameSet& components) const;
    void finish(const AST& ast) const;

private:
    // A name that is refused if the window has a component it is the handle of.
    struct HandleName {
        std::string_view name;
        int line;
        int column;
    };

    std::size_t next = 0;
    // Brace depth, and the depth at which the body of the class being read began (-1 outside
    // a class): a method may be named print, a function may not.
    int depth = 0;
    int classDepth = -1;
    bool classPending = false;
    bool afterDot = false;
    // The first name refused whatever the components; no later name can come before it.
    std::exception_ptr refused;
    std::vector<HandleName> handleNames;
};

// Why name cannot be a name when the window has the given components: it is the name of a
// handle that the window program declares for one of them; empty otherwise.
std::string controlHandleReason(std::string_view name, const NameSet& components);

} // namespace Kelvo6
