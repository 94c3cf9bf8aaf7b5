#include "library/kslib_bootloader.hpp"

#include "library/console_output.hpp"
#include "library/kslib_scanner.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

const char* const EXTENSION = ".kslib";

// No file name holds a NUL byte; the system would only see the text before it.
bool pathExists(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    // This form of exists throws on a file system error, and it accepts directories too; readFile
    // is what turns those away.
    return fs::exists(fs::path(path));
}

// The absolute path without "." and ".." segments, so that one file reached by different
// spellings (./kslib/a.kslib, kslib/a.kslib, lib/../kslib/a.kslib) has one identity.
std::string absoluteForm(const std::string& path) {
    // Only the text of the path is normalized: symbolic links are not resolved, and a relative
    // path depends on the working directory at the time of the call.
    return fs::absolute(fs::path(path)).lexically_normal().string();
}

// Keeps a file in the loading set only while its reading is in progress, also when a file
// system error ends the reading early, so that a later request is not taken for a cycle.
class LoadingMark {
public:
    LoadingMark(std::set<std::string>& loading, const std::string& path)
        : loading(loading), path(path) {
        loading.insert(path);
    }
    ~LoadingMark() { loading.erase(path); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::set<std::string>& loading;
    // A reference, so the caller's string must outlive the mark; loadFile declares it outside the
    // block that holds the mark.
    const std::string& path;
};

} // namespace

// Tried in this order, relative to the working directory, and the first match wins.
KslibBootloader::KslibBootloader(ReplacementTable& table)
    : table(table), searchPaths{"./kslib/", "./Lib/", "../kslib/", "../Lib/", "./"} {}

void KslibBootloader::setExecutableDir(const std::string& dir) {
    executableDir = dir;
    executableLibPrefixes.reset();
}

// The name is appended directly to `dir`, so it must end with a separator: "libs" and "a" would
// give "libsa". Added paths come after the built-in ones.
void KslibBootloader::addSearchPath(const std::string& dir) {
    searchPaths.push_back(dir);
}

std::string KslibBootloader::trim(const std::string& text) {
    return KslibScanner::trim(text);
}

std::string KslibBootloader::findUnder(const std::string& prefix, const std::string& name) {
    std::string candidate = prefix + name;
    if (pathExists(candidate)) return candidate;
    // The extension is looked for anywhere in the name, so "a.kslib.old" is tried only as it
    // stands.
    if (name.find(EXTENSION) == std::string::npos) {
        candidate += EXTENSION;
        if (pathExists(candidate)) return candidate;
    }
    return "";
}

std::string KslibBootloader::findInSearchPaths(const std::string& name) const {
    for (const std::string& prefix : searchPaths) {
        std::string found = findUnder(prefix, name);
        if (!found.empty()) return found;
    }
    return "";
}

const std::vector<std::string>& KslibBootloader::besideExecutablePrefixes() const {
    if (!executableLibPrefixes) {
        if (!executableDir) {
            std::string dir;
#ifdef __linux__
            std::error_code error;
            fs::path self = fs::read_symlink("/proc/self/exe", error);
            if (!error) dir = self.parent_path().string();
#endif
            executableDir = dir;
        }
        executableLibPrefixes.emplace();
        if (!executableDir->empty()) {
            // kslib/ beside an installed compiler, then the one beside its folder: the
            // checkout's own, for the compiler in the checkout's build folder.
            const fs::path dir(*executableDir);
            executableLibPrefixes->push_back((dir / "kslib").string() + "/");
            executableLibPrefixes->push_back(
                (dir.parent_path() / "kslib").lexically_normal().string() + "/");
        }
    }
    return *executableLibPrefixes;
}

std::string KslibBootloader::findBesideExecutable(const std::string& name) const {
    for (const std::string& prefix : besideExecutablePrefixes()) {
        std::string found = findUnder(prefix, name);
        if (!found.empty()) return found;
    }
    return "";
}

// A library under the working directory's search paths wins over the one installed with the
// compiler.
std::string KslibBootloader::findFile(const std::string& name) const {
    std::string found = findInSearchPaths(name);
    return found.empty() ? findBesideExecutable(name) : found;
}

void KslibBootloader::loadByName(const std::string& name) {
    std::string path = findFile(name);
    if (path.empty()) {
        writeOut("Warning: " + name + ".kslib not found\n");
        return;
    }
    load(path);
}

void KslibBootloader::loadNormal() {
    // Both spellings are looked for in the search paths before the compiler's own folder.
    std::string path = findInSearchPaths("normal.kslib");
    // A separate pass, so that normal.kslib in a late search path still beats a plain "normal" in
    // an earlier one; findUnder alone would prefer the plain name.
    if (path.empty()) path = findInSearchPaths("normal");
    if (path.empty()) path = findBesideExecutable("normal.kslib");
    if (path.empty()) path = findBesideExecutable("normal");
    if (path.empty()) {
        writeOut("Warning: normal.kslib not found\n");
        return;
    }
    load(path);
}

void KslibBootloader::load(const std::string& path) {
    // Checked here because loadFile does not: it would announce the missing file as loading and
    // then record it as loaded.
    if (!pathExists(path)) {
        writeOut("Error: File not found " + path + "\n");
        return;
    }
    loadFile(path);
}

void KslibBootloader::loadFile(const std::string& path) {
    std::string absolute = absoluteForm(path);
    if (loadingFiles.count(absolute) != 0) {
        writeOut("Error: Circular import detected: " + absolute + "\n");
        return;
    }
    if (loadedFiles.count(absolute) != 0) return;
    if (loadingFiles.size() >= MAX_IMPORT_DEPTH) {
        writeOut("Error: Imports nested more than " + std::to_string(MAX_IMPORT_DEPTH) +
                 " deep: " + absolute + "\n");
        return;
    }
    {
        LoadingMark mark(loadingFiles, absolute);
        if (showLoadingLines) writeOut("Loading: " + path + "\n");
        parseFile(absolute);
    }
    loadedFiles.insert(absolute);
}

std::string KslibBootloader::readFile(const std::string& path) {
    // Only regular files are read: a device or a pipe named by an import could block or never
    // end, and a directory has no text.
    std::error_code error;
    if (path.find('\0') != std::string::npos || !fs::is_regular_file(fs::path(path), error))
        return "";
    std::ifstream in(path);
    if (!in) return "";
    std::string content;
    char buffer[1 << 16];
    // The last read usually fails for want of a full buffer yet still delivers bytes, so the loop
    // tests gcount and not the stream: 70000 bytes arrive as 65536, then 4464, then 0.
    while (in.read(buffer, sizeof buffer), in.gcount() > 0)
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    return content;
}

// From "/lib/a", "../b.kslib" becomes "/lib/b.kslib". No extension is added and no search path is
// tried, so an import must name its file in full.
std::string KslibBootloader::resolvePath(const std::string& baseDir, const std::string& path) {
    if (path.empty()) return "";
    if (path.find('\0') == std::string::npos && fs::path(path).is_absolute()) return path;
    // A file given without a directory is taken relative to the working directory.
    std::string base = baseDir.empty() ? std::string(".") : baseDir;
    return fs::path(base + "/" + path).lexically_normal().string();
}

void KslibBootloader::parseFile(const std::string& path) {
    std::string content = readFile(path);
    if (content.empty()) {
        writeOut("Warning: Cannot read " + path + "\n");
        return;
    }
    const std::string baseDir = fs::path(path).parent_path().string();
    KslibScanner scanner(content);
    std::size_t pos = 0;
    while (pos < content.size()) {
        pos = scanner.skipBlanks(pos);
        if (pos >= content.size()) break;

        std::string usingName;
        std::string usingValue;
        if (scanner.readUsing(pos, usingName, usingValue)) continue; // read and ignored

        std::string importPath;
        if (scanner.readImport(pos, importPath)) {
            std::string target = resolvePath(baseDir, importPath);
            if (!pathExists(target))
                writeOut("Warning: import not found: " + importPath + " (from " + path + ")\n");
            else
                loadFile(target);
            continue;
        }

        FunctionEntry entry;
        if (scanner.readFunction(pos, entry)) {
            table.add(entry);
            if (showLoadingLines) writeOut("  function: " + entry.name + "\n");
            continue;
        }
        // The function reader has already stepped past where it broke off; one more.
        ++pos;
    }
}

// This and the next two readers build a scanner for a single call; the caller carries the place in
// the text from one call to the next in `pos`.
bool KslibBootloader::parseUsing(const std::string& content, std::size_t& pos, std::string& name,
                                 std::string& value) {
    KslibScanner scanner(content);
    return scanner.readUsing(pos, name, value);
}

bool KslibBootloader::parseImport(const std::string& content, std::size_t& pos, std::string& path) {
    KslibScanner scanner(content);
    return scanner.readImport(pos, path);
}

// Unlike parseFile, this only fills `entry`; adding it to the table is left to the caller.
bool KslibBootloader::parseFunction(const std::string& content, std::size_t& pos,
                                    FunctionEntry& entry) {
    KslibScanner scanner(content);
    return scanner.readFunction(pos, entry);
}

} // namespace Kelvo6
