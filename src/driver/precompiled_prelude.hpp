// The precompiled prelude of the native build step: the include lines that generated headers
// start with, precompiled by the build into the include folder (cmake/precompiled_prelude.cmake).
// g++ uses a precompiled header only for the first file that the main file or the command line
// includes, and main.cpp first includes import.hpp beside it, so the step names the prelude with
// -include; its headers then come first and the header's own include lines find them done.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo6 {

// The prelude to name for a generated header that starts with `headerIncludes`: the file in
// `includeDir` whose include lines are the most of those lines and no other (so the program
// sees exactly the declarations it would see without it), and whose precompiled form is
// complete (the .gch has the size written beside it). Builds with -g use the "-debug" files.
// Nothing when no such file set is there.
std::optional<std::filesystem::path>
choosePrecompiledPrelude(const std::filesystem::path& includeDir,
                         const std::vector<std::string>& headerIncludes, bool debugMode);

// The file names of the preludes (without folder, without "-debug" and ".h"), each with its
// include lines, most lines first.
struct PreludeVariant {
    std::string stem;
    std::vector<std::string> includeLines;
};
const std::vector<PreludeVariant>& preludeVariants();

} // namespace Kelvo6
