// Name sets: positions in first-added order, through the small in-place search and the table
// as it grows, and after being cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/name_set.hpp"

namespace Kelvo6 {
namespace {

// Names of many lengths, some of them prefixes of others and some of whole 8-byte words.
std::vector<std::string> sampleNames(std::size_t count) {
    std::vector<std::string> names;
    names.push_back("");
    for (std::size_t i = 1; i < count; ++i)
        names.push_back(std::string(i % 19, 'a') + std::to_string(i));
    return names;
}

TEST(NameSet, PositionsAndLookupsAtEverySize) {
    for (const std::size_t count : {1u, 8u, 9u, 17u, 1000u}) {
        SCOPED_TRACE(count);
        const std::vector<std::string> names = sampleNames(count);
        NameSet set;
        // The last round makes room for the names first.
        for (int round = 0; round < 3; ++round) {
            set.clear();
            if (round == 2) set.reserve(count);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const auto added = set.add(names[i]);
                EXPECT_TRUE(added.second);
                EXPECT_EQ(added.first, i);
            }
            ASSERT_EQ(set.size(), names.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                EXPECT_EQ(set.find(names[i]), i);
                EXPECT_EQ(set.add(names[i]), std::make_pair(i, false));
                EXPECT_EQ(set.names()[i], names[i]);
            }
            EXPECT_FALSE(set.contains("absent"));
            EXPECT_FALSE(set.contains(names.back() + "x"));
            EXPECT_EQ(set.size(), names.size());
        }
    }
}

// Long lists are entered on several threads: every name is found at its position, and a name
// that comes twice, wherever the two are, is found whatever the number of threads.
TEST(NameSet, DistinctNamesOnSeveralThreads) {
    const std::vector<std::string> names = sampleNames(100000);
    const std::vector<std::string_view> views(names.begin(), names.end());
    for (const unsigned threads : {1u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        NameSet set;
        set.insert("left over");
        ASSERT_TRUE(set.assignDistinct(views, threads));
        ASSERT_EQ(set.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            ASSERT_EQ(set.find(names[i]), i);
        EXPECT_FALSE(set.contains("left over"));
        EXPECT_FALSE(set.contains(names.back() + "x"));
        EXPECT_EQ(set.add("new one"), std::make_pair(names.size(), true));

        const struct {
            std::size_t from, to; // names[to] becomes a copy of names[from]
        } repeats[] = {{0, 1}, {5, 99999}, {50000, 50001}, {99998, 99999}, {7, 7 + 65536}};
        for (const auto& r : repeats) {
            SCOPED_TRACE(r.to);
            std::vector<std::string_view> twice = views;
            twice[r.to] = names[r.from];
            EXPECT_FALSE(set.assignDistinct(twice, threads));
            EXPECT_TRUE(set.empty());
        }
    }
}

TEST(NameSet, PairsOfNames) {
    NamePairSet pairs;
    const std::string ok = "ok", click = "click";
    pairs.emplace(ok, click);
    EXPECT_EQ(pairs.count({"ok", "click"}), 1u);
    EXPECT_EQ(pairs.count({"click", "ok"}), 0u);
    EXPECT_EQ(pairs.count({"ok", "dblclick"}), 0u);
}

} // namespace
} // namespace Kelvo6
