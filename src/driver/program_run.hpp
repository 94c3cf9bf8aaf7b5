#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Kelvo6 {

// "--run": starts the executable just built with `arguments`, directly on Windows and under
// Wine elsewhere, and waits for it. Returns the program's exit code, or 1 after an "Error: "
// line when it cannot be started.
int runBuiltProgram(const std::filesystem::path& exePath,
                    const std::vector<std::string>& arguments);

} // namespace Kelvo6
