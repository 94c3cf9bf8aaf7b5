// Runs independent jobs on a few threads, for the stages whose work splits into pieces that do
// not depend on one another (the bodies of a large program). What a job produces must not depend
// on the thread that runs it or on the order in which jobs run: the caller puts the results
// together in job order, so that the output is the same as that of one thread.
#pragma once

#include <cstddef>
#include <functional>

namespace Kelvo6 {
namespace ParallelJobs {

// How many threads a stage may use, the calling thread among them: the processor count, at
// most MAX_THREADS, and 1 where threads are not available.
constexpr unsigned MAX_THREADS = 8;
unsigned threadCount();

// The same for code generation, whose jobs keep little beyond their texts, which go to the
// files as they are done: reading, lexing and parsing grow the tokens and the tree on every
// thread and gain little past MAX_THREADS, while generation keeps gaining up to about 12.
constexpr unsigned MAX_GENERATION_THREADS = 12;
unsigned generationThreadCount();

// Calls job(i) once for every i in [0, count), on up to `threads` threads (the calling thread is
// one of them), and returns when all calls have returned. Jobs are handed out in order, so the
// early ones finish first. If jobs throw, the exception of the lowest-numbered one is rethrown
// here once every job has ended; jobs after a failed one may or may not have run.
void run(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job);

} // namespace ParallelJobs
} // namespace Kelvo6
