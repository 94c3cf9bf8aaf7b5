#pragma once

#include <string>
#include <vector>

namespace Kelvo6 {

// One word of the g++ command line: a fixed prefix followed by a value that the printed
// command line wraps in double quotes (paths), or a plain word with no value.
struct CommandPiece {
    std::string prefix;
    std::string quotedValue;
    bool quoted = false;
};

using BuildCommand = std::vector<CommandPiece>;

// The command line as printed and as handed to CreateProcessA: the words joined by blanks,
// quoted values inside double quotes, without escaping.
std::string commandLineText(const BuildCommand& command);

// The argument vector that a Windows program receives for that command line: the same words
// with the quotes removed.
std::vector<std::string> commandArguments(const BuildCommand& command);

} // namespace Kelvo6
