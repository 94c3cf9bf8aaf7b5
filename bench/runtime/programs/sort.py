"""Push 500,000 pseudo-random ints (the Park-Miller generator, seed 42) and sort them."""
n = 500000
seed = 42
xs = []
for _ in range(n):
    seed = seed * 48271 % 2147483647
    xs.append(seed % 1000000)
xs.sort()
total = 0
for x in xs:
    total += x
print(len(xs), xs[0], xs[n // 2], xs[n - 1], total)
