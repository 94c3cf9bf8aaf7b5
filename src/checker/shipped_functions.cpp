/*
 * Finds which library file defines a given function, by scanning the text of the files for
 * function heads. The first question asked of libraryOf triggers the reading, and later ones are
 * answered from the map it filled.
 */
#include "checker/shipped_functions.hpp"

#include <cctype>
#include <fstream>
#include <sstream>

namespace Kelvo6 {

namespace {

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool isNameByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

std::vector<std::string> functionNamesOfLibraryText(const std::string& text) {
    std::vector<std::string> names;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        // A head starts at the first column with a letter: "string upper(text) {".
        if (std::isalpha(static_cast<unsigned char>(text[lineStart]))) {
            // In "string upper(text) {" the bracket is at index 12. Stepping back over name bytes
            // stops at 7, which gives "upper".
            const std::size_t open = text.find('(', lineStart);
            if (open != std::string::npos && open < lineEnd) {
                std::size_t nameEnd = open;
                while (nameEnd > lineStart && text[nameEnd - 1] == ' ')
                    --nameEnd;
                std::size_t nameStart = nameEnd;
                while (nameStart > lineStart && isNameByte(text[nameStart - 1]))
                    --nameStart;
                // Something must stand before the name, so a line that begins with a call, such as
                // "upper(text)", is not taken for a head.
                if (nameStart > lineStart && nameStart < nameEnd)
                    names.push_back(text.substr(nameStart, nameEnd - nameStart));
            }
        }
        lineStart = lineEnd + 1;
    }
    return names;
}

void ShippedFunctions::read() {
    // Set before the loop, so files that cannot be opened are skipped once and not tried again.
    wasRead = true;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        const std::size_t slash = path.find_last_of("/\\");
        const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
        // When two files define the same function, emplace keeps the earlier file in the list.
        for (const std::string& name : functionNamesOfLibraryText(text.str()))
            libraryByFunction.emplace(name, fileName);
    }
}

std::string ShippedFunctions::libraryOf(const std::string& function) {
    if (!wasRead) read();
    const auto found = libraryByFunction.find(function);
    return found == libraryByFunction.end() ? std::string() : found->second;
}

} // namespace Kelvo6
