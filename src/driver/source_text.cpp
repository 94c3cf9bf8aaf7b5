#include "driver/source_text.hpp"

#include "ast/large_blocks.hpp"
#include "driver/source_stage.hpp"
#include "lexer/parallel_jobs.hpp"
#include "lexer/thread_heap_room.hpp"

#include <algorithm>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Kelvo6 {

namespace {

// Below this a file is read into a string: a large block is only worth it for large texts.
constexpr std::size_t BLOCK_STEP = 2 * 1024 * 1024;

#ifndef _WIN32
// From this size the file is read in pieces on several threads: the pages of a new block are
// cleared by the system as the read first writes to them, which one thread does at a fraction
// of the speed of the copy.
constexpr std::size_t PARALLEL_READ_FROM = 8 * 1024 * 1024;
constexpr std::size_t BYTES_PER_PIECE = 4 * 1024 * 1024;

// Reads the first `size` bytes of the file into `into`; false when a piece came out short or
// failed (the file changed meanwhile, or could not be read), in which case the caller reads it
// again from the start.
bool readInPieces(int fd, char* into, std::size_t size) {
    const unsigned threads = ParallelJobs::threadCount();
    if (threads < 2) return false;
    const std::size_t pieces = (size + BYTES_PER_PIECE - 1) / BYTES_PER_PIECE;
    std::vector<char> failed(pieces, 0);
    // The later stages' threads take over the malloc heaps of these.
    const ThreadHeapRoom heapRoom;
    ParallelJobs::run(pieces, threads, [&](std::size_t j) {
        std::size_t at = size * j / pieces;
        const std::size_t end = size * (j + 1) / pieces;
        while (at < end) {
            const ssize_t got = ::pread(fd, into + at, end - at, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                failed[j] = 1;
                return;
            }
            at += static_cast<std::size_t>(got);
        }
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
    // The loop of the caller goes on from here, where it finds the end or more bytes.
    return ::lseek(fd, static_cast<off_t>(size), SEEK_SET) == static_cast<off_t>(size);
}
#endif

} // namespace

bool SourceText::read(const std::string& path) {
    release();
#ifndef _WIN32
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const std::size_t expected = static_cast<std::size_t>(info.st_size);
    if (expected + 1 >= BLOCK_STEP) {
        // Room for the size found and the NUL; a file that grows meanwhile is read as a string.
        blockSize = (expected + 1 + BLOCK_STEP - 1) / BLOCK_STEP * BLOCK_STEP;
        try {
            block = static_cast<char*>(LargeBlocks::allocate(blockSize));
        } catch (...) {
            ::close(fd);
            blockSize = 0;
            throw;
        }
        const std::size_t room = blockSize - 1;
        std::size_t filled = 0;
        bool ok = true;
        if (expected >= PARALLEL_READ_FROM && readInPieces(fd, block, expected)) filled = expected;
        for (;;) {
            char probe;
            const bool full = filled == room;
            const ssize_t got = ::read(fd, full ? &probe : block + filled, full ? 1 : room - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got == 0) break;
            if (got < 0 || full) {
                ok = false;
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        ::close(fd);
        if (ok) {
            block[filled] = '\0';
            data = block;
            size = filled;
            return true;
        }
        // A read error, or more bytes than the file had: the string reading below decides.
        release();
    } else {
        ::close(fd);
    }
#endif
    if (!readSourceText(path, small)) return false;
    data = small.c_str();
    size = small.size();
    return true;
}

void SourceText::release() noexcept {
    if (block) LargeBlocks::release(block, blockSize);
    block = nullptr;
    blockSize = 0;
    std::string().swap(small);
    data = "";
    size = 0;
}

} // namespace Kelvo6
