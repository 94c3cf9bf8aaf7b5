// The lock of the jobs that write a large program's pieces on several threads. Where the
// standard library has no threads (MinGW's win32 thread model), the jobs run on one thread
// (see lexer/parallel_jobs.hpp) and the lock does nothing.
#pragma once

#include <cstddef>

#if !defined(_WIN32) || defined(_GLIBCXX_HAS_GTHREADS)
#include <mutex>
#define KELVO_JOB_LOCKS 1
#endif

namespace Kelvo6 {

class JobLock {
public:
    void lock() {
#ifdef KELVO_JOB_LOCKS
        mutex_.lock();
#endif
    }
    void unlock() {
#ifdef KELVO_JOB_LOCKS
        mutex_.unlock();
#endif
    }

private:
#ifdef KELVO_JOB_LOCKS
    std::mutex mutex_;
#endif
};

// Holds a JobLock for its lifetime.
class JobLockHold {
public:
    explicit JobLockHold(JobLock& lock) : lock_(lock) { lock_.lock(); }
    ~JobLockHold() { lock_.unlock(); }
    JobLockHold(const JobLockHold&) = delete;
    JobLockHold& operator=(const JobLockHold&) = delete;

private:
    JobLock& lock_;
};

} // namespace Kelvo6
