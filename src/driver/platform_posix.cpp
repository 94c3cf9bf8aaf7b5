// POSIX implementation of the platform layer (the Windows one is platform_win32.cpp).
#ifndef _WIN32

#include "driver/platform.hpp"

#include "driver/search_path.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; spawnAndWait passes it on so that the child gets
// the same environment.
extern char** environ;

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

// The Debian name of the MinGW-w64 C++ cross compiler.
const char CROSS_COMPILER_NAME[] = "x86_64-w64-mingw32-g++";

// The regular-file test is needed because folders usually carry the execute permission too. stat
// follows links, so a link to a program qualifies.
bool isExecutableFile(const fs::path& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<fs::path> compilerExecutablePath() {
    std::error_code ec;
    // The link exists where a Linux-style /proc is mounted; elsewhere the read fails and the
    // caller falls back to the working folder.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return std::nullopt;
    return self;
}

std::optional<fs::path> findOnSearchPath(const std::string& name) {
    const char* searchPath = std::getenv("PATH");
    if (searchPath == nullptr) return std::nullopt;
    return findInFolders(searchPathFolders(searchPath, ':'), name, isExecutableFile);
}

std::optional<fs::path> findFallbackCompiler() {
    return findOnSearchPath(CROSS_COMPILER_NAME);
}

const char* fallbackCompilerName() {
    return CROSS_COMPILER_NAME;
}

namespace {

// The child inherits standard input, output and error.
ChildOutcome spawnAndWait(std::vector<std::string> arguments) {
    ChildOutcome outcome;
    if (arguments.empty()) return outcome;
    // argv holds pointers into the strings of arguments, which is this function's own copy; it
    // must stay unchanged until posix_spawn has returned.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // The null pointer marks the end of the list for posix_spawn.
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn, unlike posix_spawnp, does not search PATH, so the first word must be a usable
    // path.
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return outcome;
    outcome.started = true;

    int status = 0;
    pid_t waited = 0;
    // A signal handled by this process can interrupt the wait; without the repeat the child would
    // be reported before it has ended.
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited == -1 && errno == EINTR);
    // An unreadable result counts as failure with code 1. A child that exits with 3 gives 3, and
    // one killed by signal 11 gives 128 + 11 = 139.
    if (waited == -1)
        outcome.exitCode = 1;
    else if (WIFEXITED(status))
        outcome.exitCode = static_cast<unsigned long>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        outcome.exitCode = 128 + static_cast<unsigned long>(WTERMSIG(status)); // shell convention
    else
        outcome.exitCode = 1;
    return outcome;
}

} // namespace

// So that a user sees why g++ failed, it writes to the compiler's own output.
ChildOutcome runChildProcess(const BuildCommand& command) {
    return spawnAndWait(commandArguments(command));
}

ChildOutcome runProgram(const std::vector<std::string>& words) {
    return spawnAndWait(words);
}

NewFileResult NewFile::create(const fs::path& path) {
    // Lets one object serve for several files in turn: one that is still open is dropped before
    // the new one is taken over.
    discard();
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both
    // create the name. The mode 0666 is narrowed by the umask, and O_CLOEXEC keeps the descriptor
    // out of spawned programs.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? NewFileResult::AlreadyExists : NewFileResult::Failed;
    adopt(path, fd);
    return NewFileResult::Written;
}

bool NewFile::write(std::string_view piece) {
    const char* data = piece.data();
    std::size_t left = piece.size();
    // The system may accept part of the data: if 4 of 10 bytes are written, the next round sends
    // the remaining 6. An interrupted call is repeated without counting as a failure.
    while (open_ && ok_ && left > 0) {
        const ssize_t written = ::write(static_cast<int>(handle_), data, left);
        if (written < 0 && errno == EINTR) continue;
        // Zero bytes written also counts as a failure, as the loop could otherwise spin without
        // progress.
        ok_ = written > 0;
        if (ok_) {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    return open_ && ok_;
}

bool NewFile::closeHandle() {
    // Cleared before the result of close is known, so a failed close is not tried again on a
    // descriptor that may be gone.
    open_ = false;
    return ::close(static_cast<int>(handle_)) == 0;
}

bool renameOver(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool renameToFreeName(const fs::path& from, const fs::path& to) {
    // A hard link fails when `to` exists, so nothing is ever replaced.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    // Until this call the file has both names. If the old one cannot be removed, the new one is
    // taken away again, so a failure leaves the starting state.
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
}

FolderLock::Result FolderLock::take(const fs::path& folder, bool wait) {
    release();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::Failed;
    int status;
    // With wait the call blocks until the holder lets go; LOCK_NB makes it return at once.
    // Interruption by a signal is retried in both cases.
    while ((status = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (status != 0) {
        // errno is read before close, which may overwrite it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::Busy : Result::Failed;
    }
    handle_ = fd;
    return Result::Taken;
}

void FolderLock::release() {
    // Makes a second release harmless, such as the destructor running after an explicit call.
    if (handle_ < 0) return;
    ::close(static_cast<int>(handle_)); // closing the folder ends the lock
    handle_ = -1;
}

} // namespace Kelvo6

#endif // !_WIN32
