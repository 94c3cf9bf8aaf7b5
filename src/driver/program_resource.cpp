/*
 * Turns a program's icon and version settings into a resource script and the command that compiles
 * it. The path that checkedIconPath resolves and validates is meant for programResourceScript,
 * which builds the script as text in memory; windresBeside locates the tool and windresCommand
 * only assembles its arguments. Nothing here writes the script or starts a process. A bad icon
 * raises a SourceError at its setting, while a missing windres is just an empty result.
 */
#include "driver/program_resource.hpp"

#include "lexer/source_diagnostic.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace Kelvo6 {

namespace fs = std::filesystem;

namespace {

// Goes from the last byte down so that the first ends up lowest: the bytes 01 02 give 0x0201,
// which is 513. A count above 4 would shift the high bytes out of a 32-bit unsigned.
unsigned littleEndian(const unsigned char* bytes, int count) {
    unsigned value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Whether the file is an icon file: its header (reserved 0, type 1, at least one image) and a
// directory entry per image whose data lies inside the file.
bool isIconFile(const fs::path& path, std::uintmax_t size) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[6];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const unsigned images = littleEndian(header + 4, 2);
    if (littleEndian(header, 2) != 0 || littleEndian(header + 2, 2) != 1 || images == 0)
        return false;
    for (unsigned i = 0; i < images; ++i) {
        unsigned char entry[16];
        if (!in.read(reinterpret_cast<char*>(entry), sizeof entry)) return false;
        const std::uintmax_t bytes = littleEndian(entry + 8, 4);
        const std::uintmax_t offset = littleEndian(entry + 12, 4);
        // Both values are widened to uintmax_t before the sum, so two large 32-bit fields cannot
        // wrap round to a small one. Image data may not overlap the header and directory: with two
        // images it starts at 6 + 32 = 38 or later.
        if (bytes == 0 || offset < 6 + 16u * images || offset + bytes > size) return false;
    }
    return true;
}

// A string of the resource script: inside double quotes, a quote doubled and a backslash
// escaped; the text stays UTF-8 (windres reads the script as code page 65001).
std::string resourceString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // The text a"b\c becomes "a""b\\c". Line breaks turn into spaces so that the string stays
        // on one script line; a CR LF pair gives two.
        if (c == '"')
            quoted += "\"\"";
        else if (c == '\\')
            quoted += "\\\\";
        else if (c == '\n' || c == '\r')
            quoted += ' ';
        else
            quoted += c;
    }
    return quoted + '"';
}

} // namespace

fs::path checkedIconPath(const IdentitySetting& icon, const fs::path& sourceDir) {
    const fs::path path = fs::path(icon.text).is_absolute() ? fs::path(icon.text)
                                                            : sourceDir / icon.text;
    std::error_code ec;
    const bool regular = fs::is_regular_file(path, ec);
    // The size is asked only of a regular file, and an error from either call ends in the same
    // "not found" report.
    const std::uintmax_t size = regular ? fs::file_size(path, ec) : 0;
    if (!regular || ec)
        throw SourceError("the icon file \"" + icon.text + "\" was not found (looked for " +
                              path.string() + ")",
                          icon.line, icon.column, "no icon file of this name");
    if (!isIconFile(path, size))
        throw SourceError("\"" + icon.text + "\" is not an icon (.ico) file", icon.line,
                          icon.column, "not an icon file");
    return path;
}

std::string programResourceScript(const ProgramIdentity& identity,
                                  const std::optional<fs::path>& iconPath) {
    std::string script;
    // The generic form has forward slashes, so a Windows path brings no separators that need
    // escaping.
    if (iconPath) script += "1 ICON " + resourceString(iconPath->generic_string()) + "\n";
    std::array<unsigned, 4> numbers = {0, 0, 0, 0};
    if (identity.version.given()) parseVersionNumbers(identity.version.text, numbers);
    std::string numbersText;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbersText += (i ? "," : "") + std::to_string(numbers[i]);
    const std::string versionText = identity.version.given() ? identity.version.text : "0.0.0.0";
    // The block name 040904B0 joins the two numbers of the Translation value at the end, 0x0409
    // and 0x04B0 = 1200. Readers of the version texts find the block through that pair, so change
    // both together.
    script += "1 VERSIONINFO\nFILEVERSION " + numbersText + "\nPRODUCTVERSION " + numbersText +
              "\nFILEOS 0x40004\nFILETYPE 0x1\nBEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n"
              "    BLOCK \"040904B0\"\n    BEGIN\n";
    // Only the text is escaped, not the name, so pass plain literals as names.
    auto value = [&script](const char* name, const std::string& text) {
        script += std::string("      VALUE \"") + name + "\", " + resourceString(text) + "\n";
    };
    if (identity.company.given()) value("CompanyName", identity.company.text);
    // The description falls back to the title, whereas a company that is not given leaves its line
    // out.
    value("FileDescription",
          identity.description.given() ? identity.description.text : identity.title);
    value("FileVersion", versionText);
    value("ProductName", identity.title);
    value("ProductVersion", versionText);
    script += "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n"
              "    VALUE \"Translation\", 0x409, 1200\n  END\nEND\n";
    return script;
}

std::optional<fs::path> windresBeside(const fs::path& gppPath) {
    std::string name = gppPath.filename().string();
    // Only the file name is searched, so a folder called g++ is left alone. What surrounds the
    // last match is kept: g++-12 leads to windres-12.
    const std::size_t at = name.rfind("g++");
    if (at == std::string::npos) return std::nullopt;
    name.replace(at, 3, "windres");
    const fs::path windres = gppPath.parent_path() / name;
    std::error_code ec;
    if (fs::exists(windres, ec)) return windres;
    return std::nullopt;
}

BuildCommand windresCommand(const fs::path& windres, const fs::path& script,
                            const fs::path& object) {
    // The order counts: -c, -i and -o each take the piece right after them as their value. The
    // flag is true for the three paths and false for the fixed words.
    return {CommandPiece{"", windres.string(), true}, CommandPiece{"-c", "", false},
            CommandPiece{"65001", "", false},         CommandPiece{"--input-format=rc", "", false},
            CommandPiece{"--output-format=coff", "", false},
            CommandPiece{"-i", "", false},            CommandPiece{"", script.string(), true},
            CommandPiece{"-o", "", false},            CommandPiece{"", object.string(), true}};
}

} // namespace Kelvo6
