/*
 * Chooses a precompiled header for a generated header by comparing include lines and then checking
 * the files on disk. A fixed table pairs each file stem with the lines collected for a set of
 * called functions; the chooser walks it in order and takes the first variant that passes both
 * tests. A variant that fails either one is passed over for the next, and an empty result means
 * none was left.
 */
#include "driver/precompiled_prelude.hpp"

#include "codegen/runtime/prelude.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> includesOfProgramCalling(const std::set<std::string>& called) {
    std::vector<std::string> lines;
    collectNeededIncludes(called, lines);
    return lines;
}

bool allIn(const std::vector<std::string>& lines, const std::vector<std::string>& header) {
    for (const std::string& line : lines)
        if (std::find(header.begin(), header.end(), line) == header.end()) return false;
    return true;
}

// The size that the build wrote beside the .gch, which must be the .gch's own.
bool precompiledFormComplete(const fs::path& wrapper) {
    fs::path gch = wrapper;
    // Appending with += adds no folder separator, so x.h becomes x.h.gch and then x.h.gch.size.
    gch += ".gch";
    fs::path sizeFile = gch;
    sizeFile += ".size";
    std::error_code ec;
    if (!fs::is_regular_file(wrapper, ec) || !fs::is_regular_file(gch, ec)) return false;
    const std::uintmax_t actual = fs::file_size(gch, ec);
    if (ec) return false;
    std::ifstream in(sizeFile);
    std::uintmax_t recorded = 0;
    // A missing or unreadable size file also ends here, so a .gch without its record counts as
    // incomplete.
    if (!(in >> recorded)) return false;
    return recorded == actual && actual > 0;
}

} // namespace

const std::vector<PreludeVariant>& preludeVariants() {
    // The order matters: the first usable entry wins, so the larger set must stay ahead of the
    // smaller.
    static const std::vector<PreludeVariant> variants = {
        {"kelvo6c-prelude-print", includesOfProgramCalling({"print"})},
        {"kelvo6c-prelude", includesOfProgramCalling({})},
    };
    return variants;
}

std::optional<fs::path> choosePrecompiledPrelude(const fs::path& includeDir,
                                                 const std::vector<std::string>& headerIncludes,
                                                 bool debugMode) {
    for (const PreludeVariant& variant : preludeVariants()) {
        if (!allIn(variant.includeLines, headerIncludes)) continue;
        const fs::path wrapper = includeDir / (variant.stem + (debugMode ? "-debug.h" : ".h"));
        if (precompiledFormComplete(wrapper)) return wrapper;
    }
    return std::nullopt;
}

} // namespace Kelvo6
