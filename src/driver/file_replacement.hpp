#pragma once

#include "driver/platform.hpp"

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace Kelvo6 {

// Puts a new file holding the pieces, one after another, at `target`: the text is written to a
// temporary file of its own in the same folder, which is then renamed over the old one. A symbolic
// link at `target` is replaced, never written through, and a failure leaves `target` as it was and
// no temporary behind. Returns false when it fails.
bool replaceFileWith(const std::filesystem::path& target,
                     std::initializer_list<std::string_view> pieces);

// The two halves of replaceFileWith, for a text written in pieces as it comes: creates a new
// temporary file of its own beside `target` (false when none can be created)...
bool createTemporaryFor(const std::filesystem::path& target, NewFile& file,
                        std::filesystem::path& temporary);
// ...and, once it is written and closed, renames it over `target`, or removes it when that fails.
bool putTemporaryInPlace(const std::filesystem::path& temporary,
                         const std::filesystem::path& target);

// Removes the temporaries that createTemporaryFor made for files named `names` in `folder` and
// that a run stopped before renaming or removing them (a killed compiler). Only safe while no
// other run writes there: call it holding the folder's lock.
void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               std::initializer_list<std::string_view> names);

} // namespace Kelvo6
