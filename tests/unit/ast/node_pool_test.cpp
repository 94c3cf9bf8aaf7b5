// Nodes of every size share the pool's blocks: rooms handed out must never overlap, a freed
// room must come back only for a node of its own size class, and nodes larger than the pooled
// sizes must still work.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ast/node_pool.hpp"

namespace {

using namespace Kelvo6;

struct Room {
    unsigned char* bytes;
    std::size_t size;
};

void fill(const Room& room, std::size_t seed) {
    std::memset(room.bytes, static_cast<int>(seed & 0xFF), room.size);
}

bool holds(const Room& room, std::size_t seed) {
    for (std::size_t i = 0; i < room.size; ++i)
        if (room.bytes[i] != static_cast<unsigned char>(seed & 0xFF)) return false;
    return true;
}

TEST(NodePool, RoomsOfMixedSizesNeverOverlapAndAreReused) {
    const std::size_t sizes[] = {1, 8, 24, 48, 64, 184, 200, 512, 513, 4096};
    std::vector<Room> rooms;
    for (std::size_t round = 0; round < 3000; ++round) {
        const std::size_t size = sizes[round % (sizeof(sizes) / sizeof(sizes[0]))];
        Room room{static_cast<unsigned char*>(NodePool::allocate(size)), size};
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(room.bytes) % alignof(double), 0u);
        fill(room, rooms.size());
        rooms.push_back(room);
    }
    // Free every other room, then take rooms again: the new ones must not disturb the old.
    std::vector<Room> kept;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (i % 2 == 0) {
            NodePool::release(rooms[i].bytes, rooms[i].size);
        } else {
            kept.push_back(rooms[i]);
        }
    }
    std::vector<Room> again;
    for (std::size_t i = 0; i < rooms.size(); i += 2) {
        Room room{static_cast<unsigned char*>(NodePool::allocate(rooms[i].size)), rooms[i].size};
        fill(room, 0xA5);
        again.push_back(room);
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_TRUE(holds(kept[i], 2 * i + 1)) << i;
    for (const Room& room : again)
        ASSERT_TRUE(holds(room, 0xA5));
    for (const Room& room : kept)
        NodePool::release(room.bytes, room.size);
    for (const Room& room : again)
        NodePool::release(room.bytes, room.size);
}

// Texts kept by the pool share its blocks with the nodes: neither may overwrite the other,
// over many blocks and for texts past the pooled sizes too.
TEST(NodePool, KeptTextsAndNodesNeverOverlap) {
    std::vector<Room> nodes;
    std::vector<std::pair<const char*, std::string>> texts;
    for (std::size_t round = 0; round < 20000; ++round) {
        Room room{static_cast<unsigned char*>(NodePool::allocate(8 + round % 120)), 8 + round % 120};
        fill(room, round);
        nodes.push_back(room);
        const std::string text(round % 700, static_cast<char>('a' + round % 26));
        texts.emplace_back(NodePool::keepText(text.data(), text.size()), text);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
        ASSERT_TRUE(holds(nodes[i], i)) << i;
    for (const auto& text : texts) {
        if (text.second.empty()) {
            EXPECT_EQ(text.first, nullptr);
            continue;
        }
        ASSERT_EQ(std::string(text.first, text.second.size()), text.second);
    }
    for (const Room& room : nodes)
        NodePool::release(room.bytes, room.size);
    for (const auto& text : texts)
        NodePool::releaseText(text.first, text.second.size());
}

} // namespace
