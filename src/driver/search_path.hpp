#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo6 {

// The folders of a PATH value, in order. POSIX (':'): an empty entry is the current folder, as
// for the shell. Windows (';'): empty entries are skipped and the double quotes that may
// enclose an entry (a folder whose name holds ';') are removed, as cmd.exe does.
std::vector<std::filesystem::path> searchPathFolders(std::string_view value, char separator);

// The first folder's `name` that `usable` accepts, or nothing.
std::optional<std::filesystem::path>
findInFolders(const std::vector<std::filesystem::path>& folders, const std::string& name,
              const std::function<bool(const std::filesystem::path&)>& usable);

// The command line that makes a Windows program's C runtime see exactly `words` as its
// arguments: a word without blanks, tabs and quotes as it is, any other one in double quotes
// with its quotes and the backslashes before them (and before the closing quote) escaped.
std::string windowsCommandLine(const std::vector<std::string>& words);

} // namespace Kelvo6
