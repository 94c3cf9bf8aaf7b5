-- Word count over a text of 50,000 words drawn from a vocabulary of 250 by the
-- Park-Miller generator (seed 42): each word is counted through a table lookup.
local seed = 42
local words = {}
for _ = 1, 50000 do
  seed = seed * 48271 % 2147483647
  words[#words + 1] = "w" .. (seed % 250)
end
local freq = {}
local distinct = 0
for _, w in ipairs(words) do
  if freq[w] ~= nil then
    freq[w] = freq[w] + 1
  else
    freq[w] = 1
    distinct = distinct + 1
  end
end
local most, mostCount = 0, 0
for _, c in pairs(freq) do
  if c > most then
    most = c
    mostCount = 0
  end
  if c == most then mostCount = mostCount + 1 end
end
print(distinct .. " " .. most .. " " .. mostCount .. " " .. freq["w0"] .. " " .. freq["w249"])
