// Jobs on threads allocate from malloc heaps of their own, which later threads take over once
// the first ones end. Created with little room, a heap grows a few pages at a time, each step a
// system call that waits for the page faults of every other thread; so while a holder lives,
// new heaps start with room for 16 MiB (untouched, and so not in memory, until used).
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Kelvo6 {

class ThreadHeapRoom {
public:
    ThreadHeapRoom() {
#if defined(__GLIBC__)
        mallopt(M_TOP_PAD, 16 << 20);
#endif
    }
    // Back to the default, so that heaps shrunk later keep no more free room than before.
    ~ThreadHeapRoom() {
#if defined(__GLIBC__)
        mallopt(M_TOP_PAD, 128 << 10);
#endif
    }
    ThreadHeapRoom(const ThreadHeapRoom&) = delete;
    ThreadHeapRoom& operator=(const ThreadHeapRoom&) = delete;
};

} // namespace Kelvo6
