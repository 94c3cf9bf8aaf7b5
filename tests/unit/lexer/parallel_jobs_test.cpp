// Jobs run on several threads: each runs exactly once, and of several failures the one of the
// lowest-numbered job is the one the caller sees, whichever thread met it first.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "lexer/parallel_jobs.hpp"

namespace {

using namespace Kelvo6;

TEST(ParallelJobs, RunsEveryJobExactlyOnce) {
    for (const unsigned threads : {0u, 1u, 4u, 8u}) {
        std::vector<std::atomic<int>> runs(1000);
        ParallelJobs::run(runs.size(), threads, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "job " << i << " with " << threads << " threads";
    }
}

TEST(ParallelJobs, RethrowsTheFailureOfTheLowestJob) {
    for (const unsigned threads : {1u, 4u}) {
        try {
            ParallelJobs::run(200, threads, [](std::size_t i) {
                // The later failure is met quickly; the earlier one only after some work.
                if (i == 150) throw std::runtime_error("job 150");
                if (i == 90) {
                    volatile unsigned spin = 0;
                    for (int k = 0; k < 200000; ++k) spin = spin + 1;
                    throw std::runtime_error("job 90");
                }
            });
            FAIL() << "no failure seen with " << threads << " threads";
        } catch (const std::runtime_error& failure) {
            EXPECT_EQ(std::string(failure.what()), "job 90") << threads << " threads";
        }
    }
}

TEST(ParallelJobs, ThreadCountIsWithinItsBounds) {
    const unsigned threads = ParallelJobs::threadCount();
    EXPECT_GE(threads, 1u);
    EXPECT_LE(threads, ParallelJobs::MAX_THREADS);
}

} // namespace
