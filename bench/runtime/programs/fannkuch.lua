-- fannkuch-redux 9: every permutation of 0..8 in the order of the counting scheme, the
-- flips of each (reverse the first perm[0] + 1 elements until 0 leads), their checksum
-- and the most flips. Arrays are indexed from 0 as in the other versions.
local n = 9
local perm, perm1, counts = {}, {}, {}
for i = 0, n - 1 do
  perm[i], perm1[i], counts[i] = 0, i, 0
end
local maxFlips, checksum, permCount, r = 0, 0, 0, n
local more = true
while more do
  while r ~= 1 do
    counts[r - 1] = r
    r = r - 1
  end
  for i = 0, n - 1 do perm[i] = perm1[i] end
  local flips = 0
  local k = perm[0]
  while k ~= 0 do
    local lo, hi = 0, k
    while lo < hi do
      perm[lo], perm[hi] = perm[hi], perm[lo]
      lo = lo + 1
      hi = hi - 1
    end
    flips = flips + 1
    k = perm[0]
  end
  if flips > maxFlips then maxFlips = flips end
  if permCount % 2 == 0 then checksum = checksum + flips else checksum = checksum - flips end
  local stepped = false
  while not stepped and more do
    if r == n then
      more = false
    else
      local lead = perm1[0]
      for i = 0, r - 1 do perm1[i] = perm1[i + 1] end
      perm1[r] = lead
      counts[r] = counts[r] - 1
      if counts[r] > 0 then stepped = true else r = r + 1 end
    end
  end
  permCount = permCount + 1
end
print(checksum)
print("Pfannkuchen(" .. n .. ") = " .. maxFlips)
