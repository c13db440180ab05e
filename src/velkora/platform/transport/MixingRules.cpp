/*
 * Turns pure-species and binary values into mixture values: Wilke's weighted average, and
 * mixture-averaged diffusion coefficients from either a full n by n binary matrix or a packed
 * upper triangle of scaled inverse coefficients, the packed form visiting each pair once and
 * adding it to both species' sums.
 */
#include "velkora/platform/transport/MixingRules.h"

#include <cmath>

#include "velkora/platform/numerics/VectorMath.h" // last: kernels

namespace Velkora
{

double wilkeAverage(size_t n, const double* X, const double* v, const double* mu, const double* M)
{
    double sum = 0.0;
    for (size_t k = 0; k < n; k++) {
        if (X[k] == 0.0) {
            continue;
        }
        double denominator = 0.0;
        for (size_t j = 0; j < n; j++) {
            // For j == k, a = 2 and the divisor is sqrt(8 * 2) = 4, so Phi_kk = 4 / 4 = 1: each
            // present species counts its own mole fraction once in its denominator.
            double a = 1.0 + std::sqrt(mu[k] / mu[j]) * std::pow(M[j] / M[k], 0.25);
            denominator += X[j] * a * a / std::sqrt(8.0 * (1.0 + M[k] / M[j]));
        }
        sum += X[k] * v[k] / denominator;
    }
    return sum;
}

void mixtureAveragedDiffusion(size_t n, const double* X, const double* Y, const double* binary, double* d)
{
    for (size_t k = 0; k < n; k++) {
        double sum = 0.0;
        for (size_t j = 0; j < n; j++) {
            if (j != k) {
                sum += X[j] / binary[j * n + k];
            }
        }
        // A zero sum means no other species is present, as for a pure species, so the diagonal
        // self-diffusion coefficient is returned instead of dividing by zero.
        d[k] = sum > 0.0 ? (1.0 - Y[k]) / sum : binary[k * n + k];
    }
}

namespace
{
// Kept inside this file: a cloned function's resolver would be exported.
VELKORA_KERNEL void packedKernel(size_t n, const double* __restrict X, const double* Y,
                                  const double* __restrict packed, double scale, double* __restrict d)
{
    // sum_k = sum_{j != k} X_j / D_jk, each pair adding to both of its sums.
    for (size_t k = 0; k < n; k++) {
        d[k] = 0.0;
    }
    // Row j holds n - j entries, row[0] the diagonal (k = j) and row[k - j] for k > j; the inner
    // loop starts at j + 1, so no diagonal enters a sum.
    const double* row = packed; // row j: k = j, ..., n - 1
    for (size_t j = 0; j < n; j++) {
        const double xj = X[j];
        double own = 0.0;
#pragma omp simd reduction(+ : own)
        for (size_t k = j + 1; k < n; k++) {
            d[k] += xj * row[k - j];
            own += X[k] * row[k - j];
        }
        d[j] += own;
        row += n - j;
    }
    row = packed;
    for (size_t k = 0; k < n; k++) {
        const double sum = scale * d[k];
        // The diagonal row[0] stores 1 / (scale D_kk), so 1 / (scale row[0]) gives D_kk back.
        d[k] = sum > 0.0 ? (1.0 - Y[k]) / sum : 1.0 / (scale * row[0]); // pure: self-diffusion
        row += n - k;
    }
}
} // namespace

void mixtureAveragedDiffusionPacked(size_t n, const double* X, const double* Y, const double* packed, double scale,
                                    double* d)
{
    packedKernel(n, X, Y, packed, scale, d);
}

} // namespace Velkora
