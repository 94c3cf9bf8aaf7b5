-- Push 500,000 pseudo-random ints (the Park-Miller generator, seed 42) and sort them.
local n = 500000
local seed = 42
local xs = {}
for _ = 1, n do
  seed = seed * 48271 % 2147483647
  xs[#xs + 1] = seed % 1000000
end
table.sort(xs)
local total = 0
for _, x in ipairs(xs) do total = total + x end
print(#xs .. " " .. xs[1] .. " " .. xs[n // 2 + 1] .. " " .. xs[n] .. " " .. total)
