/*
 * Checks a table of function entries through its own queries and through the text it prints.
 * Entries come from makeEntry, and printed captures the listing so that it can be compared as a
 * whole. Together the tests fix that several entries may share a name, that these keep the order
 * of adding, and that names are listed in byte order.
 */
#include "library/replacement_table.hpp"

#include <gtest/gtest.h>

namespace Kelvo6 {
namespace {

FunctionEntry makeEntry(const std::string& name, std::vector<std::string> params,
                        const std::string& returnType, const std::string& code = "") {
    FunctionEntry entry;
    entry.name = name;
    entry.returnType = returnType;
    entry.paramTypes.assign(params.size(), "value");
    // Has to follow the line above, which still needs the size of params before it is moved away.
    entry.paramNames = std::move(params);
    entry.code = code;
    return entry;
}

std::string printed(const ReplacementTable& table) {
    testing::internal::CaptureStdout();
    table.print();
    return testing::internal::GetCapturedStdout();
}

TEST(ReplacementTable, EmptyTablePrintsOnlyTheHeader) {
    ReplacementTable table;
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(printed(table), "ReplacementTable (0 functions):\n");
}

// get answers null for an unknown name and getAll an empty list, so a caller can test the result
// and needs no exists call first.
TEST(ReplacementTable, UnknownNameIsAbsent) {
    ReplacementTable table;
    table.add(makeEntry("known", {}, "value"));
    EXPECT_EQ(table.get("unknown"), nullptr);
    EXPECT_FALSE(table.exists("unknown"));
    EXPECT_TRUE(table.getAll("unknown").empty());
    EXPECT_TRUE(table.exists("known"));
}

// get returns the overload that was added first. size counts entries, not names, so two names give
// 3 here.
TEST(ReplacementTable, OverloadsKeepTheirOrderAndAllCount) {
    ReplacementTable table;
    table.add(makeEntry("max", {"a", "b"}, "int", "first"));
    table.add(makeEntry("max", {"a", "b", "c"}, "value", "second"));
    table.add(makeEntry("min", {"a"}, "int"));
    EXPECT_EQ(table.size(), 3u);
    ASSERT_NE(table.get("max"), nullptr);
    EXPECT_EQ(table.get("max")->code, "first");
    auto all = table.getAll("max");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->code, "first");
    EXPECT_EQ(all[1]->code, "second");
    EXPECT_EQ(printed(table), "ReplacementTable (3 functions):\n"
                              "  max(a, b) -> int\n"
                              "  max(a, b, c) -> value\n"
                              "  min(a) -> int\n");
}

TEST(ReplacementTable, TableKeepsItsOwnCopy) {
    ReplacementTable table;
    FunctionEntry entry = makeEntry("f", {"x"}, "value", "original");
    table.add(entry);
    entry.code = "changed";
    EXPECT_EQ(table.get("f")->code, "original");
}

// Capitals come before the underscore and that before small letters, as their codes 65 to 90, 95
// and 97 to 122 say. The entries are added in another order, so the listing must be sorted.
TEST(ReplacementTable, ListingIsInByteOrderWithParametersUnchanged) {
    ReplacementTable table;
    table.add(makeEntry("clamp", {"x", "lo", "hi"}, "value"));
    table.add(makeEntry("Zeta", {}, "bool"));
    table.add(makeEntry("_under", {"int x"}, "string"));
    table.add(makeEntry("Alpha", {}, "int"));
    EXPECT_EQ(printed(table), "ReplacementTable (4 functions):\n"
                              "  Alpha() -> int\n"
                              "  Zeta() -> bool\n"
                              "  _under(int x) -> string\n"
                              "  clamp(x, lo, hi) -> value\n");
}

} // namespace
} // namespace Kelvo6
