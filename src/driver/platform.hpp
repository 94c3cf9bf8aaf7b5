#pragma once

#include "driver/build_command.hpp"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo6 {

// The few operating-system services of the native build step. One implementation per
// platform is compiled: platform_win32.cpp on Windows, platform_posix.cpp elsewhere.

// The full path of the running compiler executable, or nothing when it cannot be found out.
std::optional<std::filesystem::path> compilerExecutablePath();

// A MinGW-w64 g++ found outside the compiler's own candidate directories, on the search path:
// the cross compiler of a non-Windows host, "g++.exe" on Windows. Nothing when there is none.
std::optional<std::filesystem::path> findFallbackCompiler();
// The name findFallbackCompiler looks for.
const char* fallbackCompilerName();

// The program `name` in the first folder of PATH that holds it as a file it may run, or nothing.
std::optional<std::filesystem::path> findOnSearchPath(const std::string& name);

struct ChildOutcome {
    bool started = false;
    unsigned long exitCode = 0;
};

// Runs the command (its first word is the program), waits for it without a time limit and
// returns its exit code. The child's own output is neither captured nor forwarded.
ChildOutcome runChildProcess(const BuildCommand& command);

// Runs a program as the user would (its first word is the program's full path): shown, with the
// compiler's own standard input, output and error, so that a console program talks to the
// terminal. Waits for it and returns its exit code.
ChildOutcome runProgram(const std::vector<std::string>& words);

enum class NewFileResult { Written, AlreadyExists, Failed };

// A file created new (never opening one that exists, nor following a link there) and written
// piece by piece. Unless close() succeeds, the file is removed again, also when the object goes.
class NewFile {
public:
    NewFile() = default;
    ~NewFile() { discard(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    NewFileResult create(const std::filesystem::path& path);
    // Appends the piece; false once a write has failed (later pieces are then dropped).
    bool write(std::string_view piece);
    // Closes the file, keeping it when every write and the close succeeded; else removes it.
    bool close();
    // Closes and removes a file that is still open.
    void discard();

private:
    // Takes over the handle that create opened.
    void adopt(const std::filesystem::path& path, std::intptr_t handle);
    // Closes the handle; create, write and this are the platform's part.
    bool closeHandle();

    std::filesystem::path path_;
    std::intptr_t handle_ = -1;
    bool open_ = false;
    bool ok_ = true;
};

// Creates `path` as a new file, as NewFile does, and writes the pieces to it one after
// another. A file left half-written by a failure is removed again.
NewFileResult writeNewFile(const std::filesystem::path& path,
                           std::initializer_list<std::string_view> pieces);

// Renames the file `from` to `to` in one step, replacing whatever file or link `to` names
// (the link itself, never its target). Both are in the same folder. False when it fails.
bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames the file `from` to `to` only when nothing has that name yet. False when it fails.
bool renameToFreeName(const std::filesystem::path& from, const std::filesystem::path& to);

// An exclusive lock on a folder, held until the object goes: builds of one program take turns
// on their generated files. The folder itself is locked, so no lock file is left behind.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Taken, Busy, Failed };
    // Takes the lock; with `wait` false it returns Busy at once while another holds it.
    Result take(const std::filesystem::path& folder, bool wait);
    void release();

private:
    std::intptr_t handle_ = -1;
};

} // namespace Kelvo6
