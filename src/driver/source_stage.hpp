#pragma once

#include <string>

namespace Kelvo6 {

// Stage 1: reads the whole source file (bytes as they are) into `sourceText` and reports its
// size. Returns false after printing the error when the file cannot be read.
bool runSourceStage(const std::string& sourcePath, std::string& sourceText);

// The reading of runSourceStage without its log: false when the file is no regular file or
// cannot be opened. Also used to read the source again for the place of a late error.
bool readSourceText(const std::string& sourcePath, std::string& sourceText);

} // namespace Kelvo6
