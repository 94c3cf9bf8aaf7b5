#include "lexer/parallel_jobs.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

// MinGW's win32 thread model has no std::thread: there every stage runs on one thread.
#if !defined(_WIN32) || defined(_GLIBCXX_HAS_GTHREADS)
#define KELVO_HAS_THREADS 1
#include <thread>
#endif

namespace Kelvo6 {
namespace ParallelJobs {

unsigned threadCount() {
#ifdef KELVO_HAS_THREADS
    const unsigned processors = std::thread::hardware_concurrency();
    return std::max(1u, std::min(processors, MAX_THREADS));
#else
    return 1;
#endif
}

namespace {

struct Shared {
    std::atomic<std::size_t> next{0};
    // Once a job has failed, the jobs after it need not start.
    std::atomic<std::size_t> firstFailed{SIZE_MAX};
#ifdef KELVO_HAS_THREADS
    std::mutex lock;
#endif
    std::exception_ptr failure;
    std::size_t failureIndex = SIZE_MAX;
};

void work(Shared& shared, std::size_t count, const std::function<void(std::size_t)>& job) {
    for (;;) {
        const std::size_t i = shared.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count || i > shared.firstFailed.load(std::memory_order_relaxed)) return;
        try {
            job(i);
        } catch (...) {
#ifdef KELVO_HAS_THREADS
            std::lock_guard<std::mutex> hold(shared.lock);
#endif
            if (i < shared.failureIndex) {
                shared.failureIndex = i;
                shared.failure = std::current_exception();
                shared.firstFailed.store(i, std::memory_order_relaxed);
            }
        }
    }
}

} // namespace

void run(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    Shared shared;
    const std::size_t helpers = std::min<std::size_t>(threads > 0 ? threads - 1 : 0, count - 1);
#ifdef KELVO_HAS_THREADS
    std::vector<std::thread> started;
    started.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            started.emplace_back(work, std::ref(shared), count, std::cref(job));
        } catch (const std::system_error&) {
            break; // fewer threads than asked for: the ones there do all the jobs
        }
    }
    work(shared, count, job);
    for (std::thread& thread : started)
        thread.join();
#else
    (void)helpers;
    work(shared, count, job);
#endif
    if (shared.failure) std::rethrow_exception(shared.failure);
}

} // namespace ParallelJobs
} // namespace Kelvo6
