// How far apart two names are, for the "did you mean" hints of error messages.
#pragma once

#include <cstddef>
#include <string_view>

namespace Kelvo6 {

// The number of single-byte insertions, deletions, substitutions and swaps of neighbours that
// turn `a` into `b`, or limit + 1 when it is more than `limit` (the work stays within the
// band the limit allows).
std::size_t nameDistance(std::string_view a, std::string_view b, std::size_t limit);

// Whether `candidate` is close enough to `name` to be offered as what was meant: one edit for
// names of two or three letters, two for longer ones, none for one letter; never the name
// itself.
bool isNearName(std::string_view name, std::string_view candidate);

// Keeps the nearest of the names offered to it.
class NearestName {
public:
    explicit NearestName(std::string_view name) : name(name) {}
    void offer(std::string_view candidate);
    // The nearest name offered; empty when none was near.
    std::string_view best() const { return bestName; }

private:
    std::string_view name;
    std::string_view bestName;
    std::size_t bestDistance = static_cast<std::size_t>(-1);
};

} // namespace Kelvo6
