// spectral-norm of the 500 x 500 matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1),
// by ten rounds of the power method. Every product makes a new vector.
#include <cmath>
#include <cstdio>
#include <vector>

// Estimates the largest singular value of a matrix whose entries are computed on demand and never
// stored. main passes u and v through timesAtA in turn, and the last pair gives the estimate. The
// integer division here is exact, since one of two neighbouring integers is even.
static double evalA(long long i, long long j) {
    return 1.0 / ((i + j) * (i + j + 1) / 2 + i + 1);
}

static std::vector<double> timesA(int n, const std::vector<double>& v) {
    std::vector<double> result(n, 0.0);
    for (int i = 0; i < n; i++) {
        double sum = 0.0;
        for (int j = 0; j < n; j++) sum += evalA(i, j) * v[j];
        result[i] = sum;
    }
    return result;
}

static std::vector<double> timesAt(int n, const std::vector<double>& v) {
    std::vector<double> result(n, 0.0);
    for (int i = 0; i < n; i++) {
        double sum = 0.0;
        // Swapped indices read the matrix by columns, which multiplies by its transpose.
        for (int j = 0; j < n; j++) sum += evalA(j, i) * v[j];
        result[i] = sum;
    }
    return result;
}

static std::vector<double> timesAtA(int n, const std::vector<double>& v) {
    return timesAt(n, timesA(n, v));
}

int main() {
    const int n = 500;
    std::vector<double> u(n, 1.0), v(n, 0.0);
    for (int round = 0; round < 10; round++) {
        v = timesAtA(n, u);
        u = timesAtA(n, v);
    }
    double vBv = 0.0, vv = 0.0;
    for (int i = 0; i < n; i++) {
        vBv += u[i] * v[i];
        vv += v[i] * v[i];
    }
    // u is timesAtA of v, so the quotient estimates that product's largest eigenvalue, and its
    // root the norm.
    std::printf("%.6f\n", std::sqrt(vBv / vv));
    return 0;
}
