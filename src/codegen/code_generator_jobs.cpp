// The items of a large loop (script functions, class helpers, handlers) written on several
// threads. Each job writes a run of consecutive items into a text of its own, with a generator
// whose state is the one the loop would have at the job's first item; the texts are appended
// in job order as soon as the ones before them are, so the output is never held twice (an
// output with a sink hands them on as they are, to be written to its file meanwhile).
//
// What an item's text depends on beyond the tables (which the jobs only read):
// - nameTypes: an item either empties it first, or the loop gives a TypeCarrier from which
//   the entries at each job's start are found before the jobs run;
// - the numbers of defer and when statements, which count up through the whole program: a
//   job starts from the numbers at the loop's start, and one whose items use numbers while
//   jobs before it did too is written again with the right ones when its turn comes (such
//   statements are rare);
// - an error: the first item of the loop that fails must be the one reported, so from the
//   first failed job on, the loop is written again on this thread, which raises that error.
#include "codegen/code_generator.hpp"
#include "lexer/job_lock.hpp"
#include "lexer/parallel_jobs.hpp"

#include <algorithm>
#include <atomic>
#include <vector>

namespace Kelvo6 {

CodeGenerator::CodeGenerator(const CodeGenerator& parent, TextBuffer& mainOut,
                             TextBuffer& headerOut, int& indent)
    : CodeGeneratorCore(mainOut, headerOut, indent), table(parent.table) {
    adoptTranslationState(parent);
    nameTypes = &componentTypes;
    debugMode = parent.debugMode;
    window = parent.window;
    inGenerate = parent.inGenerate;
    shared_ = parent.shared_ ? parent.shared_ : &parent;
}

namespace {

// Jobs per thread: enough that a job of long items does not keep the others waiting for long,
// and that the texts waiting for the ones before them to be appended stay small.
constexpr std::size_t JOBS_PER_THREAD = 32;

struct JobText {
    TextBuffer text;
    int defers = 0; // numbers the job's items took
    int whens = 0;
    int deferStart = 0; // the numbers it started from
    int whenStart = 0;
    bool done = false;
    bool failed = false;
};

} // namespace

unsigned CodeGenerator::jobThreads() const {
    return parallelThreads ? parallelThreads : ParallelJobs::generationThreadCount();
}

bool CodeGenerator::writesInJobs(std::size_t count) const {
    const unsigned threads = jobThreads();
    return threads > 1 && count > 1 && count >= parallelThreshold;
}

void CodeGenerator::forRanges(std::size_t count,
                              const std::function<void(std::size_t, std::size_t)>& job) const {
    if (!writesInJobs(count)) return job(0, count);
    const unsigned threads = jobThreads();
    const std::size_t pieces = std::min<std::size_t>(count, std::size_t{threads} * 4);
    ParallelJobs::run(pieces, threads, [&job, pieces, count](std::size_t j) {
        job(count * j / pieces, count * (j + 1) / pieces);
    });
}

void CodeGenerator::writeItems(std::size_t count, const ItemWriter& write,
                               const TypeCarrier& carry) {
    const unsigned threads = jobThreads();
    auto writeFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < count; ++i)
            write(*this, i);
    };
    if (!writesInJobs(count)) return writeFrom(0);

    const std::size_t jobs = std::min<std::size_t>(count, threads * JOBS_PER_THREAD);
    std::vector<std::size_t> starts(jobs + 1);
    for (std::size_t j = 0; j <= jobs; ++j)
        starts[j] = count * j / jobs;
    // The entries of nameTypes at each job's first item: the jobs whose items enter names are
    // found on all threads, and only their items are walked again, in order.
    std::vector<NameTypes> startTypes;
    std::vector<std::size_t> startOf(jobs, 0); // position in startTypes, by job
    if (carry) {
        std::vector<char> enters(jobs, 0);
        ParallelJobs::run(jobs, threads, [&](std::size_t j) {
            NameTypes scratch;
            for (std::size_t i = starts[j]; i < starts[j + 1] && !enters[j]; ++i)
                enters[j] = carry(i, scratch);
        });
        startTypes.push_back(componentTypes);
        NameTypes running;
        if (std::find(enters.begin(), enters.end(), 1) != enters.end()) running = componentTypes;
        for (std::size_t j = 0; j < jobs; ++j) {
            startOf[j] = startTypes.size() - 1;
            if (!enters[j]) continue;
            for (std::size_t i = starts[j]; i < starts[j + 1]; ++i)
                carry(i, running);
            if (j + 1 < jobs) startTypes.push_back(running);
        }
    }
    const NameTypes& loopTypes = componentTypes;
    auto typesAtStart = [&](std::size_t j) -> const NameTypes& {
        return carry ? startTypes[startOf[j]] : loopTypes;
    };

    std::vector<JobText> texts(jobs);
    NameTypes lastTypes; // nameTypes after the last item
    JobLock lock;
    JobLock spareLock;
    std::size_t nextToAppend = 0;
    int defersSoFar = deferCounter;
    int whensSoFar = whenCounter;
    std::atomic<bool> stopped{false};
    // The texts of appended jobs, kept for the jobs after them: their pages are in memory
    // already, where a new text would have each of its pages cleared first.
    std::vector<TextBuffer> spare;

    // Writes job j into its text, numbering from the given counters; false when it failed.
    auto runJob = [&](std::size_t j, int deferStart, int whenStart) {
        JobText& job = texts[j];
        {
            const JobLockHold hold(spareLock);
            if (!spare.empty()) {
                job.text.swap(spare.back());
                spare.pop_back();
            }
        }
        job.text.clear();
        job.deferStart = deferStart;
        job.whenStart = whenStart;
        int jobIndent = indent;
        TextBuffer headerText;
        try {
            CodeGenerator worker(*this, job.text, headerText, jobIndent);
            worker.componentTypes = typesAtStart(j);
            worker.deferCounter = deferStart;
            worker.whenCounter = whenStart;
            for (std::size_t i = starts[j]; i < starts[j + 1]; ++i)
                write(worker, i);
            job.defers = worker.deferCounter - deferStart;
            job.whens = worker.whenCounter - whenStart;
            if (j + 1 == jobs) lastTypes = std::move(worker.componentTypes);
            // Items write only mainOut; anything else is left to the loop on one thread.
            return headerText.empty() && jobIndent == indent;
        } catch (...) {
            return false;
        }
    };
    // Appends the finished jobs that are next in order (with the lock held).
    auto appendReady = [&]() {
        while (nextToAppend < jobs && texts[nextToAppend].done) {
            JobText& job = texts[nextToAppend];
            const bool numbered = job.defers || job.whens;
            if (!job.failed && numbered &&
                (job.deferStart != defersSoFar || job.whenStart != whensSoFar))
                job.failed = !runJob(nextToAppend, defersSoFar, whensSoFar);
            if (job.failed) {
                stopped = true;
                return;
            }
            if (mainOut.sink()) {
                // The text goes on to its file as it is: the text before the loop first.
                mainOut.handOver();
                mainOut.sink()->take(job.text);
            } else {
                mainOut << job.text.view();
            }
            {
                const JobLockHold hold(spareLock);
                spare.emplace_back();
                spare.back().swap(job.text);
            }
            defersSoFar += job.defers;
            whensSoFar += job.whens;
            ++nextToAppend;
        }
    };

    const int deferBase = deferCounter;
    const int whenBase = whenCounter;
    ParallelJobs::run(jobs, threads, [&](std::size_t j) {
        if (stopped) return;
        const bool ok = runJob(j, deferBase, whenBase);
        const JobLockHold hold(lock);
        texts[j].failed = !ok;
        texts[j].done = true;
        if (!stopped) appendReady();
    });

    deferCounter = defersSoFar;
    whenCounter = whensSoFar;
    if (nextToAppend == jobs) {
        componentTypes = std::move(lastTypes);
        return;
    }
    // The jobs from the first failed one on are written again here, from the state the loop
    // has at that job's first item, so that the first failing item raises its error.
    if (carry) {
        NameTypes atJob = typesAtStart(nextToAppend);
        componentTypes = std::move(atJob);
    }
    writeFrom(starts[nextToAppend]);
}

} // namespace Kelvo6
