// fannkuch-redux 9: every permutation of 0..8 in the order of the counting scheme, the
// flips of each (reverse the first perm[0] + 1 elements until 0 leads), their checksum
// and the most flips.
#include <cstdio>
#include <utility>
#include <vector>

int main() {
    const int n = 9;
    std::vector<int> perm(n, 0), perm1(n, 0), counts(n, 0);
    for (int i = 0; i < n; i++) perm1[i] = i;
    int maxFlips = 0, checksum = 0, permCount = 0, r = n;
    bool more = true;
    while (more) {
        while (r != 1) {
            counts[r - 1] = r;
            r--;
        }
        for (int i = 0; i < n; i++) perm[i] = perm1[i];
        int flips = 0;
        int k = perm[0];
        while (k != 0) {
            for (int lo = 0, hi = k; lo < hi; lo++, hi--) std::swap(perm[lo], perm[hi]);
            flips++;
            k = perm[0];
        }
        if (flips > maxFlips) maxFlips = flips;
        checksum += permCount % 2 == 0 ? flips : -flips;
        bool stepped = false;
        while (!stepped && more) {
            if (r == n) {
                more = false;
            } else {
                int lead = perm1[0];
                for (int i = 0; i < r; i++) perm1[i] = perm1[i + 1];
                perm1[r] = lead;
                counts[r] -= 1;
                if (counts[r] > 0) stepped = true; else r++;
            }
        }
        permCount++;
    }
    std::printf("%d\nPfannkuchen(%d) = %d\n", checksum, n, maxFlips);
    return 0;
}
