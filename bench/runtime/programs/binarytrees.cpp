// binary-trees to depth 13: many short-lived trees and one long-lived one, built bottom-up.
// Nodes are owned by their parent and freed with it, as a tree of plain heap nodes.
#include <cstdio>
#include <memory>

struct Node {
    std::unique_ptr<Node> left, right;
};

static std::unique_ptr<Node> bottomUp(int depth) {
    auto node = std::make_unique<Node>();
    if (depth > 0) {
        node->left = bottomUp(depth - 1);
        node->right = bottomUp(depth - 1);
    }
    return node;
}

static long long check(const Node& tree) {
    if (!tree.left) return 1;
    return 1 + check(*tree.left) + check(*tree.right);
}

int main() {
    const int minDepth = 4, maxDepth = 13, stretchDepth = maxDepth + 1;
    std::printf("stretch tree of depth %d check: %lld\n", stretchDepth, check(*bottomUp(stretchDepth)));
    std::unique_ptr<Node> longLived = bottomUp(maxDepth);
    for (int depth = minDepth; depth <= maxDepth; depth += 2) {
        long long iterations = 1LL << (maxDepth - depth + minDepth);
        long long total = 0;
        for (long long i = 0; i < iterations; i++) total += check(*bottomUp(depth));
        std::printf("%lld trees of depth %d check: %lld\n", iterations, depth, total);
    }
    std::printf("long lived tree of depth %d check: %lld\n", maxDepth, check(*longLived));
    return 0;
}
