// Push 500,000 pseudo-random ints (the Park-Miller generator, seed 42) and sort them.
#include <algorithm>
#include <cstdio>
#include <vector>

// Sorts generated values below 1000000 and prints their count, minimum, middle element, maximum
// and sum.
int main() {
    const long long n = 500000;
    long long seed = 42;
    std::vector<long long> xs;
    for (long long i = 0; i < n; i++) {
        // The seed stays below 2^31, so the product fits in 64 bits.
        seed = seed * 48271 % 2147483647;
        xs.push_back(seed % 1000000);
    }
    std::sort(xs.begin(), xs.end());
    long long total = 0;
    for (long long x : xs) total += x;
    std::printf("%zu %lld %lld %lld %lld\n", xs.size(), xs[0], xs[n / 2], xs[n - 1], total);
    return 0;
}
