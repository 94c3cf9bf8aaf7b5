// The page warmer faults pages in on its own thread: pages it reaches become resident, what the
// program wrote before or meanwhile stays as written, and a range unmapped before the thread
// gets to it costs nothing (later ranges are still warmed).
#include <gtest/gtest.h>

#include "lexer/page_warmer.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)

#include <chrono>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Kelvo6;

constexpr std::size_t AREA = 8 * 1024 * 1024;

unsigned char* mapArea() {
    void* area = mmap(nullptr, AREA, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return area == MAP_FAILED ? nullptr : static_cast<unsigned char*>(area);
}

std::size_t residentPages(unsigned char* area) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident(AREA / page);
    if (mincore(area, AREA, resident.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

// Waits (up to a few seconds) until every page of the area from `firstPage` on is resident.
bool becomesResident(unsigned char* area, std::size_t firstPage = 0) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident(AREA / page);
    for (int i = 0; i < 500; ++i) {
        if (mincore(area, AREA, resident.data()) != 0) return false;
        bool all = true;
        for (std::size_t p = firstPage; p < resident.size() && all; ++p) all = resident[p] & 1;
        if (all) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool probeKernel() {
    unsigned char* probe = mapArea();
    if (!probe) return false;
    const bool known = madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    munmap(probe, AREA);
    return known;
}

TEST(PageWarmer, WarmsPagesAndKeepsWhatWasWritten) {
    if (!probeKernel()) GTEST_SKIP() << "the kernel does not know MADV_POPULATE_WRITE";
    unsigned char* area = mapArea();
    ASSERT_NE(area, nullptr);
    std::memset(area, 0x5A, AREA / 4);
    PageWarmer::warm(area, AREA);
    // Written while the thread may be at work on the same pages.
    std::memset(area + AREA / 2, 0xA5, AREA / 4);
    EXPECT_TRUE(becomesResident(area));
    for (std::size_t i = 0; i < AREA; ++i) {
        const unsigned char want = i < AREA / 4 ? 0x5A : (i >= AREA / 2 && i < AREA * 3 / 4) ? 0xA5 : 0;
        if (area[i] != want) {
            ADD_FAILURE() << "byte " << i << " is " << int(area[i]) << ", not " << int(want);
            break;
        }
    }
    munmap(area, AREA);
}

TEST(PageWarmer, UnmappedRangeIsSkippedAndLaterRangesStillWarm) {
    if (!probeKernel()) GTEST_SKIP() << "the kernel does not know MADV_POPULATE_WRITE";
    unsigned char* gone = mapArea();
    ASSERT_NE(gone, nullptr);
    PageWarmer::warm(gone, AREA);
    munmap(gone, AREA);
    unsigned char* area = mapArea();
    ASSERT_NE(area, nullptr);
    PageWarmer::warm(area + 1, AREA - 1); // not page-aligned: the whole pages inside count
    EXPECT_TRUE(becomesResident(area, 1));
    munmap(area, AREA);
}

TEST(PageWarmer, SmallRangesAreLeftAlone) {
    unsigned char* area = mapArea();
    ASSERT_NE(area, nullptr);
    PageWarmer::warm(area, PageWarmer::SMALLEST_RANGE - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(residentPages(area), 0u);
    munmap(area, AREA);
}

} // namespace

#endif
