#pragma once

#include "library/replacement_table.hpp"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Kelvo6 {

// Finds library files by name, reads them, follows their imports (with cycle detection and at
// most one reading of each file per run) and adds every function it reads to the table.
// Problems are reported on standard output and loading goes on; errors of the file system
// itself are not caught here.
class KslibBootloader {
public:
    explicit KslibBootloader(ReplacementTable& table);

    // The standard set: normal.kslib (or a file named just "normal").
    void loadNormal();
    // One library found by name in the search paths.
    void loadByName(const std::string& name);
    // A file given by path; reports a path where nothing exists.
    void load(const std::string& path);
    // A file given by path, skipping one already loaded and one already being loaded.
    void loadFile(const std::string& path);
    // Each nested import is one more level of loadFile; a longer chain is refused so that
    // the loader never runs out of stack.
    static constexpr std::size_t MAX_IMPORT_DEPTH = 200;
    // Reads one file and handles its items in order, imports before the rest of the file.
    void parseFile(const std::string& path);

    // Single-item readers over a library text (see KslibScanner for where `pos` ends up).
    bool parseUsing(const std::string& content, std::size_t& pos, std::string& name,
                    std::string& value);
    bool parseImport(const std::string& content, std::size_t& pos, std::string& path);
    bool parseFunction(const std::string& content, std::size_t& pos, FunctionEntry& entry);

    // First existing candidate for a library name, or "" when there is none.
    std::string findFile(const std::string& name) const;
    // The whole text of a file, or "" when it cannot be read.
    static std::string readFile(const std::string& path);
    // The file that an import names, relative to the importing file's directory.
    static std::string resolvePath(const std::string& baseDir, const std::string& path);
    void addSearchPath(const std::string& dir);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths; }
    ReplacementTable& getTable() { return table; }
    // The absolute paths of every library file read so far.
    const std::set<std::string>& getLoadedFiles() const { return loadedFiles; }
    static std::string trim(const std::string& text);

    // The directory of the running compiler, whose kslib/ folder and then its parent's are
    // searched last, so that an installed compiler and the one in a checkout's build folder
    // find the standard libraries from any working directory. Without a call, the loader asks
    // the system itself where possible.
    void setExecutableDir(const std::string& dir);
    // Leaves out the "Loading:" and "  function:" lines; errors and warnings still show.
    void hideLoadingLines() { showLoadingLines = false; }

private:
    // Candidate for `name` under one directory prefix, or "".
    static std::string findUnder(const std::string& prefix, const std::string& name);
    std::string findInSearchPaths(const std::string& name) const;
    std::string findBesideExecutable(const std::string& name) const;
    const std::vector<std::string>& besideExecutablePrefixes() const;

    ReplacementTable& table;
    std::set<std::string> loadedFiles;
    std::set<std::string> loadingFiles;
    std::vector<std::string> searchPaths;
    mutable std::optional<std::string> executableDir;
    mutable std::optional<std::vector<std::string>> executableLibPrefixes;
    bool showLoadingLines = true;
};

} // namespace Kelvo6
