-- spectral-norm of the 500 x 500 matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1),
-- by ten rounds of the power method. Every product makes a new array.
local function evalA(i, j)
  return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)
end

local function timesA(n, v)
  local result = {}
  for i = 0, n - 1 do
    local sum = 0.0
    for j = 0, n - 1 do
      sum = sum + evalA(i, j) * v[j + 1]
    end
    result[i + 1] = sum
  end
  return result
end

local function timesAt(n, v)
  local result = {}
  for i = 0, n - 1 do
    local sum = 0.0
    for j = 0, n - 1 do
      sum = sum + evalA(j, i) * v[j + 1]
    end
    result[i + 1] = sum
  end
  return result
end

local function timesAtA(n, v)
  return timesAt(n, timesA(n, v))
end

local n = 500
local u, v = {}, {}
for i = 1, n do u[i] = 1.0 end
for _ = 1, 10 do
  v = timesAtA(n, u)
  u = timesAtA(n, v)
end
local vBv, vv = 0.0, 0.0
for i = 1, n do
  vBv = vBv + u[i] * v[i]
  vv = vv + v[i] * v[i]
end
print(string.format("%.6f", math.sqrt(vBv / vv)))
