/*
 * Prints progress text while one flag, shared by the whole process, is set; hideStageLog clears it
 * and nothing sets it again.
 */
#include "driver/stage_log.hpp"

#include <cstdarg>
#include <cstdio>

namespace Kelvo6 {

namespace {
bool logShown = true;
} // namespace

void hideStageLog() {
    logShown = false;
}

bool stageLogShown() {
    return logShown;
}

void logStage(const char* format, ...) {
    if (!logShown) return;
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

} // namespace Kelvo6
