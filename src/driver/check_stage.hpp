#pragma once

#include "ast/ast.hpp"
#include "library/kslib_bootloader.hpp"
#include "library/replacement_table.hpp"

#include <functional>
#include <string>

namespace Kelvo6 {

// Between the libraries and generation: checks the program (checker/checker.hpp) and, when it
// has errors, prints them (after one "Error: " line) with their places in the source, read
// again with `sourceAgain`, and returns false. A program without errors prints nothing.
bool runCheckStage(const AST& ast, const ReplacementTable& table, const KslibBootloader& loader,
                   const std::string& fileName, const std::function<std::string()>& sourceAgain);

} // namespace Kelvo6
