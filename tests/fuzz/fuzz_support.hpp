// Shared set-up of the fuzz targets: the compiler's stages report on standard output, which
// would drown the fuzzer's own report, so standard output goes to /dev/null once per process.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace KelvoFuzz {

inline void silenceStdout() {
    static const bool done = [] {
        std::fflush(stdout);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        return true;
    }();
    (void)done;
}

} // namespace KelvoFuzz
