#pragma once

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

} // namespace Kelvo6
