/*
 * Stores the block-tridiagonal Jacobian as three m by m blocks per block row in m_steady and
 * factors it by block LU. The caller fills m_steady between startEvaluation and finishEvaluation;
 * refactorTransient copies it to m_lu, subtracts rdt times the mask from the diagonal and
 * eliminates row by row, keeping each pivoted diagonal factor and X = D'^{-1} U. solve then sweeps
 * forward through the rows and back through X. If a diagonal block runs out of pivots, the shifted
 * matrix is factored in m_band instead and solve uses that.
 */
#include "velkora/platform/numerics/BlockTridiagonalJacobian.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "velkora/platform/numerics/VectorMath.h"

namespace Velkora
{

namespace
{
// The dense kernels of the block LU, row-major m by m blocks. Kept inside
// this file: a cloned function's resolver would be exported.

// D -= L X.
VELKORA_KERNEL void subtractProduct(size_t m, const double* __restrict L, const double* __restrict X,
                                    double* __restrict D)
{
    // The r, k, c loop order lets the innermost loop walk rows of X and D contiguously, and a zero
    // entry of L skips its whole row update; restrict requires L, X and D not to overlap, as the
    // distinct blocks passed by refactorTransient do not.
    for (size_t r = 0; r < m; r++) {
        double* d = D + r * m;
        for (size_t k = 0; k < m; k++) {
            const double l = L[r * m + k];
            if (l != 0.0) {
                const double* x = X + k * m;
                for (size_t c = 0; c < m; c++) {
                    d[c] -= l * x[c];
                }
            }
        }
    }
}

// LU of D with row interchanges, in place; the first column without a
// usable pivot, or -1.
VELKORA_KERNEL long factorBlock(size_t m, double* __restrict D, int* __restrict piv)
{
    for (size_t k = 0; k < m; k++) {
        size_t p = k;
        double big = std::abs(D[k * m + k]);
        for (size_t r = k + 1; r < m; r++) {
            // Partial pivoting picks the row with the largest magnitude in column k at or below
            // the diagonal; for D = [[0, 1], [2, 3]] column 0 picks row 1, so piv[0] = 1.
            if (std::abs(D[r * m + k]) > big) {
                big = std::abs(D[r * m + k]);
                p = r;
            }
        }
        piv[k] = static_cast<int>(p);
        // The test !(big > 0.0) also catches NaN; piv[k] is already written when the column is
        // reported.
        if (!(big > 0.0) || !std::isfinite(big)) {
            return static_cast<long>(k);
        }
        if (p != k) {
            // Whole rows are swapped, including the multipliers already stored left of column k,
            // so the stored lower factor matches the final row order.
            std::swap_ranges(D + k * m, D + (k + 1) * m, D + p * m);
        }
        const double inv = 1.0 / D[k * m + k];
        const double* dk = D + k * m;
        for (size_t r = k + 1; r < m; r++) {
            double* dr = D + r * m;
            const double f = dr[k] * inv;
            // Multipliers overwrite the strict lower part and the lower factor's unit diagonal
            // stays implicit, so D holds both factors.
            dr[k] = f;
            if (f != 0.0) {
                for (size_t c = k + 1; c < m; c++) {
                    dr[c] -= f * dk[c];
                }
            }
        }
    }
    return -1;
}

// U = D^{-1} U for the factored D: the interchanges, then the two
// triangular solves, row by row over the m right-hand sides.
VELKORA_KERNEL void solveRows(size_t m, const double* __restrict D, const int* __restrict piv, double* __restrict U)
{
    for (size_t k = 0; k < m; k++) {
        if (piv[k] != static_cast<int>(k)) {
            std::swap_ranges(U + k * m, U + (k + 1) * m, U + piv[k] * m);
        }
    }
    for (size_t r = 1; r < m; r++) {
        double* ur = U + r * m;
        for (size_t k = 0; k < r; k++) {
            const double f = D[r * m + k];
            if (f != 0.0) {
                const double* uk = U + k * m;
                for (size_t c = 0; c < m; c++) {
                    ur[c] -= f * uk[c];
                }
            }
        }
    }
    for (size_t r = m; r-- > 0;) {
        double* ur = U + r * m;
        for (size_t k = r + 1; k < m; k++) {
            const double f = D[r * m + k];
            if (f != 0.0) {
                const double* uk = U + k * m;
                for (size_t c = 0; c < m; c++) {
                    ur[c] -= f * uk[c];
                }
            }
        }
        const double inv = 1.0 / D[r * m + r];
        for (size_t c = 0; c < m; c++) {
            ur[c] *= inv;
        }
    }
}

} // namespace


void BlockTridiagonalJacobian::setBlockSize(size_t m)
{
    // m divides sizes in ensureSized and value, so zero is refused; any change invalidates both
    // the steady matrix and its factorization.
    if (m == 0) {
        throw VelkoraError("BlockTridiagonalJacobian::setBlockSize", "The block size must be at least 1.");
    }
    m_m = m;
    m_haveSteady = false;
    m_factored = false;
}

void BlockTridiagonalJacobian::setProblemSize(size_t n)
{
    SystemJacobian::setProblemSize(n);
    m_haveSteady = false;
    m_factored = false;
}

void BlockTridiagonalJacobian::ensureSized()
{
    if (m_size % m_m != 0) {
        throw VelkoraError("BlockTridiagonalJacobian", "The problem size {} is not a multiple of the block size {}.",
                           m_size, m_m);
    }
    m_blocks = m_size / m_m;
    // Every block row reserves three blocks, including the first row's left block and the last
    // row's right one, so blockOffset stays one formula; 3 rows of m = 2 take 36 doubles.
    const size_t total = 3 * m_blocks * m_m * m_m;
    // Storage is reallocated and zeroed only when its size changes; otherwise the old contents
    // remain until overwritten.
    if (m_steady.size() != total) {
        m_steady.assign(total, 0.0);
        m_lu.assign(total, 0.0);
        m_pivots.assign(m_size, 0);
    }
}

void BlockTridiagonalJacobian::startEvaluation(bool clear)
{
    ensureSized();
    if (clear) {
        std::fill(m_steady.begin(), m_steady.end(), 0.0);
    } else if (m_blocks > 0) {
        std::fill_n(&m_steady[blockOffset(0, 0)], m_m * m_m, 0.0);
        std::fill_n(&m_steady[blockOffset(m_blocks - 1, 2)], m_m * m_m, 0.0);
    }
}

double& BlockTridiagonalJacobian::value(size_t i, size_t j)
{
    const size_t I = i / m_m, J = j / m_m;
    if (i >= m_size || j >= m_size || J + 1 < I || J > I + 1) {
        throw VelkoraError("BlockTridiagonalJacobian::value",
                           "Entry ({}, {}) lies outside the three blocks of its row (size {}, block size {}).", i,
                           j, m_size, m_m);
    }
    return m_steady[blockOffset(I, J + 1 - I) + (i % m_m) * m_m + j % m_m];
}

void BlockTridiagonalJacobian::finishEvaluation()
{
    m_haveSteady = true;
    m_factored = false;
    countEvaluation(0.0);
}

void BlockTridiagonalJacobian::refactorTransient(double rdt, int* mask)
{
    // Every path that clears m_haveSteady also clears m_factored, so returning here leaves a later
    // solve to throw.
    if (!m_haveSteady) {
        return;
    }
    const size_t m = m_m;
    // Factoring works on a copy, so m_steady survives for later calls with another rdt and for the
    // band fallback.
    m_lu = m_steady;
    m_factored = false;
    m_usingBand = false;
    long failedBlock = -1, failedColumn = -1;
    for (size_t I = 0; I < m_blocks && failedBlock < 0; I++) {
        double* D = &m_lu[blockOffset(I, 1)];
        for (size_t r = 0; r < m; r++) {
            // The mask entry of each unknown scales the shift: with rdt = 10, a diagonal entry of
            // 2 becomes -8 under mask 1 and stays 2 under mask 0.
            D[r * m + r] -= rdt * mask[I * m + r];
        }
        if (I > 0) {
            // D' = D - L X of the previous row, whose X was computed in the previous pass of this
            // loop.
            subtractProduct(m, &m_lu[blockOffset(I, 0)], &m_lu[blockOffset(I - 1, 2)], D);
        }
        int* piv = &m_pivots[I * m];
        const long bad = factorBlock(m, D, piv);
        if (bad >= 0) {
            failedBlock = static_cast<long>(I);
            failedColumn = bad;
        } else if (I + 1 < m_blocks) {
            solveRows(m, D, piv, &m_lu[blockOffset(I, 2)]);
        }
    }
    m_factorizationCount++;
    if (failedBlock < 0) {
        m_factored = true;
        return;
    }
    // Pivots within the diagonal blocks did not do: the band LU, whose
    // pivots range over the whole band, decides whether the matrix is
    // singular.
    const size_t n = m_size, bw = 2 * m - 1;
    m_band.resize(n, bw, bw);
    for (size_t I = 0; I < m_blocks; I++) {
        for (size_t w = 0; w < 3; w++) {
            if ((I == 0 && w == 0) || (I + 1 == m_blocks && w == 2)) {
                continue;
            }
            // The blocks come from m_steady because the failed elimination has partly overwritten
            // m_lu.
            const double* B = &m_steady[blockOffset(I, w)];
            const size_t J = I + w - 1;
            for (size_t r = 0; r < m; r++) {
                for (size_t c = 0; c < m; c++) {
                    m_band(I * m + r, J * m + c) = B[r * m + c];
                }
            }
        }
    }
    for (size_t i = 0; i < n; i++) {
        m_band(i, i) -= rdt * mask[i];
    }
    // factor returns 0 on success and otherwise one more than the column reported.
    if (size_t column = m_band.factor()) {
        throw SingularJacobianError("BlockTridiagonalJacobian::refactorTransient",
                                    "The Jacobian is singular: no pivot in column " + std::to_string(column - 1) +
                                        " (the block of point " + std::to_string(failedBlock) +
                                        " had none in its column " + std::to_string(failedColumn) + ").");
    }
    m_usingBand = true;
    m_bandFallbacks++;
    m_factored = true;
}

void BlockTridiagonalJacobian::solve(double* b)
{
    if (!m_factored) {
        throw VelkoraError("BlockTridiagonalJacobian::solve", "The matrix is not factored.");
    }
    if (m_usingBand) {
        m_band.solve(b);
        return;
    }
    const size_t m = m_m;
    // Forward pass: y_I = D'_I^{-1} (b_I - L_I y_{I-1}), with the same interchanges and triangular
    // solves as solveRows but on one vector, overwriting b.
    for (size_t I = 0; I < m_blocks; I++) {
        double* y = b + I * m;
        if (I > 0) {
            const double* L = &m_lu[blockOffset(I, 0)];
            const double* yp = b + (I - 1) * m;
            for (size_t r = 0; r < m; r++) {
                double s = 0.0;
                for (size_t c = 0; c < m; c++) {
                    s += L[r * m + c] * yp[c];
                }
                y[r] -= s;
            }
        }
        const double* D = &m_lu[blockOffset(I, 1)];
        const int* piv = &m_pivots[I * m];
        for (size_t k = 0; k < m; k++) {
            if (piv[k] != static_cast<int>(k)) {
                std::swap(y[k], y[piv[k]]);
            }
        }
        for (size_t r = 1; r < m; r++) {
            double s = 0.0;
            for (size_t k = 0; k < r; k++) {
                s += D[r * m + k] * y[k];
            }
            y[r] -= s;
        }
        for (size_t r = m; r-- > 0;) {
            double s = y[r];
            for (size_t k = r + 1; k < m; k++) {
                s -= D[r * m + k] * y[k];
            }
            y[r] = s / D[r * m + r];
        }
    }
    // Back pass: x_I = y_I - X_I x_{I+1} from the second-last row upward, since the last row's y
    // is already its solution.
    for (size_t I = m_blocks - 1; I-- > 0;) {
        const double* X = &m_lu[blockOffset(I, 2)];
        double* x = b + I * m;
        const double* xn = b + (I + 1) * m;
        for (size_t r = 0; r < m; r++) {
            double s = 0.0;
            for (size_t c = 0; c < m; c++) {
                s += X[r * m + c] * xn[c];
            }
            x[r] -= s;
        }
    }
}

} // namespace Velkora
