// Large buffers that are filled from front to back in one go (the token list) are faulted in
// far faster in huge pages: one fault per 2 MiB instead of per 4 KiB.
#pragma once

#include <cstddef>

namespace Kelvo6 {

// Asks the system to back the whole pages inside [start, start + size) with huge pages where
// it can. Only a hint: it changes no content, and small buffers or other systems ignore it.
void adviseHugePages(void* start, std::size_t size);

} // namespace Kelvo6
