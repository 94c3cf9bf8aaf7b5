"""spectral-norm of the 500 x 500 matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1),
by ten rounds of the power method. Every product makes a new list."""
from math import sqrt


def eval_a(i, j):
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)


def times_a(n, v):
    result = [0.0] * n
    for i in range(n):
        total = 0.0
        for j in range(n):
            total += eval_a(i, j) * v[j]
        result[i] = total
    return result


def times_at(n, v):
    result = [0.0] * n
    for i in range(n):
        total = 0.0
        for j in range(n):
            total += eval_a(j, i) * v[j]
        result[i] = total
    return result


def times_ata(n, v):
    return times_at(n, times_a(n, v))


n = 500
u = [1.0] * n
v = [0.0] * n
for _ in range(10):
    v = times_ata(n, u)
    u = times_ata(n, v)
vBv = 0.0
vv = 0.0
for i in range(n):
    vBv += u[i] * v[i]
    vv += v[i] * v[i]
print("%.6f" % sqrt(vBv / vv))
