// The #line directives of debug builds: g++ messages and a debugger then name the Kelvo file
// and line of each statement instead of the generated C++.
#pragma once

#include <string>
#include <string_view>

namespace Kelvo6 {

// "#line <line> "<file>"" with the file name escaped as a C string.
std::string lineDirective(int line, std::string_view file);

// The generator writes this line after a statement's translation, where the generated text
// takes over again; resolveLineRestores turns it into a directive naming the generated file
// itself at the right line (which is only known once the whole file is written).
extern const char LINE_RESTORE_MARKER[];

// Whether the text holds a LINE_RESTORE_MARKER line (a debug build's text).
bool hasLineRestores(std::string_view text);

// The text with every LINE_RESTORE_MARKER line replaced by "#line <next line> "<file>"".
// One pass; a text without markers comes back unchanged.
std::string resolveLineRestores(std::string_view text, std::string_view generatedFile);

} // namespace Kelvo6
