#include "driver/library_stage.hpp"

#include "driver/stage_log.hpp"
#include "library/console_output.hpp"

#include <cstdio>
#include <exception>

namespace Kelvo6 {

namespace {

// Makes the stage's library requests and remembers what they achieved.
class LibraryRequests {
public:
    explicit LibraryRequests(KslibBootloader& loader) : loader(loader) {}

    void request(const std::string& name) {
        if (name == "normal")
            requestNormal();
        else
            requestByName(name);
    }

    bool anyLibraryLoaded() const { return anyLoaded; }

private:
    // The standard set is loaded once; repeated requests stay silent. A failed attempt
    // changes nothing, so a later request tries again.
    void requestNormal() {
        if (normalLoaded) return;
        try {
            loader.loadNormal();
        } catch (const std::exception& error) {
            writeOut(std::string("  -> normal ... FAIL: ") + error.what() + "\n");
            return;
        }
        normalLoaded = true;
        anyLoaded = true;
        if (stageLogShown()) writeOut("  -> normal (standard set) ... OK\n");
    }

    // The prefix is flushed first so that whatever the loader prints appears after it.
    // "OK" says that the request ended without an error, even when no file was found. Without
    // the stage log only a failed request is shown, prefix and all.
    void requestByName(const std::string& name) {
        const std::string prefix = "  -> kslib/" + name + ".kslib ... ";
        if (stageLogShown()) {
            writeOut(prefix);
            std::fflush(stdout);
        }
        try {
            loader.loadByName(name);
        } catch (const std::exception& error) {
            writeOut((stageLogShown() ? std::string() : prefix) + "FAIL: " + error.what() + "\n");
            return;
        }
        anyLoaded = true;
        if (stageLogShown()) writeOut("OK\n");
    }

    KslibBootloader& loader;
    bool normalLoaded = false;
    bool anyLoaded = false;
};

} // namespace

std::string libraryNameFromImport(const std::string& importPath) {
    static const std::string EXTENSION = ".kslib";
    std::string name = importPath;
    if (name.size() >= EXTENSION.size() &&
        name.compare(name.size() - EXTENSION.size(), EXTENSION.size(), EXTENSION) == 0)
        name.erase(name.size() - EXTENSION.size());
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

bool runLibraryStage(const std::vector<std::string>& imports, bool normal,
                     const std::vector<std::string>& libs, KslibBootloader& loader,
                     ReplacementTable& table) {
    logStage("[4/7] Loading libraries...\n");
    if (imports.empty() && !normal && libs.empty()) {
        logStage("  (no libraries to load)\n\n");
        return false;
    }

    if (!stageLogShown()) loader.hideLoadingLines();
    LibraryRequests requests(loader);
    for (const std::string& importPath : imports)
        requests.request(libraryNameFromImport(importPath));
    if (normal) requests.request("normal");
    for (const std::string& name : libs)
        requests.request(name);

    if (stageLogShown()) table.print();
    logStage("\n");
    return requests.anyLibraryLoaded();
}

} // namespace Kelvo6
