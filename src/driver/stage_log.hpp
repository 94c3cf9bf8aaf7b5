#pragma once

namespace Kelvo6 {

// The stage log: the banner and the lines that tell how a build goes. "--quiet" hides it;
// errors and warnings are printed directly and always show.
void hideStageLog();
bool stageLogShown();

// printf to standard output while the log is shown.
void logStage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace Kelvo6
