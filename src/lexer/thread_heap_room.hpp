// Jobs on threads allocate from malloc heaps of their own, which later threads take over once
// the first ones end. A heap is made with the room it is given and then grows a page at a time
// as it fills, each step a system call that waits for the page faults of every other thread; so
// while a holder lives, new heaps are made with room for 32 MiB (untouched, and so not in memory,
// until used), more than the jobs of a run give one heap. (A heap made with all the room it can
// have, 64 MiB, also keeps more of what is freed in it.) Every stage on threads holds one, the
// read among them, whose heaps the later stages take over. Holders may nest: the last one to go
// restores the default.
#pragma once

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Kelvo6 {

class ThreadHeapRoom {
public:
    ThreadHeapRoom() {
        if (holders().fetch_add(1) != 0) return;
#if defined(__GLIBC__)
        mallopt(M_TOP_PAD, 32 << 20);
#endif
    }
    // Back to the default, so that heaps shrunk later keep no more free room than before.
    ~ThreadHeapRoom() {
        if (holders().fetch_sub(1) != 1) return;
#if defined(__GLIBC__)
        mallopt(M_TOP_PAD, 128 << 10);
#endif
    }
    ThreadHeapRoom(const ThreadHeapRoom&) = delete;
    ThreadHeapRoom& operator=(const ThreadHeapRoom&) = delete;

private:
    static std::atomic<int>& holders() {
        static std::atomic<int> count{0};
        return count;
    }
};

} // namespace Kelvo6
