/*
 * Builds a randomly named folder under the system's temporary directory, fills it on request and
 * deletes it when the object goes out of scope. The working directory is saved at construction but
 * changed only by enter, and the destructor restores it. Copying is forbidden because two owners
 * would both delete the folder.
 */
#pragma once

// A scratch folder that becomes the working directory for one test, since library files are
// searched relative to the working directory.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Kelvo6 {

class ScratchDir {
public:
    ScratchDir() : previous(std::filesystem::current_path()) {
        std::random_device seed;
        root = std::filesystem::temp_directory_path() /
               ("kelvo_lib_test_" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(root);
        // canonical needs an existing folder, so it comes after the creation. It resolves symbolic
        // links, which lets at() agree with absolute paths derived from the working directory.
        root = std::filesystem::canonical(root);
    }
    // Leaves the folder before deleting it, and ignores errors because a destructor must not
    // throw.
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(root, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Absolute path of a path inside the folder.
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    void write(const std::string& relative, const std::string& content) const {
        std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode stores the bytes unchanged, without converting line ends.
        std::ofstream out(file, std::ios::binary);
        out << content;
    }

    void makeDir(const std::string& relative) const {
        std::filesystem::create_directories(root / relative);
    }

    void enter(const std::string& relative = "") const {
        std::filesystem::path dir = relative.empty() ? root : root / relative;
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};

} // namespace Kelvo6
