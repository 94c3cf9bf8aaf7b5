#include "lexer/page_warmer.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace Kelvo6 {
namespace PageWarmer {

namespace {

constexpr std::uintptr_t PAGE = 4096;
// Pages are faulted in a piece at a time, so that a move or unmap of the range never waits
// long for the thread.
constexpr std::size_t PIECE = 2 * 1024 * 1024;

struct Range {
    std::uintptr_t begin;
    std::uintptr_t end;
};

struct Queue {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<Range> ranges;
    bool started = false;
    // No thread could be started, or the kernel does not know MADV_POPULATE_WRITE.
    bool off = false;
};

// Never destroyed: the thread may still wait on it while the program exits.
Queue& queue() {
    static Queue* shared = new Queue;
    return *shared;
}

void run(Queue* q) {
    for (;;) {
        Range range;
        {
            std::unique_lock<std::mutex> hold(q->lock);
            q->ready.wait(hold, [q] { return !q->ranges.empty(); });
            range = q->ranges.front();
            q->ranges.pop_front();
        }
        for (std::uintptr_t at = range.begin; at < range.end; at += PIECE) {
            const std::uintptr_t piece = range.end - at < PIECE ? range.end - at : PIECE;
            // MADV_POPULATE_WRITE faults pages in as a write would, without writing: pages
            // already there, or written meanwhile, keep their contents.
            if (madvise(reinterpret_cast<void*>(at), piece, MADV_POPULATE_WRITE) == 0) continue;
            if (errno == EINVAL) {
                std::lock_guard<std::mutex> hold(q->lock);
                q->off = true;
                q->ranges.clear();
            }
            break; // unmapped or moved meanwhile: the rest of the range is gone too
        }
    }
}

} // namespace

void warm(void* begin, std::size_t size) {
    if (size < SMALLEST_RANGE) return;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(begin);
    Range range{(start + PAGE - 1) & ~(PAGE - 1), (start + size) & ~(PAGE - 1)};
    if (range.end <= range.begin) return;
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> hold(q.lock);
        if (q.off) return;
        if (!q.started) {
            q.started = true;
            try {
                std::thread(run, &q).detach();
            } catch (const std::system_error&) {
                q.off = true;
                return;
            }
        }
        q.ranges.push_back(range);
    }
    q.ready.notify_one();
}

} // namespace PageWarmer
} // namespace Kelvo6

#else

namespace Kelvo6 {
namespace PageWarmer {

void warm(void*, std::size_t) {}

} // namespace PageWarmer
} // namespace Kelvo6

#endif
