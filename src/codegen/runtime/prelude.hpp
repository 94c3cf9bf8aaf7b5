// The runtime prelude: the fixed C++ texts that every generated import.hpp carries (the
// dynamic runtime Value, the UTF-8 conversion helpers, the stream operator and the debug
// macros) and the selection of the include lines and of the optional pieces.
//
// The texts live as readable C++ under src/codegen/runtime/ and are embedded by the build
// byte for byte; each accessor below returns the whole text of one piece, ready to be written
// to the header stream as it is (every line ends with a line feed).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo6 {

// Appends to `out` the include lines (without line feed) that a program calling
// `calledFunctions` needs, each at most once: the seven fixed lines, then <iostream> when
// "print" is called, then one line per library group that has a called member.
void collectNeededIncludes(const std::set<std::string>& calledFunctions,
                           std::vector<std::string>& out);

// True when the program calls a function that works with wide-character Win32 text, so the
// header must define utf8_to_wide.
bool needsUtf8Conv(const std::set<std::string>& calledFunctions);

// Whether collectNeededIncludes or needsUtf8Conv ask whether `name` is called (other names
// change neither answer).
bool preludeAsksFor(std::string_view name);

// The runtime struct Value with its free operators; written by generateValueDefinition.
// Ends with an empty line after the last operator.
const std::string& runtimeValueDefinitionText();

// The debug support block (DBG_LOG, DBG_VAR, DBG_BREAK), written first in debug builds.
// Ends with an empty line.
const std::string& debugSupportText();

// The line and call records that run-time errors report, written right before the runtime
// Value, after the definitions of kelvo_source_file and kelvo_window_title.
const std::string& callTraceText();

// The report of uncaught errors, written right after utf8_to_acp.
const std::string& errorReportText();

// utf8_to_acp, always written right after the runtime Value.
const std::string& utf8ToAcpText();

// utf8_to_wide, written right after utf8_to_acp when needsUtf8Conv holds.
const std::string& utf8ToWideText();

// The screen-scale layout of window programs (kelvo_apply_dpi), written after the control
// property helpers of every program with a window.
const std::string& dpiScalingText();

// The fonts of window programs (kelvo_font_at_96), written right after dpiScalingText.
const std::string& windowFontText();

// operator<< for the runtime Value, written when the program calls "print". Ends with an
// empty line.
const std::string& streamOperatorText();

} // namespace Kelvo6
