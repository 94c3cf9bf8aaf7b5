-- binary-trees to depth 13: many short-lived trees and one long-lived one, built bottom-up.
local function bottomUp(depth)
  if depth == 0 then return { left = nil, right = nil } end
  return { left = bottomUp(depth - 1), right = bottomUp(depth - 1) }
end

local function check(tree)
  if tree.left == nil then return 1 end
  return 1 + check(tree.left) + check(tree.right)
end

local minDepth, maxDepth = 4, 13
local stretchDepth = maxDepth + 1
print("stretch tree of depth " .. stretchDepth .. " check: " .. check(bottomUp(stretchDepth)))
local longLived = bottomUp(maxDepth)
for depth = minDepth, maxDepth, 2 do
  local iterations = 1
  for _ = 1, maxDepth - depth + minDepth do iterations = iterations * 2 end
  local total = 0
  for _ = 1, iterations do total = total + check(bottomUp(depth)) end
  print(iterations .. " trees of depth " .. depth .. " check: " .. total)
end
print("long lived tree of depth " .. maxDepth .. " check: " .. check(longLived))
