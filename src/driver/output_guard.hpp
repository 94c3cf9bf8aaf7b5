#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace Kelvo6 {

// Where the native build writes the executable: the file that "-o" names (relative to the
// working folder, ".exe" added when it has no extension, as g++ does for a Windows target),
// else "<source without extension>.exe" beside the source. Absolute and in normal form; nothing
// when no absolute path can be formed (reported when the output paths are).
std::optional<std::filesystem::path>
chooseExecutablePath(const std::string& sourcePath, const std::optional<std::string>& outputPath);

// These checks stop the run, before anything is written, when the executable would replace
// one of the run's own inputs (a source named "prog.exe", a link to it, a library file found
// as "app.exe", a generated file) or a file that is not a program: only an executable, or an
// empty file, is replaced. Each returns false after printing the "Error: " line.
bool executableSparesSource(const std::filesystem::path& exe, const std::string& sourcePath);
bool executableSparesLibraries(const std::filesystem::path& exe,
                               const std::set<std::string>& libraryFiles);
bool executableSparesGeneratedFile(const std::filesystem::path& exe,
                                   const std::filesystem::path& generated);
bool executableReplacesOnlyAProgram(const std::filesystem::path& exe);

// The same path, or two names of one file (a link, a hard link, another spelling of the name
// on a file system that ignores case).
bool sameFile(const std::filesystem::path& exe, const std::filesystem::path& input);

} // namespace Kelvo6
