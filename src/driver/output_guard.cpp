/*
 * Decides where the executable goes and refuses targets whose replacement would destroy something
 * else. chooseExecutablePath yields an absolute, normalized path, and the checks rely on that form
 * because sameFile compares it as text before asking the file system. Three checks compare the
 * target with one kind of input each, while the last one looks at what is already on disk at that
 * path.
 */
#include "driver/output_guard.hpp"

#include "driver/native_build.hpp"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

// lexically_normal works on the text alone: "/w/a/../b" becomes "/w/b" without disk access, and
// links stay unresolved.
std::optional<fs::path> absoluteNormal(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec || absolute.empty()) return std::nullopt;
    return absolute.lexically_normal();
}

// A Windows (or DOS) executable starts with "MZ"; an empty file holds nothing to lose.
bool isProgramOrEmpty(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened counts as something to keep, so the caller refuses to replace
    // it.
    if (!in) return false;
    char head[2] = {0, 0};
    in.read(head, 2);
    if (in.gcount() == 0) return true;
    // A one-byte file fails here, as two bytes are needed for the signature.
    return in.gcount() == 2 && head[0] == 'M' && head[1] == 'Z';
}

} // namespace

std::optional<fs::path> chooseExecutablePath(const std::string& sourcePath,
                                             const std::optional<std::string>& outputPath) {
    if (!outputPath) {
        std::optional<fs::path> source = absoluteNormal(fs::path(sourcePath));
        if (!source) return std::nullopt;
        return executablePathFor(*source);
    }
    std::optional<fs::path> exe = absoluteNormal(fs::path(*outputPath));
    // In folder "/w", "out" becomes "/w/out.exe" and "out.bin" stays. "out/" has an empty file
    // name and stays too, for executableReplacesOnlyAProgram to reject.
    if (exe && !exe->filename().empty() && !exe->has_extension()) *exe += ".exe";
    return exe;
}

// exe must already be absolute and normalized; input may be relative, as it is made absolute here.
bool sameFile(const fs::path& exe, const fs::path& input) {
    std::error_code ec;
    const fs::path normalInput = fs::absolute(input, ec).lexically_normal();
    if (!ec && normalInput == exe) return true;
    // Different spellings can name one file only if it exists, so a missing exe ends the
    // comparison. An error from equivalent counts as "not the same".
    return fs::exists(exe, ec) && fs::equivalent(exe, input, ec) && !ec;
}

bool executableSparesSource(const fs::path& exe, const std::string& sourcePath) {
    if (!sameFile(exe, sourcePath)) return true;
    std::printf("Error: The executable '%s' would replace the source file\n", exe.string().c_str());
    return false;
}

bool executableSparesLibraries(const fs::path& exe, const std::set<std::string>& libraryFiles) {
    // Stops at the first match, so one error line is printed even when several names lead to the
    // same file.
    for (const std::string& library : libraryFiles) {
        if (!sameFile(exe, library)) continue;
        std::printf("Error: The executable '%s' would replace the library file '%s'\n",
                    exe.string().c_str(), library.c_str());
        return false;
    }
    return true;
}

bool executableSparesGeneratedFile(const fs::path& exe, const fs::path& generated) {
    if (!sameFile(exe, generated)) return true;
    std::printf("Error: The executable '%s' would replace the generated file '%s'\n",
                exe.string().c_str(), generated.string().c_str());
    return false;
}

bool executableReplacesOnlyAProgram(const fs::path& exe) {
    std::error_code ec;
    if (exe.filename().empty() || fs::is_directory(exe, ec)) {
        std::printf("Error: The executable '%s' would be a folder\n", exe.string().c_str());
        return false;
    }
    // The folder is not created here; a missing one ends the run with its own message rather than
    // a later linker error.
    if (!fs::is_directory(exe.parent_path(), ec)) {
        std::printf("Error: The folder of the executable '%s' does not exist\n",
                    exe.string().c_str());
        return false;
    }
    // status follows links, so a link is judged by its target, and one whose target is missing
    // counts as free.
    const fs::file_status status = fs::status(exe, ec);
    if (!fs::exists(status)) return true;
    // The type is tested first, so a pipe or device is never opened for reading.
    if (fs::is_regular_file(status) && isProgramOrEmpty(exe)) return true;
    std::printf("Error: The executable '%s' would replace a file that is not a program\n",
                exe.string().c_str());
    return false;
}

} // namespace Kelvo6
