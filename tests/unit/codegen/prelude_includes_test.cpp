// Include selection and the wide-text test of the runtime prelude.
#include "codegen/runtime/prelude.hpp"

#include <gtest/gtest.h>

namespace Kelvo6 {
namespace {

// These lines are added whatever is called, and in this order, which the comparisons of whole
// lists depend on.
const std::vector<std::string> FIXED = {
    "#include <windows.h>", "#include <string>", "#include <vector>",     "#include <map>",
    "#include <sstream>",   "#include <memory>", "#include <commctrl.h>",
};

std::vector<std::string> fixedThen(const std::vector<std::string>& extra) {
    std::vector<std::string> lines = FIXED;
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

// Starts from an empty list, so the result shows every line that was added; a list that already
// has entries is tested in IncludeSelectionOut.
std::vector<std::string> includesFor(const std::set<std::string>& called) {
    std::vector<std::string> out;
    collectNeededIncludes(called, out);
    return out;
}

struct IncludeCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique and made of letters, digits and underscores.
    const char* label;
    // A set hands the names over sorted, not in the order written in the case, so the expected
    // order of the lines cannot come from the order of the calls.
    std::set<std::string> called;
    std::vector<std::string> extra; // lines expected after the seven fixed ones
};

class IncludeSelection : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeSelection, AddsTheFixedLinesThenTheGroupsInTableOrder) {
    const IncludeCase& c = GetParam();
    EXPECT_EQ(includesFor(c.called), fixedThen(c.extra));
}

// The groups come out as fstream, cmath, cstdlib, ctime, filesystem, cstdio, algorithm, with
// iostream ahead of them when print is called. A name may belong to two groups: abs brings in
// cmath and cstdlib. Several names of one group add its line once: min, max, sqrt and sort
// together add just cmath and algorithm.
INSTANTIATE_TEST_SUITE_P(
    Prelude, IncludeSelection,
    ::testing::Values(
        IncludeCase{"nothing", {}, {}},
        IncludeCase{"unrelated", {"alert", "myHelper", "setText"}, {}},
        IncludeCase{"print", {"print"}, {"#include <iostream>"}},
        IncludeCase{"abs_in_two_groups", {"abs"}, {"#include <cmath>", "#include <cstdlib>"}},
        IncludeCase{"max_in_two_groups", {"max"}, {"#include <cmath>", "#include <algorithm>"}},
        IncludeCase{"min_once_per_group",
                    {"min", "max", "sqrt", "sort"},
                    {"#include <cmath>", "#include <algorithm>"}},
        IncludeCase{"each_group",
                    {"readFile", "pow", "rand", "clock", "fileExists", "sprintf", "unique"},
                    {"#include <fstream>", "#include <cmath>", "#include <cstdlib>",
                     "#include <ctime>", "#include <filesystem>", "#include <cstdio>",
                     "#include <algorithm>"}},
        IncludeCase{"print_before_groups_whatever_the_name_order",
                    {"appendFile", "print", "upper_bound"},
                    {"#include <iostream>", "#include <fstream>", "#include <algorithm>"}},
        IncludeCase{"last_member_of_each_group",
                    {"appendFile", "max", "exit", "mktime", "getPathInfo", "fprintf"},
                    {"#include <fstream>", "#include <cmath>", "#include <cstdlib>",
                     "#include <ctime>", "#include <filesystem>", "#include <cstdio>",
                     "#include <algorithm>"}},
        // Names match whole and case-sensitively.
        IncludeCase{"near_misses", {"Print", "printLine", "Sqrt", "time2", "sorted"}, {}}),
    [](const ::testing::TestParamInfo<IncludeCase>& info) { return info.param.label; });

TEST(IncludeSelectionOut, NeverRepeatsALineAlreadyInTheList) {
    // Two lines are there already, one fixed and one from a group. Both keep their place at the
    // front, the other six fixed lines follow, and sqrt adds nothing, which leaves the iostream
    // line for print at the end.
    std::vector<std::string> out = {"#include <map>", "#include <cmath>"};
    collectNeededIncludes({"sqrt", "print"}, out);
    const std::vector<std::string> expected = {
        "#include <map>",    "#include <cmath>",      "#include <windows.h>",
        "#include <string>", "#include <vector>",     "#include <sstream>",
        "#include <memory>", "#include <commctrl.h>", "#include <iostream>"};
    EXPECT_EQ(out, expected);
}

TEST(WideTextTest, EveryWideTextFunctionSwitchesItOn) {
    const char* names[] = {"messageBox",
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
                           "alert"};
    for (const char* name : names) {
        EXPECT_TRUE(needsUtf8Conv({name})) << name;
        // The set is sorted, so the name can stand at the front or in the middle: alert comes
        // before print, shellExecute between print and zzz. The answer must not depend on that
        // place.
        EXPECT_TRUE(needsUtf8Conv({"print", name, "zzz"})) << name;
    }
}

TEST(WideTextTest, OtherNamesLeaveItOff) {
    EXPECT_FALSE(needsUtf8Conv({}));
    EXPECT_FALSE(needsUtf8Conv({"print", "readFile", "sqrt", "setText"}));
    // Neither a longer name that starts with a known one, such as messageBoxes, nor a difference
    // in capitals, as in messagebox, may count as a match.
    EXPECT_FALSE(needsUtf8Conv({"Alert", "alert2", "messagebox", "messageBoxes", "MessageBoxW"}));
}

} // namespace
} // namespace Kelvo6
