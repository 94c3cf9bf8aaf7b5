"""fannkuch-redux 9: every permutation of 0..8 in the order of the counting scheme, the
flips of each (reverse the first perm[0] + 1 elements until 0 leads), their checksum and
the most flips."""


def main():
    n = 9
    perm = [0] * n
    perm1 = list(range(n))
    counts = [0] * n
    max_flips = checksum = perm_count = 0
    r = n
    more = True
    while more:
        while r != 1:
            counts[r - 1] = r
            r -= 1
        for i in range(n):
            perm[i] = perm1[i]
        flips = 0
        k = perm[0]
        while k != 0:
            lo, hi = 0, k
            while lo < hi:
                perm[lo], perm[hi] = perm[hi], perm[lo]
                lo += 1
                hi -= 1
            flips += 1
            k = perm[0]
        if flips > max_flips:
            max_flips = flips
        if perm_count % 2 == 0:
            checksum += flips
        else:
            checksum -= flips
        stepped = False
        while not stepped and more:
            if r == n:
                more = False
            else:
                lead = perm1[0]
                for i in range(r):
                    perm1[i] = perm1[i + 1]
                perm1[r] = lead
                counts[r] -= 1
                if counts[r] > 0:
                    stepped = True
                else:
                    r += 1
        perm_count += 1
    print(checksum)
    print("Pfannkuchen(%d) = %d" % (n, max_flips))


main()
