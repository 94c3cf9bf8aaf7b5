/*
 * Spreads numbered jobs over the calling thread and its helpers through one shared counter. Each
 * thread draws the next index until the count is passed or a lower job has failed. A thrown
 * exception is kept in the shared state, and the caller rethrows it after joining the helpers.
 */
#include "lexer/parallel_jobs.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <system_error>
#include <vector>

#include "lexer/job_lock.hpp"

// Without threads (see job_lock.hpp) every stage runs on one thread.
#ifdef KELVO_HAS_THREADS
#include <thread>
#endif

namespace Kelvo6 {
namespace ParallelJobs {

namespace {

unsigned processorsUpTo(unsigned most) {
#ifdef KELVO_HAS_THREADS
    const unsigned processors = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the outer max turns that into
    // 1.
    return std::max(1u, std::min(processors, most));
#else
    (void)most;
    return 1;
#endif
}

struct Shared {
    std::atomic<std::size_t> next{0};
    // Once a job has failed, the jobs after it need not start.
    std::atomic<std::size_t> firstFailed{SIZE_MAX};
    JobLock lock;
    std::exception_ptr failure;
    std::size_t failureIndex = SIZE_MAX;
};

void work(Shared& shared, std::size_t count, const std::function<void(std::size_t)>& job) {
    for (;;) {
        // Relaxed order is enough to give each index out once; the joins in run make the jobs'
        // writes visible to the caller.
        const std::size_t i = shared.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count || i > shared.firstFailed.load(std::memory_order_relaxed)) return;
        try {
            job(i);
        } catch (...) {
            const JobLockHold hold(shared.lock);
            // If job 5 fails first and job 3 later, 3 replaces 5. Every index below a failed one
            // was already drawn, so the lowest failure is always found.
            if (i < shared.failureIndex) {
                shared.failureIndex = i;
                shared.failure = std::current_exception();
                shared.firstFailed.store(i, std::memory_order_relaxed);
            }
        }
    }
}

} // namespace

unsigned threadCount() {
    return processorsUpTo(MAX_THREADS);
}

unsigned generationThreadCount() {
    return processorsUpTo(MAX_GENERATION_THREADS);
}

void run(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    Shared shared;
    // The caller works too: 3 jobs on 8 threads give min(7, 2) = 2 helpers.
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
