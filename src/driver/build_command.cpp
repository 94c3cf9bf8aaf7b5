/*
 * Renders one list of command pieces in two forms, a single printable line and an argument vector,
 * which must agree word for word.
 */
#include "driver/build_command.hpp"

namespace Kelvo6 {

std::string commandLineText(const BuildCommand& command) {
    std::string text;
    for (const CommandPiece& piece : command) {
        if (!text.empty()) text += ' ';
        text += piece.prefix;
        // The quotes enclose only the value, so prefix -o with value a b gives -o"a b".
        if (piece.quoted) text += '"' + piece.quotedValue + '"';
    }
    return text;
}

std::vector<std::string> commandArguments(const BuildCommand& command) {
    std::vector<std::string> arguments;
    arguments.reserve(command.size());
    for (const CommandPiece& piece : command)
        arguments.push_back(piece.quoted ? piece.prefix + piece.quotedValue : piece.prefix);
    return arguments;
}

} // namespace Kelvo6
