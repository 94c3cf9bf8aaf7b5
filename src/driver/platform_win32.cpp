// Windows implementation of the platform layer (the POSIX one is platform_posix.cpp).
#ifdef _WIN32

#include "driver/platform.hpp"

#include "driver/search_path.hpp"

#include <string>
#include <vector>
#include <windows.h>

namespace Kelvo6 {

namespace fs = std::filesystem;

std::optional<fs::path> compilerExecutablePath() {
    char buffer[MAX_PATH];
    // A return value equal to the buffer size means the path was cut off, which is why MAX_PATH is
    // treated like a failure below.
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length == 0 || length == MAX_PATH) // failed or truncated
        return std::nullopt;
    return fs::path(std::string(buffer, length));
}

namespace {

// Folders are excluded, so a directory named like the program on the search path is passed over.
bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::optional<fs::path> findOnSearchPath(const std::string& name) {
    // Asked without a buffer, the call returns the needed size including the final null; asked
    // with a big enough one, it returns the length without it. A PATH of 9 characters gives size
    // 10, then length 9.
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA("PATH", value.data(), size);
    // A length of size or more means the variable grew between the two calls and the buffer was
    // not filled; an empty PATH gives length 0.
    if (length == 0 || length >= size) return std::nullopt;
    // Drops the final null, which would otherwise become part of the last folder's name.
    value.resize(length);
    return findInFolders(searchPathFolders(value, ';'), name, isRegularFile);
}

std::optional<fs::path> findFallbackCompiler() {
    return findOnSearchPath(fallbackCompilerName());
}

const char* fallbackCompilerName() {
    return "g++.exe";
}

ChildOutcome runChildProcess(const BuildCommand& command) {
    ChildOutcome outcome;
    const std::string text = commandLineText(command);
    std::vector<char> commandLine(text.begin(), text.end()); // CreateProcessA may write to it
    commandLine.push_back('\0');

    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    // Without this flag Windows ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof(process));

    // With no application name given, Windows takes the program from the first word of the command
    // line, so a path with spaces depends on the quoting in commandLineText. FALSE means that the
    // child inherits no handles.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process))
        return outcome;
    outcome.started = true;

    // GetExitCodeProcess gives the final code only after the process has ended, so the wait must
    // come first.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // Both handles belong to the caller and must be closed; the exit code has already been read by
    // then.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    outcome.exitCode = code;
    return outcome;
}

ChildOutcome runProgram(const std::vector<std::string>& words) {
    ChildOutcome outcome;
    // Guards words.front() below, which needs at least one word; the outcome then says "not
    // started".
    if (words.empty()) return outcome;
    const std::string text = windowsCommandLine(words);
    std::vector<char> commandLine(text.begin(), text.end()); // CreateProcessA may write to it
    commandLine.push_back('\0');

    // The program gets the compiler's own standard handles, wherever they lead.
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    // Makes the three handles below take effect; it goes together with the TRUE for handle
    // inheritance in the CreateProcessA call.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof(process));

    // The program's path is passed separately, so Windows does no search and does not have to
    // split it out of the command line. Creation flags of 0 let a console program share this
    // console.
    if (!CreateProcessA(words.front().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, nullptr, &startup, &process))
        return outcome;
    outcome.started = true;

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    outcome.exitCode = code;
    return outcome;
}

NewFileResult NewFile::create(const fs::path& path) {
    discard();
    // CREATE_NEW fails when the name exists, so test and creation are one step. The share mode 0
    // keeps others from opening the file until it is closed.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS ? NewFileResult::AlreadyExists
                                                   : NewFileResult::Failed;
    // The handle is stored as an integer, which lets the shared header do without windows.h.
    adopt(path, reinterpret_cast<std::intptr_t>(file));
    return NewFileResult::Written;
}

bool NewFile::write(std::string_view piece) {
    const char* data = piece.data();
    std::size_t left = piece.size();
    while (open_ && ok_ && left > 0) {
        // WriteFile takes a 32-bit count, so large pieces go out in steps of at most 0x40000000
        // bytes (1 GiB): 2.5 GiB takes steps of 1, 1 and 0.5 GiB.
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        // Success with zero bytes written is treated as a failure, so the loop cannot run on
        // without progress.
        ok_ = WriteFile(reinterpret_cast<HANDLE>(handle_), data, chunk, &written, nullptr) &&
              written > 0;
        data += written;
        left -= written;
    }
    return open_ && ok_;
}

bool NewFile::closeHandle() {
    // Cleared first, so that the handle counts as closed whatever CloseHandle returns.
    open_ = false;
    return CloseHandle(reinterpret_cast<HANDLE>(handle_)) != 0;
}

bool renameOver(const fs::path& from, const fs::path& to) {
    // Without the replace flag the call would fail on an existing target, which is the behaviour
    // renameToFreeName relies on.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool renameToFreeName(const fs::path& from, const fs::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

FolderLock::Result FolderLock::take(const fs::path& folder, bool wait) {
    // Gives up a lock this object still holds; otherwise its own open handle would cause the
    // sharing violation below.
    release();
    // The folder is opened for reading while others may not read it: a second build's open
    // fails with a sharing violation until this handle closes. Writing and renaming files in
    // the folder stay allowed.
    for (;;) {
        // FILE_FLAG_BACKUP_SEMANTICS is required to open a folder with CreateFileW.
        // FILE_SHARE_READ is left out on purpose, as that is what shuts out the second reader.
        HANDLE h = CreateFileW(folder.c_str(), GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            return Result::Taken;
        }
        // A sharing violation means that another handle is in the way and may go away; other
        // errors, such as a missing folder, would not pass by waiting.
        if (GetLastError() != ERROR_SHARING_VIOLATION) return Result::Failed;
        if (!wait) return Result::Busy;
        // Waiting is done by polling every 50 ms, so waiting builds get the lock in no fixed
        // order.
        Sleep(50);
    }
}

void FolderLock::release() {
    // -1 marks "no lock held", which makes repeated calls and the destructor after a release do
    // nothing.
    if (handle_ == -1) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

} // namespace Kelvo6

#endif // _WIN32
