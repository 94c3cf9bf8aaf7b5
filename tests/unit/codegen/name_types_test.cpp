// Type words by name: look-ups, erasing and entering again, through the in-place search and the
// table as it grows, and after being emptied; signatures by name likewise.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "codegen/names/name_types.hpp"
#include "codegen/names/signature_table.hpp"

namespace Kelvo6 {
namespace {

TEST(NameTypes, LookupsEraseAndReenterAtEverySize) {
    for (const std::size_t count : {1u, 16u, 17u, 40u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i)
            names.push_back(std::string(i % 11, 'n') + std::to_string(i));
        NameTypes table;
        for (int round = 0; round < 2; ++round) {
            table.clear();
            EXPECT_TRUE(table.empty());
            for (const std::string& name : names)
                table[name] = "t" + name;
            ASSERT_EQ(table.size(), count);
            for (const std::string& name : names) {
                ASSERT_NE(table.find(name), nullptr);
                EXPECT_EQ(*table.find(name), "t" + name);
                EXPECT_EQ(table.at(name), "t" + name);
            }
            EXPECT_EQ(table.find("absent"), nullptr);
            EXPECT_THROW(table.at("absent"), std::out_of_range);
            // Every other name erased, then entered again with a new type word.
            for (std::size_t i = 0; i < count; i += 2)
                table.erase(names[i]);
            table.erase("absent");
            EXPECT_EQ(table.size(), count / 2);
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_EQ(table.count(names[i]), i % 2);
            for (std::size_t i = 0; i < count; i += 2) {
                EXPECT_EQ(table[names[i]], "");
                table[names[i]] = "again";
            }
            EXPECT_EQ(table.size(), count);
            EXPECT_EQ(*table.find(names[0]), "again");
        }
    }
}

TEST(NameTypes, EqualWhateverTheOrderOfEntering) {
    NameTypes a = {{"p", "Point"}, {"q", "value"}};
    NameTypes b;
    b["gone"] = "x";
    b["q"] = "value";
    b["p"] = "Point";
    EXPECT_NE(a, b);
    b.erase("gone");
    EXPECT_EQ(a, b);
    b["q"] = "int";
    EXPECT_NE(a, b);
}

TEST(SignatureTable, EntriesByName) {
    SignatureTable table;
    const auto first = table.tryAdd("f");
    EXPECT_TRUE(first.second);
    first.first->returnType = "int";
    EXPECT_FALSE(table.tryAdd("f").second);
    table["g"].paramTypes = {"int", ""};
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("f").returnType, "int");
    EXPECT_EQ(table.find("g")->paramTypes.size(), 2u);
    EXPECT_EQ(table.find("h"), nullptr);
    EXPECT_THROW(table.at("h"), std::out_of_range);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("f"), nullptr);
}

// A long table is kept in runs of entries: every entry keeps its place and its name, and a
// reference stays valid as it grows.
TEST(SignatureTable, LongTablesKeepEveryEntryInPlace) {
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i)
        names.push_back("f" + std::to_string(i));
    SignatureTable byOne;
    FunctionSignature* first = byOne.tryAdd(names[0]).first;
    first->returnType = "type 0";
    for (std::size_t i = 1; i < names.size(); ++i)
        byOne[names[i]].returnType = "type " + std::to_string(i);
    EXPECT_EQ(first, byOne.find(names[0]));
    ASSERT_EQ(byOne.size(), names.size());
    for (std::size_t i = 0; i < names.size(); i += 997)
        EXPECT_EQ(byOne.at(names[i]).returnType, "type " + std::to_string(i));
    EXPECT_EQ(byOne.at(names.back()).returnType, "type 9999");
    EXPECT_FALSE(byOne.tryAdd("f0").second);
    byOne.clear();
    EXPECT_TRUE(byOne.empty());
}

} // namespace
} // namespace Kelvo6
