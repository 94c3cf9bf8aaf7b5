#pragma once

#include "library/kslib_bootloader.hpp"
#include "library/replacement_table.hpp"

#include <string>
#include <vector>

namespace Kelvo6 {

// Runs the library stage: prints "[4/7] Loading libraries...", makes the requests, lists the table.
// Returns anyLibraryLoaded.
bool runLibraryStage(const std::vector<std::string>& imports, bool normal,
                     const std::vector<std::string>& libs, KslibBootloader& loader,
                     ReplacementTable& table);

// The library name that an import path requests: without a ".kslib" ending and without any
// directory part.
std::string libraryNameFromImport(const std::string& importPath);

} // namespace Kelvo6
