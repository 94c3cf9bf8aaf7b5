#pragma once

#include <filesystem>
#include <vector>

namespace Kelvo6 {

// After "g++ not found": where the native build step looked, and what to install where so
// that the next build finds a g++ (a MinGW-w64 build, by project, on Windows; the
// distribution's cross compiler elsewhere).
void printCompilerSearchReport(const std::vector<std::filesystem::path>& candidateDirs,
                               const std::filesystem::path& exeDir);

} // namespace Kelvo6
