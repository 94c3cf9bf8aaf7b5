// The locks of the jobs that ParallelJobs runs. Where the standard library has no threads
// (MinGW's win32 thread model has neither std::thread, std::mutex nor std::condition_variable),
// the jobs run on the calling thread one after another, and these do nothing.
#pragma once

#if !defined(_WIN32) || defined(_GLIBCXX_HAS_GTHREADS)
#define KELVO_HAS_THREADS 1
#include <condition_variable>
#include <mutex>
#endif

namespace Kelvo6 {

#ifdef KELVO_HAS_THREADS
using JobLock = std::mutex;
using JobCondition = std::condition_variable;
#else
struct JobLock {
    void lock() {}
    void unlock() {}
    bool try_lock() { return true; }
};
// A job waits only for jobs before it, which have all run.
struct JobCondition {
    template <class Hold, class Ready> void wait(Hold&, Ready) {}
    void notify_all() {}
};
#endif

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
