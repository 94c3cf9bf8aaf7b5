/*
 * Builds #line directives and, in a finished text, swaps each marker line for one that points back
 * at the text itself. A marker fills exactly one line before and after the swap, so line numbers
 * counted in the input also hold in the output.
 */
#include "codegen/translate/line_directives.hpp"

#include <cstddef>

namespace Kelvo6 {

const char LINE_RESTORE_MARKER[] = "#line 1 \"<kelvo6c: generated text>\"";

std::string lineDirective(int line, std::string_view file) {
    std::string out = "#line " + std::to_string(line) + " \"";
    for (char c : file) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool hasLineRestores(std::string_view text) {
    return text.find(LINE_RESTORE_MARKER) != std::string_view::npos;
}

std::string resolveLineRestores(std::string_view text, std::string_view generatedFile) {
    const std::string_view marker = LINE_RESTORE_MARKER;
    if (text.find(marker) == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    int line = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) end = text.size();
        const std::string_view content(text.data() + pos, end - pos);
        if (content == marker)
            out += lineDirective(line + 1, generatedFile);
        else
            out.append(content);
        if (!lastLine) out += '\n';
        pos = end + 1;
        ++line;
    }
    return out;
}

} // namespace Kelvo6
