// Name sets: positions in first-added order, through the small in-place search and the table
// as it grows, and after being cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/name_set.hpp"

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
