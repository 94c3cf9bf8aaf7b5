"""binary-trees to depth 13: many short-lived trees and one long-lived one, built bottom-up."""


class Node:
    __slots__ = ("left", "right")

    def __init__(self, left, right):
        self.left = left
        self.right = right


def bottom_up(depth):
    if depth == 0:
        return Node(None, None)
    return Node(bottom_up(depth - 1), bottom_up(depth - 1))


def check(tree):
    if tree.left is None:
        return 1
    return 1 + check(tree.left) + check(tree.right)


min_depth, max_depth = 4, 13
stretch_depth = max_depth + 1
print("stretch tree of depth", stretch_depth, "check:", check(bottom_up(stretch_depth)))
long_lived = bottom_up(max_depth)
for depth in range(min_depth, max_depth + 1, 2):
    iterations = 2 ** (max_depth - depth + min_depth)
    total = 0
    for _ in range(iterations):
        total += check(bottom_up(depth))
    print(iterations, "trees of depth", depth, "check:", total)
print("long lived tree of depth", max_depth, "check:", check(long_lived))
