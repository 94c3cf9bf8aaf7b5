// The resources of a program that names an icon or version texts: a resource script written
// beside the generated C++, compiled by windres and linked besides the manifest.
#pragma once

#include "codegen/window/program_identity.hpp"
#include "driver/build_command.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace Kelvo6 {

// The icon file that the window names, relative to the source's folder. Raises a SourceError
// at the setting when the file cannot be read or is not an icon (.ico) file.
std::filesystem::path checkedIconPath(const IdentitySetting& icon,
                                      const std::filesystem::path& sourceDir);

// The resource script: icon group 1 from `iconPath` when given, and a VERSIONINFO with the
// version numbers and texts given (the product name is the window's title).
std::string programResourceScript(const ProgramIdentity& identity,
                                  const std::optional<std::filesystem::path>& iconPath);

// windres of the toolchain of `gppPath`: "x86_64-w64-mingw32-windres" beside
// "x86_64-w64-mingw32-g++", "windres.exe" beside "g++.exe"; none when it is not there.
std::optional<std::filesystem::path> windresBeside(const std::filesystem::path& gppPath);

// The windres command that compiles `script` into the object `object`.
BuildCommand windresCommand(const std::filesystem::path& windres,
                            const std::filesystem::path& script,
                            const std::filesystem::path& object);

} // namespace Kelvo6
