/*
 * Measures the edit distance between names and picks the closest candidate for a hint. isNearName
 * and NearestName::offer both derive a limit from the length of the name sought and pass it to
 * nameDistance, which gives up early once the limit is out of reach.
 */
#include "ast/name_distance.hpp"

#include <algorithm>
#include <vector>

namespace Kelvo6 {

namespace {

// A name of one letter is near too many others to offer one.
std::size_t allowedEdits(std::string_view name) {
    return name.size() <= 1 ? 0 : name.size() <= 3 ? 1 : 2;
}

} // namespace

std::size_t nameDistance(std::string_view a, std::string_view b, std::size_t limit) {
    // Each edit changes the length by at most one, so the difference in length is a lower bound.
    const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (apart > limit) return limit + 1;
    // Three rows of the optimal-string-alignment table.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        std::size_t rowBest = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t d = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
            // A swap of neighbours counts as one edit: "ab" to "ba" gives 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            row[j] = d;
            rowBest = std::min(rowBest, d);
        }
        // Later rows cannot fall below this row's minimum, or below limit + 1 through a swap.
        if (rowBest > limit) return limit + 1;
        // Rotates the buffers: the finished row becomes previous, and the oldest is overwritten
        // next.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return std::min(previous[b.size()], limit + 1);
}

bool isNearName(std::string_view name, std::string_view candidate) {
    if (candidate.empty() || candidate == name) return false;
    const std::size_t limit = allowedEdits(name);
    if (limit == 0) return false;
    return nameDistance(name, candidate, limit) <= limit;
}

void NearestName::offer(std::string_view candidate) {
    if (candidate.empty() || candidate == name) return;
    const std::size_t limit = allowedEdits(name);
    if (limit == 0) return;
    const std::size_t d = nameDistance(name, candidate, limit);
    if (d > limit) return;
    // Ties go to the alphabetically smaller name, so the order of offers does not matter.
    if (d < bestDistance || (d == bestDistance && candidate < bestName)) {
        bestDistance = d;
        bestName = candidate;
    }
}

} // namespace Kelvo6
