// Which shipped library defines a function, for the hint of an unknown function's error.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Kelvo6 {

// Function names by the library file that defines them, read from the heads of the library
// texts (a type word, the name and "(" at the start of a line). Read once, when first asked.
class ShippedFunctions {
public:
    // `files` are the shipped library files to read, as paths.
    explicit ShippedFunctions(std::vector<std::string> files) : files(std::move(files)) {}
    // "string.kslib" for "upper"; "" when no file defines it.
    std::string libraryOf(const std::string& function);

private:
    void read();
    std::vector<std::string> files;
    bool wasRead = false;
    std::map<std::string, std::string> libraryByFunction;
};

// The function names at the heads of the functions of one library text, in order.
std::vector<std::string> functionNamesOfLibraryText(const std::string& text);

} // namespace Kelvo6
