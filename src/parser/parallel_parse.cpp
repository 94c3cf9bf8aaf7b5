#include "parser/parallel_parse.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "ast/node_pool.hpp"
#include "lexer/job_lock.hpp"
#include "lexer/thread_heap_room.hpp"
#include "parser/brace_matches.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {

namespace {

// A body that did not end just after its "}".
struct BodyEndsElsewhere {};

// Tells `finished` how far the jobs are done, in job order: the tokens before the first job not
// yet done are read no more (the skeleton is through with all of them). A job starts only
// within `window` jobs of the first one not done, so that a slow job cannot keep the tokens of
// all the jobs after it from going while their trees are built.
class FinishedInOrder {
public:
    FinishedInOrder(const std::vector<std::size_t>& jobStarts, FinishedTokens* finished,
                    std::size_t window)
        : jobStarts(jobStarts), done(new std::atomic<bool>[jobStarts.size()]), finished(finished),
          window(window) {
        for (std::size_t i = 0; i < jobStarts.size(); ++i)
            done[i].store(false, std::memory_order_relaxed);
    }

    // False when a job has failed: then the parse is given up.
    bool waitForTurn(std::size_t job) {
        if (!finished) return true;
        std::unique_lock<JobLock> hold(turnLock);
        turn.wait(hold, [&] { return failed || job < firstNotDone + window; });
        return !failed;
    }

    void jobFailed() {
        {
            std::lock_guard<JobLock> hold(turnLock);
            failed = true;
        }
        turn.notify_all();
    }

    void jobDone(std::size_t job) {
        if (!finished) return;
        done[job].store(true);
        // Whoever holds the lock reports for all; a job done meanwhile is seen after unlocking.
        for (;;) {
            std::size_t waiting;
            {
                std::unique_lock<JobLock> hold(reportLock, std::try_to_lock);
                if (!hold.owns_lock()) return;
                const std::size_t before = next;
                while (next < jobStarts.size() && done[next].load())
                    ++next;
                if (next != before) {
                    {
                        std::lock_guard<JobLock> holdTurn(turnLock);
                        firstNotDone = next;
                    }
                    turn.notify_all();
                }
                if (next == jobStarts.size()) return; // the rest is for the caller
                waiting = next;
                const std::size_t end = jobStarts[next];
                if (end >= nextReport) {
                    nextReport = finished->finishedBefore(end);
                    told = true;
                }
            }
            if (!done[waiting].load()) return;
        }
    }

    // Once the jobs have ended.
    bool toldAnything() const { return told; }

private:
    const std::vector<std::size_t>& jobStarts;
    std::unique_ptr<std::atomic<bool>[]> done;
    FinishedTokens* finished;
    const std::size_t window;
    JobLock reportLock;
    // Under reportLock.
    std::size_t next = 0;
    std::size_t nextReport = 0;
    bool told = false;
    JobLock turnLock;
    JobCondition turn;
    // Under turnLock.
    std::size_t firstNotDone = 0;
    bool failed = false;
};

} // namespace

std::unique_ptr<AST> parseInParallel(const TokenList& tokens, const ParallelParseOptions& options,
                                     FinishedTokens* finished, bool& toldFinished) {
    toldFinished = false;
    if (tokens.size() > BraceMatches::MAX_TOKENS) return nullptr;
    std::vector<Parser::DeferredBody> bodies;
    std::unique_ptr<AST> ast;
    Parser skeleton(tokens);
    const ThreadHeapRoom heapRoom;
    {
        const BraceMatches braces(tokens, options.threads);
        skeleton.beQuiet();
        skeleton.deferBodies(braces, bodies, options.tokensPerJob);
        try {
            ast = skeleton.parse();
        } catch (...) {
            return nullptr;
        }
    }

    // Runs of bodies of about tokensPerJob tokens: jobStarts holds the first body of each run.
    std::vector<std::size_t> firstBody;
    std::vector<std::size_t> jobStarts;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!firstBody.empty() && bodies[i].close - jobStarts.back() < options.tokensPerJob)
            continue;
        firstBody.push_back(i);
        jobStarts.push_back(bodies[i].open);
    }
    firstBody.push_back(bodies.size());

    FinishedInOrder progress(jobStarts, finished, 2 * std::max(1u, options.threads));
    try {
        ParallelJobs::run(jobStarts.size(), options.threads, [&](std::size_t job) {
            if (!progress.waitForTurn(job)) return;
            NodePool::takeBlocksAhead(false);
            try {
                Parser parser(tokens);
                parser.beQuiet();
                for (std::size_t i = firstBody[job]; i < firstBody[job + 1]; ++i)
                    if (!parser.parseDeferred(bodies[i])) throw BodyEndsElsewhere();
            } catch (...) {
                progress.jobFailed();
                throw;
            }
            progress.jobDone(job);
        });
    } catch (...) {
        NodePool::takeBlocksAhead(true);
        toldFinished = progress.toldAnything();
        return nullptr;
    }
    NodePool::takeBlocksAhead(true);
    toldFinished = progress.toldAnything();
    return ast;
}

} // namespace Kelvo6
