// Errors that point at a place in the Kelvo source, and the lines that show that place.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Kelvo6 {

// An error at a line and column of the source. what() is the stage's own "Error: " text;
// `detail` is the short message of the located line ("expected ')' but found '&&'").
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& message, int line, int column, std::string detail)
        : std::runtime_error(message), line(line), column(column), detail(std::move(detail)) {}

    int line;   // 1-based; 0 when the place is unknown
    int column; // 1-based byte column; END_OF_LINE: just after the line's last character
    static constexpr int END_OF_LINE = -1;
    std::string detail;
};

// "file:line:column: error: message", then the source line and a caret under the column,
// each ending in a line feed. A line that is not in the source leaves out the last two
// lines; a very long line is shown around the column only.
// `kind` is what the message is: "error", or "note" for a place an error refers to.
std::string formatSourceDiagnostic(const std::string& fileName, std::string_view source, int line,
                                   int column, const std::string& message,
                                   const char* kind = "error");

// Writes formatSourceDiagnostic to standard output.
void printSourceDiagnostic(const std::string& fileName, std::string_view source, int line,
                           int column, const std::string& message, const char* kind = "error");

// When `error` is a SourceError: printSourceDiagnostic for its place and detail. A run
// without a file name (tests of a single stage) prints nothing.
void printSourceErrorPlace(const std::exception& error, const std::string& fileName,
                           std::string_view source);

} // namespace Kelvo6
