// The check of a parsed program before any code is generated: every name resolves, every call
// of a program function has its number of arguments, nothing is defined twice, and the forms
// whose type is known from the text (literals, typed declarations, window settings) are used
// as that type allows. What only the running program can know is left to its own checks.
#pragma once

#include "ast/ast.hpp"
#include "library/replacement_table.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Kelvo6 {

// A second place that an error refers to ("'total' is first defined here").
struct CheckNote {
    int line = 0;
    int column = 0;
    std::string message;
};

struct CheckError {
    int line = 0;
    int column = 0;
    std::string message;
    std::vector<CheckNote> notes;
};

// The most errors one run reports; the rest are counted only.
constexpr std::size_t MAX_CHECK_ERRORS = 20;

// Names the shipped library defining a function: "string.kslib" for "upper", or "" for none.
using LibraryOfFunction = std::function<std::string(const std::string&)>;

// The errors of the program, in source order, at most MAX_CHECK_ERRORS of them; `total` (when
// given) receives how many there are in all. `library` is the table of the loaded libraries.
std::vector<CheckError> checkProgram(const AST& ast, const ReplacementTable& library,
                                     const LibraryOfFunction& shippedLibraryOf = nullptr,
                                     std::size_t* total = nullptr);

} // namespace Kelvo6
