#pragma once

#include <set>
#include <string>

namespace Kelvo6 {

// The native build writes "<source without extension>.exe" beside the source. These checks
// stop the run, before anything is written, when that executable would be one of the run's
// own inputs (a source named "prog.exe", a link to it, a library file found as "app.exe").
// Each returns false after printing the "Error: " line.
bool executableSparesSource(const std::string& sourcePath);
bool executableSparesLibraries(const std::string& sourcePath,
                               const std::set<std::string>& libraryFiles);

} // namespace Kelvo6
