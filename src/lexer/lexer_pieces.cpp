// The scan of a large source in pieces on several threads. Each piece starts at a line start
// and is scanned into a buffer of its thread, its lines counted from 1. Once every piece before
// it has been scanned, its place in the one list and the line it starts on are known, and its
// tokens are copied there with their lines moved on; the buffer then takes the thread's next
// piece. So the tokens are held twice only for the pieces in flight, and texts stay where the
// pieces put them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "lexer/job_lock.hpp"
#include "lexer/lexer.hpp"
#include "lexer/thread_heap_room.hpp"

namespace Kelvo6 {

namespace {

// A source is cut into a few pieces per thread, so that a thread slowed down by other work
// holds up little, but not into pieces so small that handing them out costs more than scanning.
constexpr std::size_t PIECES_PER_THREAD = 4;
constexpr std::size_t SMALLEST_PIECE = 256 * 1024;
// A piece buffer reserves room for at least this many tokens, more than 32 MiB: glibc's malloc
// raises its mapping threshold to the size of a mapped block freed below that, and later blocks
// of the compiler under it would then come from the heap, where their memory stays once freed.
// Room that no token reaches is never touched, so this costs address space only.
constexpr std::size_t BUFFER_TOKENS_AT_LEAST = (33u << 20) / sizeof(Token);

// The first byte of each piece: the start of the source, then the first line start at or after
// each even share of it. Fewer pieces than asked for where lines are long or few.
std::vector<const char*> pieceStarts(std::string_view source, std::size_t pieces) {
    std::vector<const char*> starts{source.data()};
    const char* const end = source.data() + source.size();
    for (std::size_t k = 1; k < pieces; ++k) {
        const std::uint64_t share = static_cast<std::uint64_t>(source.size()) * k / pieces;
        const char* const from = std::max(source.data() + share, starts.back());
        const void* lineEnd = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
        if (!lineEnd) break;
        const char* const start = static_cast<const char*>(lineEnd) + 1;
        if (start >= end) break;
        starts.push_back(start);
    }
    return starts;
}

// Copies `count` tokens, each `lineShift` lines further down.
void copyShifted(Token* to, const Token* from, std::size_t count, int lineShift) {
    if (lineShift == 0) {
        std::memcpy(static_cast<void*>(to), from, count * sizeof(Token));
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = from[i];
        to[i].line += lineShift;
    }
}

// The places of the pieces in the list, known for a piece once every piece before it has told
// how many tokens and line ends it has.
class PiecePlaces {
public:
    explicit PiecePlaces(std::size_t pieces)
        : counts(pieces), told(pieces, false), firstToken(pieces + 1), lineShift(pieces + 1) {}

    // Records what piece `i` holds (or that it failed) and waits for its place. False once any
    // piece has failed.
    bool waitForPlace(std::size_t i, std::size_t tokens, int lineEnds, bool good,
                      std::size_t& first, int& shift) {
        std::unique_lock<JobLock> hold(lock);
        if (!good) failed = true;
        counts[i] = Count{tokens, lineEnds};
        told[i] = true;
        bool moved = !good;
        for (; known < counts.size() && told[known]; ++known) {
            firstToken[known + 1] = firstToken[known] + counts[known].tokens;
            lineShift[known + 1] = lineShift[known] + counts[known].lineEnds;
            moved = true;
        }
        if (moved) turn.notify_all();
        turn.wait(hold, [&] { return failed || known >= i; });
        first = firstToken[i];
        shift = lineShift[i];
        return !failed;
    }

    void fail() {
        const JobLockHold hold(lock);
        failed = true;
        turn.notify_all();
    }

    bool anyFailed() {
        const JobLockHold hold(lock);
        return failed;
    }

    // Once every piece has been placed.
    std::size_t total() const { return firstToken.back(); }

private:
    struct Count {
        std::size_t tokens = 0;
        int lineEnds = 0;
    };
    JobLock lock;
    JobCondition turn;
    // Under the lock.
    std::vector<Count> counts;
    std::vector<bool> told;
    std::size_t known = 0; // the pieces before this one have told
    std::vector<std::size_t> firstToken;
    std::vector<int> lineShift;
    bool failed = false;
};

} // namespace

bool Lexer::scanPiece(const char* from, const char* pieceCut, TokenList& piece,
                      int& lineEnds) const {
    const char* const sourceEnd = source.data() + source.size();
    const char* const pieceEnd = pieceCut ? pieceCut : sourceEnd;
    Lexer scanner(TerminatedText{source});
    scanner.quiet = true;
    scanner.cut = pieceCut ? pieceCut : sourceEnd + 1;
    try {
        const ScanEnd stop =
            scanner.scanInto(piece, from, static_cast<std::size_t>(pieceEnd - from), 1);
        lineEnds = stop.line - 1;
        return !scanner.gaveMessage && stop.at == pieceEnd;
    } catch (...) {
        // An error or a token over the cut: the scan on one thread says what is wrong.
        return false;
    }
}

bool Lexer::tokenizeInPieces(TokenList& into) {
    const unsigned threads = std::max(1u, pieceOptions.threads);
    std::size_t wanted = pieceOptions.pieces;
    if (wanted == 0) {
        if (threads < 2) return false;
        // Two at least, for a threshold lowered below two of the smallest pieces.
        wanted = std::min<std::size_t>(std::size_t{threads} * PIECES_PER_THREAD,
                                       std::max<std::size_t>(2, source.size() / SMALLEST_PIECE));
    }
    const std::vector<const char*> starts = pieceStarts(source, wanted);
    const std::size_t count = starts.size();
    if (count < 2) return false;

    // The room the scan on one thread reserves. The pieces that find no room in it (the last
    // ones of a source of more tokens) are copied once the list has grown after the scan.
    into.reserveTokens(source.size() / BYTES_PER_TOKEN_ESTIMATE + 1);
    PiecePlaces places(count);
    struct Placed {
        TokenList tokens;
        std::size_t first = 0;
        int shift = 0;
    };
    std::vector<Placed> withoutRoom(count); // each written by its piece's job only
    JobLock buffersLock;
    std::vector<TokenList> freeBuffers; // under buffersLock
    // The heaps of these threads are those the parse's threads take over.
    const ThreadHeapRoom heapRoom;
    auto scanAndPlace = [&](std::size_t i) {
        if (places.anyFailed()) return;
        TokenList buffer;
        {
            const JobLockHold hold(buffersLock);
            if (!freeBuffers.empty()) {
                buffer = std::move(freeBuffers.back());
                freeBuffers.pop_back();
            }
        }
        buffer.count = 0;
        const char* const pieceEnd = i + 1 < count ? starts[i + 1] : source.data() + source.size();
        buffer.reserveTokens(std::max(
            BUFFER_TOKENS_AT_LEAST,
            static_cast<std::size_t>(pieceEnd - starts[i]) / BYTES_PER_TOKEN_ESTIMATE + 1));
        int lineEnds = 0;
        const bool good =
            scanPiece(starts[i], i + 1 < count ? starts[i + 1] : nullptr, buffer, lineEnds);
        std::size_t first = 0;
        int shift = 0;
        if (!places.waitForPlace(i, buffer.size(), lineEnds, good, first, shift)) return;
        const bool fits = first <= into.capacity && buffer.size() <= into.capacity - first;
        if (fits) copyShifted(into.tokens.get() + first, buffer.data(), buffer.size(), shift);
        const JobLockHold hold(buffersLock);
        into.takeTextsOf(buffer);
        if (fits)
            freeBuffers.push_back(std::move(buffer));
        else
            withoutRoom[i] = Placed{std::move(buffer), first, shift};
    };
    ParallelJobs::run(count, threads, [&](std::size_t i) {
        // Nothing may leave a job (memory running out): the jobs after it would wait for ever
        // for its place, and the job runner hands out no further jobs.
        try {
            scanAndPlace(i);
        } catch (...) {
            places.fail();
        }
    });
    if (places.anyFailed()) return false;
    std::size_t i = 0;
    while (i < count && withoutRoom[i].tokens.tokens == nullptr)
        ++i;
    if (i < count) {
        into.count = withoutRoom[i].first;
        into.reserveTokens(places.total() - into.count);
        for (; i < count; ++i) {
            const TokenList& piece = withoutRoom[i].tokens;
            copyShifted(into.tokens.get() + withoutRoom[i].first, piece.data(), piece.size(),
                        withoutRoom[i].shift);
        }
    }
    into.count = places.total();
    into.ownedSource = ownedSource;
    return true;
}

} // namespace Kelvo6
