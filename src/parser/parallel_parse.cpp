#include "parser/parallel_parse.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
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

// The runs of bodies that the threads read, made while the skeleton goes on: as the skeleton
// records bodies, those before the last are final, and the runs they complete (of about
// tokensPerJob tokens) are handed out. Threads take the runs in order; each waits until its
// run is complete, or until the skeleton has ended without it.
//
// Tells `finished` how far the runs are done, in run order: the tokens before the first run
// not yet done are read no more (the skeleton is past all of them). A run starts only within
// `window` runs of the first one not done, so that a slow run cannot keep the tokens of all
// the runs after it from going while their trees are built.
class BodyRuns final : public Parser::RecordedBodies {
public:
    BodyRuns(const std::vector<Parser::DeferredBody>& bodies, std::size_t most,
             std::size_t tokensPerJob, FinishedTokens* finished, std::size_t window)
        : bodies(bodies), tokensPerJob(tokensPerJob), firstBody(new std::size_t[most + 2]),
          jobStarts(new std::size_t[most + 1]), done(new std::atomic<bool>[most + 1]),
          finished(finished), window(window) {
        for (std::size_t i = 0; i <= most; ++i)
            done[i].store(false, std::memory_order_relaxed);
    }

    // On the skeleton's thread.
    void recorded(std::size_t count) override { takeFinal(count - 1); }

    // On the skeleton's thread, once it has ended: the last run is complete too.
    void skeletonEnded() {
        takeFinal(bodies.size());
        const std::size_t complete = started;
        firstBody[started] = bodies.size();
        {
            std::lock_guard<JobLock> hold(turnLock);
            published.store(complete, std::memory_order_release);
            allPublished = true;
        }
        turn.notify_all();
    }

    // The run a thread reads next, and whether there is one: false once the runs have ended
    // or failed.
    bool nextRun(std::size_t& run) {
        run = nextToTake.fetch_add(1, std::memory_order_relaxed);
        std::unique_lock<JobLock> hold(turnLock);
        auto ready = [&] {
            if (failed) return true;
            const std::size_t ready = published.load(std::memory_order_relaxed);
            if (run >= ready) return allPublished;
            return !finished || run < firstNotDone + window;
        };
        turn.wait(hold, ready);
        return !failed && run < published.load(std::memory_order_relaxed);
    }

    std::size_t firstBodyOf(std::size_t run) const { return firstBody[run]; }

    void failedRun() {
        {
            std::lock_guard<JobLock> hold(turnLock);
            failed = true;
        }
        turn.notify_all();
    }

    bool anyFailed() {
        std::lock_guard<JobLock> hold(turnLock);
        return failed;
    }

    void runDone(std::size_t run) {
        if (!finished) return;
        done[run].store(true);
        // Whoever holds the lock reports for all; a run done meanwhile is seen after unlocking.
        for (;;) {
            std::size_t waiting;
            {
                std::unique_lock<JobLock> hold(reportLock, std::try_to_lock);
                if (!hold.owns_lock()) return;
                const std::size_t complete = published.load(std::memory_order_acquire);
                const std::size_t before = next;
                while (next < complete && done[next].load())
                    ++next;
                if (next != before) {
                    {
                        std::lock_guard<JobLock> holdTurn(turnLock);
                        firstNotDone = next;
                    }
                    turn.notify_all();
                }
                // The last run's tokens are for the caller; a run not handed out yet is
                // reported by the thread that reads it.
                if (next == complete) return;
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

    // Once the runs have ended.
    bool toldAnything() const { return told; }

private:
    // Enters the bodies before `final` (those that will not change any more) into runs, and
    // hands out the runs they complete.
    void takeFinal(std::size_t final) {
        const std::size_t before = started;
        for (; taken < final; ++taken) {
            const Parser::DeferredBody& body = bodies[taken];
            if (started > 0 && body.close - jobStarts[started - 1] < tokensPerJob) continue;
            firstBody[started] = taken;
            jobStarts[started] = body.open;
            ++started;
        }
        // Every run begun but the last is complete.
        if (started > before && started > 1) {
            {
                std::lock_guard<JobLock> hold(turnLock);
                published.store(started - 1, std::memory_order_release);
            }
            turn.notify_all();
        }
    }

    const std::vector<Parser::DeferredBody>& bodies;
    const std::size_t tokensPerJob;
    // Written by the skeleton's thread only; read by the threads up to `published`.
    std::unique_ptr<std::size_t[]> firstBody;
    std::unique_ptr<std::size_t[]> jobStarts;
    std::size_t taken = 0;   // bodies entered into runs
    std::size_t started = 0; // runs begun
    std::atomic<std::size_t> nextToTake{0};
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
    // Changed under turnLock.
    std::atomic<std::size_t> published{0};
    bool allPublished = false;
    std::size_t firstNotDone = 0;
    bool failed = false;
};

} // namespace

std::unique_ptr<AST> parseInParallel(const TokenList& tokens, const ParallelParseOptions& options,
                                     FinishedTokens* finished, bool& toldFinished) {
    toldFinished = false;
    if (tokens.size() > BraceMatches::MAX_TOKENS) return nullptr;
    const ThreadHeapRoom heapRoom;
    auto braces = std::make_unique<BraceMatches>(tokens, options.threads);
    // Room for a body per "{": recorded bodies never move while the threads read them, and
    // there are never more than fit.
    std::vector<Parser::DeferredBody> bodies;
    bodies.reserve(braces->openCount());
    Parser skeleton(tokens);
    skeleton.beQuiet();
    const unsigned threads = std::max(1u, options.threads);
    BodyRuns runs(bodies, bodies.capacity(), options.tokensPerJob, finished, 2 * threads);
    skeleton.deferBodies(*braces, bodies, options.tokensPerJob, &runs);
    std::unique_ptr<AST> ast;

    // The bodies are read on the threads while the skeleton, on one of them, steps over them.
    auto readRuns = [&] {
        NodePool::takeBlocksAhead(false);
        std::size_t run;
        while (runs.nextRun(run)) {
            try {
                Parser parser(tokens);
                parser.beQuiet();
                for (std::size_t i = runs.firstBodyOf(run); i < runs.firstBodyOf(run + 1); ++i)
                    if (!parser.parseDeferred(bodies[i])) throw BodyEndsElsewhere();
            } catch (...) {
                runs.failedRun();
                return;
            }
            runs.runDone(run);
        }
    };
    ParallelJobs::run(threads, threads, [&](std::size_t job) {
        if (job == 0) {
            try {
                ast = skeleton.parse();
            } catch (...) {
                runs.failedRun();
            }
            braces.reset();
            runs.skeletonEnded();
        }
        readRuns();
    });
    NodePool::takeBlocksAhead(true);
    toldFinished = runs.toldAnything();
    if (runs.anyFailed()) return nullptr;
    return ast;
}

} // namespace Kelvo6
