#pragma once

#include "driver/build_command.hpp"

#include <filesystem>
#include <optional>
#include <initializer_list>
#include <string_view>

namespace Kelvo6 {

// The few operating-system services of the native build step. One implementation per
// platform is compiled: platform_win32.cpp on Windows, platform_posix.cpp elsewhere.

// The full path of the running compiler executable, or nothing when it cannot be found out.
std::optional<std::filesystem::path> compilerExecutablePath();

// A MinGW-w64 g++ found outside the compiler's own candidate directories (the cross compiler
// on the search path of a non-Windows host), or nothing.
std::optional<std::filesystem::path> findFallbackCompiler();

struct ChildOutcome {
    bool started = false;
    unsigned long exitCode = 0;
};

// Runs the command (its first word is the program), waits for it without a time limit and
// returns its exit code. The child's own output is neither captured nor forwarded.
ChildOutcome runChildProcess(const BuildCommand& command);

enum class NewFileResult { Written, AlreadyExists, Failed };

// Creates `path` as a new file (never opening one that exists, nor following a link there)
// and writes the pieces to it one after another. A file left half-written by a failure is
// removed again.
NewFileResult writeNewFile(const std::filesystem::path& path,
                           std::initializer_list<std::string_view> pieces);

// Renames the file `from` to `to` in one step, replacing whatever file or link `to` names
// (the link itself, never its target). Both are in the same folder. False when it fails.
bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace Kelvo6
