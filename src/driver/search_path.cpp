/*
 * Splits a PATH value into folders, finds a name in them and joins words into a Windows command
 * line. The functions share no state, and the search leaves the test of each candidate to the
 * caller's predicate.
 */
#include "driver/search_path.hpp"

namespace Kelvo6 {

namespace fs = std::filesystem;

std::vector<fs::path> searchPathFolders(std::string_view value, char separator) {
    const bool windowsRules = separator == ';';
    std::vector<fs::path> folders;
    std::size_t start = 0;
    // The <= allows a last pass after a trailing separator: "a:" gives a and the current folder,
    // and an empty POSIX value gives just the current folder.
    while (start <= value.size()) {
        std::size_t end = start;
        bool quoted = false;
        std::string entry;
        // A separator inside quotes belongs to the entry, and an unclosed quote runs to the end of
        // the value.
        for (; end < value.size() && (quoted || value[end] != separator); ++end) {
            if (windowsRules && value[end] == '"')
                quoted = !quoted;
            else
                entry += value[end];
        }
        if (!entry.empty())
            folders.emplace_back(entry);
        else if (!windowsRules)
            folders.emplace_back(".");
        start = end + 1;
    }
    return folders;
}

std::optional<fs::path> findInFolders(const std::vector<fs::path>& folders, const std::string& name,
                                      const std::function<bool(const fs::path&)>& usable) {
    for (const fs::path& folder : folders) {
        fs::path candidate = folder / name;
        if (usable(candidate)) return candidate;
    }
    return std::nullopt;
}

namespace {

void appendQuotedWord(std::string& line, const std::string& word) {
    line += '"';
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            // Held back until the next character shows whether they must be doubled.
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: double them there.
        if (c == '"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}

} // namespace

std::string windowsCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        // An empty word must be quoted, or it would vanish from the arguments.
        if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos)
            line += word;
        else
            appendQuotedWord(line, word);
    }
    return line;
}

} // namespace Kelvo6
