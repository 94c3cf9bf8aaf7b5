#include "codegen/runtime/prelude.hpp"

#include <algorithm>
#include <cstddef>

#include "support/name_set.hpp"

namespace Kelvo6 {

// Defined by the sources that the build generates from codegen/runtime/*.hpp.
extern const char runtimeText_value_struct[];
extern const std::size_t runtimeText_value_struct_size;
extern const char runtimeText_call_trace[];
extern const std::size_t runtimeText_call_trace_size;
extern const char runtimeText_error_report[];
extern const std::size_t runtimeText_error_report_size;
extern const char runtimeText_debug_support[];
extern const std::size_t runtimeText_debug_support_size;
extern const char runtimeText_utf8_to_acp[];
extern const std::size_t runtimeText_utf8_to_acp_size;
extern const char runtimeText_utf8_to_wide[];
extern const std::size_t runtimeText_utf8_to_wide_size;
extern const char runtimeText_dpi_scaling[];
extern const std::size_t runtimeText_dpi_scaling_size;
extern const char runtimeText_window_font[];
extern const std::size_t runtimeText_window_font_size;
extern const char runtimeText_stream_operator[];
extern const std::size_t runtimeText_stream_operator_size;

namespace {

struct IncludeGroup {
    std::vector<const char*> names;
    const char* line;
};

// Library groups in the order their include lines are added; a name may sit in several.
const std::vector<IncludeGroup>& includeGroups() {
    static const std::vector<IncludeGroup> groups = {
        {{"writeFile", "readFile", "appendFile"}, "#include <fstream>"},
        {{"sin", "cos", "tan", "asin", "acos", "atan", "sqrt", "pow", "exp", "log", "log10", "abs",
          "ceil", "floor", "round", "min", "max"},
         "#include <cmath>"},
        {{"rand", "srand", "atoi", "atof", "abs", "exit"}, "#include <cstdlib>"},
        {{"time", "clock", "gmtime", "localtime", "mktime"}, "#include <ctime>"},
        {{"createDirectory", "listFiles", "fileExists", "directoryExists", "deleteFile", "copyFile",
          "moveFile", "getPathInfo"},
         "#include <filesystem>"},
        {{"printf", "sprintf", "fprintf"}, "#include <cstdio>"},
        {{"sort", "reverse", "find", "count", "max", "min", "remove", "unique", "lower_bound",
          "upper_bound"},
         "#include <algorithm>"},
    };
    return groups;
}

// Functions that pass text to or from the wide-character Win32 interfaces.
const std::vector<const char*> WIDE_TEXT_FUNCTIONS = {
    "messageBox",
    "messageBoxOk",
    "messageBoxOkCancel",
    "messageBoxYesNo",
    "messageBoxInfo",
    "messageBoxWarning",
    "messageBoxError",
    "messageBoxRetryCancel",
    "messageBoxAbortRetryIgnore",
    "openFileDialog",
    "saveFileDialog",
    "shellExecute",
    "openUrl",
    "clipboardSetText",
    "clipboardGetText",
    "getUserName",
    "getComputerName",
    "getModuleFileName",
    "getCommandLine",
    "findWindow",
    "outputDebugString",
    "setCurrentDirectory",
    "getEnvironmentVariable",
    "setEnvironmentVariable",
    "getLastErrorString",
    "alert",
};

void addOnce(std::vector<std::string>& out, const std::string& line) {
    if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
}

bool callsAny(const std::set<std::string>& calledFunctions, const std::vector<const char*>& names) {
    for (const char* name : names) {
        if (calledFunctions.count(name)) return true;
    }
    return false;
}

} // namespace

void collectNeededIncludes(const std::set<std::string>& calledFunctions,
                           std::vector<std::string>& out) {
    for (const char* line :
         {"#include <windows.h>", "#include <string>", "#include <vector>", "#include <map>",
          "#include <sstream>", "#include <memory>", "#include <commctrl.h>"}) {
        addOnce(out, line);
    }
    if (calledFunctions.count("print")) addOnce(out, "#include <iostream>");
    for (const IncludeGroup& group : includeGroups()) {
        if (callsAny(calledFunctions, group.names)) addOnce(out, group.line);
    }
}

bool needsUtf8Conv(const std::set<std::string>& calledFunctions) {
    return callsAny(calledFunctions, WIDE_TEXT_FUNCTIONS);
}

bool preludeAsksFor(std::string_view name) {
    static const NameSet asked = [] {
        NameSet names;
        names.insert("print");
        for (const IncludeGroup& group : includeGroups())
            for (const char* member : group.names)
                names.insert(member);
        for (const char* member : WIDE_TEXT_FUNCTIONS)
            names.insert(member);
        return names;
    }();
    return asked.contains(name);
}

const std::string& runtimeValueDefinitionText() {
    static const std::string text(runtimeText_value_struct, runtimeText_value_struct_size);
    return text;
}

const std::string& callTraceText() {
    static const std::string text(runtimeText_call_trace, runtimeText_call_trace_size);
    return text;
}

const std::string& errorReportText() {
    static const std::string text(runtimeText_error_report, runtimeText_error_report_size);
    return text;
}

const std::string& debugSupportText() {
    static const std::string text(runtimeText_debug_support, runtimeText_debug_support_size);
    return text;
}

const std::string& utf8ToAcpText() {
    static const std::string text(runtimeText_utf8_to_acp, runtimeText_utf8_to_acp_size);
    return text;
}

const std::string& utf8ToWideText() {
    static const std::string text(runtimeText_utf8_to_wide, runtimeText_utf8_to_wide_size);
    return text;
}

const std::string& dpiScalingText() {
    static const std::string text(runtimeText_dpi_scaling, runtimeText_dpi_scaling_size);
    return text;
}

const std::string& windowFontText() {
    static const std::string text(runtimeText_window_font, runtimeText_window_font_size);
    return text;
}

const std::string& streamOperatorText() {
    static const std::string text(runtimeText_stream_operator, runtimeText_stream_operator_size);
    return text;
}

} // namespace Kelvo6
