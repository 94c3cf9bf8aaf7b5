// NameSet::assignDistinct: a long list of names that should all differ, such as the components
// of a large window, entered into one table on several threads.
//
// The table is cut into regions of consecutive slots, and each thread enters the names whose
// first slot lies in one region, in their order, probing only inside it. A name whose probe
// would leave its region is entered afterwards on one thread, as any name would be. Every name
// then sits where a search for it looks, so the table answers as one filled in order would
// (names differ, so where each ends up in a run of taken slots does not change any answer).
// Two equal names start in the same slot and so meet in one region, or both go past its end.
#include "codegen/name_set.hpp"
#include "lexer/parallel_jobs.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

// Fewer names than this are entered one after another.
constexpr std::size_t DISTINCT_IN_JOBS_FROM = 1 << 15;
// Regions per thread: regions fill at different speeds, and small ones keep threads busy.
constexpr std::size_t REGIONS_PER_THREAD = 4;

std::uint64_t slotOf(std::uint32_t hash, std::size_t position) {
    return static_cast<std::uint64_t>(hash) << 32 | static_cast<std::uint32_t>(position + 1);
}

std::size_t positionIn(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot) - 1;
}

} // namespace

bool NameSet::place(std::uint32_t hash, std::size_t position) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) {
            slots_[slot] = slotOf(hash, position);
            return true;
        }
        if (entry >> 32 == hash && names_[positionIn(entry)] == names_[position]) return false;
    }
}

bool NameSet::assignDistinct(std::vector<std::string_view> names, unsigned threads) {
    clear();
    const std::size_t count = names.size();
    if (threads < 2 || count < DISTINCT_IN_JOBS_FROM) {
        reserve(count);
        for (const std::string_view name : names)
            if (!insert(name)) {
                clear();
                return false;
            }
        return true;
    }
    names_ = std::move(names);
    std::size_t slotCount = 1;
    while (slotCount < count * 2)
        slotCount *= 2;
    std::size_t regions = 1;
    while (regions < std::size_t{threads} * REGIONS_PER_THREAD)
        regions *= 2;
    const std::size_t regionSize = slotCount / regions;
    int regionShift = 0;
    while ((std::size_t{1} << regionShift) < regionSize)
        ++regionShift;

    // The hashes, and the positions of each region's names in order (a counting sort by region
    // of pieces of the list, each piece on a thread).
    std::vector<std::uint32_t> hashes(count);
    const std::size_t pieces = regions;
    std::vector<std::size_t> counts(pieces * regions, 0); // [piece][region]
    const std::size_t mask = slotCount - 1;
    auto pieceStart = [count, pieces](std::size_t p) { return count * p / pieces; };
    ParallelJobs::run(pieces, threads, [&](std::size_t p) {
        std::size_t* mine = &counts[p * regions];
        for (std::size_t i = pieceStart(p); i < pieceStart(p + 1); ++i) {
            hashes[i] = hashOf(names_[i]);
            ++mine[(hashes[i] & mask) >> regionShift];
        }
    });
    std::vector<std::size_t> regionStart(regions + 1, 0);
    std::vector<std::size_t> offsets(pieces * regions);
    {
        std::size_t at = 0;
        for (std::size_t r = 0; r < regions; ++r) {
            regionStart[r] = at;
            for (std::size_t p = 0; p < pieces; ++p) {
                offsets[p * regions + r] = at;
                at += counts[p * regions + r];
            }
        }
        regionStart[regions] = at;
    }
    std::vector<std::uint32_t> byRegion(count);
    ParallelJobs::run(pieces, threads, [&](std::size_t p) {
        std::size_t* next = &offsets[p * regions];
        for (std::size_t i = pieceStart(p); i < pieceStart(p + 1); ++i)
            byRegion[next[(hashes[i] & mask) >> regionShift]++] = static_cast<std::uint32_t>(i);
    });

    slots_.assign(slotCount, 0);
    std::vector<std::vector<std::uint32_t>> overflow(regions);
    std::vector<char> twice(regions, 0);
    ParallelJobs::run(regions, threads, [&](std::size_t r) {
        const std::size_t regionEnd = (r + 1) * regionSize;
        for (std::size_t k = regionStart[r]; k < regionStart[r + 1]; ++k) {
            const std::uint32_t position = byRegion[k];
            const std::uint32_t hash = hashes[position];
            std::size_t slot = hash & mask;
            for (;; ++slot) {
                if (slot == regionEnd) {
                    overflow[r].push_back(position);
                    break;
                }
                const std::uint64_t entry = slots_[slot];
                if (entry == 0) {
                    slots_[slot] = slotOf(hash, position);
                    break;
                }
                if (entry >> 32 == hash && names_[positionIn(entry)] == names_[position]) {
                    twice[r] = 1;
                    return;
                }
            }
        }
    });
    bool distinct = std::find(twice.begin(), twice.end(), 1) == twice.end();
    for (std::size_t r = 0; distinct && r < regions; ++r)
        for (const std::uint32_t position : overflow[r])
            if (!place(hashes[position], position)) {
                distinct = false;
                break;
            }
    if (!distinct) clear();
    return distinct;
}

} // namespace Kelvo6
