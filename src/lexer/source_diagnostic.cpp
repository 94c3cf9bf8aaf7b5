#include "lexer/source_diagnostic.hpp"

#include <cstddef>
#include <cstdio>

namespace Kelvo6 {

namespace {

// How much of a long line is shown on each side of the column.
constexpr std::size_t CONTEXT_BYTES = 80;

// Where line `line` starts and ends (without its line break), with the lexer's notion of a
// line break: a line feed, or a carriage return that no line feed follows.
bool findLine(std::string_view source, int line, std::size_t& start, std::size_t& end) {
    std::size_t pos = 0;
    for (int current = 1; current < line; ++current) {
        while (pos < source.size() && source[pos] != '\n' &&
               !(source[pos] == '\r' && (pos + 1 >= source.size() || source[pos + 1] != '\n')))
            ++pos;
        if (pos >= source.size()) return false;
        ++pos;
    }
    start = pos;
    while (pos < source.size() && source[pos] != '\n' &&
           !(source[pos] == '\r' && (pos + 1 >= source.size() || source[pos + 1] != '\n')))
        ++pos;
    end = pos;
    if (end > start && source[end - 1] == '\r') --end; // the CR of a CRLF
    return true;
}

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string formatSourceDiagnostic(const std::string& fileName, std::string_view source, int line,
                                   int column, const std::string& message, const char* kind) {
    std::size_t start = 0;
    std::size_t end = 0;
    const bool lineFound = line > 0 && findLine(source, line, start, end);
    if (column == SourceError::END_OF_LINE) {
        // After the last character that is not a blank or the start of a line comment.
        std::size_t last = end;
        for (std::size_t i = start; i + 1 < end; ++i)
            if (source[i] == '/' && source[i + 1] == '/') {
                last = i;
                break;
            }
        while (last > start && (source[last - 1] == ' ' || source[last - 1] == '\t'))
            --last;
        column = lineFound ? static_cast<int>(last - start) + 1 : 1;
    }
    std::string out = fileName;
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column > 0 ? column : 1);
    out += ": ";
    out += kind;
    out += ": " + message + "\n";
    if (!lineFound) return out;

    std::size_t caret = start + static_cast<std::size_t>(column > 0 ? column - 1 : 0);
    if (caret > end) caret = end;
    std::size_t shownStart = start;
    std::size_t shownEnd = end;
    if (caret - start > CONTEXT_BYTES) shownStart = caret - CONTEXT_BYTES;
    if (end - caret > CONTEXT_BYTES) shownEnd = caret + CONTEXT_BYTES;
    while (shownStart > start && isUtf8Continuation(source[shownStart]))
        --shownStart;
    while (shownEnd < end && isUtf8Continuation(source[shownEnd]))
        ++shownEnd;

    std::string text = shownStart > start ? "..." : "";
    std::string marker = shownStart > start ? "   " : "";
    for (std::size_t i = shownStart; i < shownEnd; ++i) {
        const char c = source[i];
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        text += (control && c != '\t') ? ' ' : c;
        // The caret lines up under the column: tabs are copied, and a character of several
        // bytes takes one place.
        if (i < caret && !isUtf8Continuation(c)) marker += c == '\t' ? '\t' : ' ';
    }
    if (shownEnd < end) text += "...";
    out += text + "\n" + marker + "^\n";
    return out;
}

void printSourceDiagnostic(const std::string& fileName, std::string_view source, int line,
                           int column, const std::string& message, const char* kind) {
    const std::string text = formatSourceDiagnostic(fileName, source, line, column, message, kind);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void printSourceErrorPlace(const std::exception& error, const std::string& fileName,
                           std::string_view source) {
    const auto* located = dynamic_cast<const SourceError*>(&error);
    if (located && !fileName.empty())
        printSourceDiagnostic(fileName, source, located->line, located->column, located->detail);
}

} // namespace Kelvo6
