/*
 * Evaluates standard-state cp/R, h/RT and g/RT for every species of a set at one temperature, from
 * flat coefficient tables. The constructor stores each range's coefficients row by row with the h
 * and g divisors already applied, so row r of species k sits at r*n + k. evaluate() and gibbs_RT()
 * use a single-table kernel when the temperature is below every midpoint or at or above every one,
 * and a per-species selecting kernel otherwise. update() refills a caller's SpeciesThermoState
 * only when needed, and mixtureSums() forms the mole-fraction-weighted sums from it.
 */
#include "velkora/platform/thermo/SpeciesThermo.h"

#include <algorithm>
#include <cmath>

// Last: it redeclares the math functions the kernels vectorize.
#include "velkora/platform/numerics/VectorMath.h"

namespace Velkora
{

namespace
{

// The rows of a range's table: the coefficients a1..a7, then those that h/RT
// and g/RT divide by a constant, divided once here.
enum Row { A1, A2, A3, A4, A5, A6, A7, A2_2, A3_3, A4_4, A5_5, A3_6, A4_12, A5_20, Rows };

// One species' properties from its coefficients c[row * n].
#define VELKORA_NASA_PROPERTIES(c, n, k)                                                                        \
    const double a1 = c[A1 * n + k], a2 = c[A2 * n + k], a3 = c[A3 * n + k], a4 = c[A4 * n + k];                 \
    const double a5 = c[A5 * n + k], a6 = c[A6 * n + k], a7 = c[A7 * n + k];                                     \
    const double h2 = c[A2_2 * n + k], h3 = c[A3_3 * n + k], h4 = c[A4_4 * n + k], h5 = c[A5_5 * n + k];          \
    const double g3 = c[A3_6 * n + k], g4 = c[A4_12 * n + k], g5 = c[A5_20 * n + k]

// cp/R, h/RT, g/RT of every species, all from the one table `c` (every
// species on the same side of its midpoint).
VELKORA_KERNEL void uniformKernel(size_t n, const double* __restrict c, double T, double lnT, double invT,
                                  double* __restrict cp, double* __restrict h, double* __restrict g)
{
    for (size_t k = 0; k < n; k++) {
        VELKORA_NASA_PROPERTIES(c, n, k);
        (void)h2;
        // cp/R = a1 + a2 T + a3 T² + a4 T³ + a5 T⁴, in Horner form.
        cp[k] = a1 + T * (a2 + T * (a3 + T * (a4 + T * a5)));
        // h/RT uses the pre-divided rows a2/2 to a5/5, plus a6/T.
        h[k] = a1 + T * (h2 + T * (h3 + T * (h4 + T * h5))) + a6 * invT;
        // g/RT = h/RT - s/R; the a2/2 row is shared, and a3/6, a4/12 and a5/20 carry the combined
        // divisors.
        g[k] = a1 * (1.0 - lnT) + a6 * invT - a7 - T * (h2 + T * (g3 + T * (g4 + T * g5)));
    }
}

// The same with each species' range picked by its midpoint.
VELKORA_KERNEL void mixedKernel(size_t n, const double* __restrict mid, const double* __restrict lo,
                                const double* __restrict hi, double T, double lnT, double invT, double* __restrict cp,
                                double* __restrict h, double* __restrict g)
{
    for (size_t k = 0; k < n; k++) {
        // At T equal to a species' midpoint the high range is used, matching the T >= m_maxMid
        // branch of evaluate().
        const bool low = T < mid[k];
        double v[Rows];
        for (int r = 0; r < Rows; r++) {
            const double l = lo[r * n + k], u = hi[r * n + k];
            // Both tables are read and one value is picked, so every species runs the same
            // instructions whatever its range.
            v[r] = low ? l : u;
        }
        cp[k] = v[A1] + T * (v[A2] + T * (v[A3] + T * (v[A4] + T * v[A5])));
        h[k] = v[A1] + T * (v[A2_2] + T * (v[A3_3] + T * (v[A4_4] + T * v[A5_5]))) + v[A6] * invT;
        g[k] = v[A1] * (1.0 - lnT) + v[A6] * invT - v[A7] - T * (v[A2_2] + T * (v[A3_6] + T * (v[A4_12] + T * v[A5_20])));
    }
}

VELKORA_KERNEL void uniformGibbsKernel(size_t n, const double* __restrict c, double T, double lnT, double invT,
                                       double* __restrict g)
{
    for (size_t k = 0; k < n; k++) {
        VELKORA_NASA_PROPERTIES(c, n, k);
        (void)a2, (void)a3, (void)a4, (void)a5, (void)h3, (void)h4, (void)h5;
        g[k] = a1 * (1.0 - lnT) + a6 * invT - a7 - T * (h2 + T * (g3 + T * (g4 + T * g5)));
    }
}

VELKORA_KERNEL void mixedGibbsKernel(size_t n, const double* __restrict mid, const double* __restrict lo,
                                     const double* __restrict hi, double T, double lnT, double invT,
                                     double* __restrict g)
{
    // Only the seven rows that g/RT needs are selected.
    const int rows[] = {A1, A6, A7, A2_2, A3_6, A4_12, A5_20};
    for (size_t k = 0; k < n; k++) {
        const bool low = T < mid[k];
        // Zero-initialised so that the rows left unselected hold a defined value.
        double v[Rows] = {};
        for (int r : rows) {
            const double l = lo[r * n + k], u = hi[r * n + k];
            v[r] = low ? l : u;
        }
        g[k] = v[A1] * (1.0 - lnT) + v[A6] * invT - v[A7] - T * (v[A2_2] + T * (v[A3_6] + T * (v[A4_12] + T * v[A5_20])));
    }
}

#undef VELKORA_NASA_PROPERTIES

VELKORA_KERNEL void weightedSums(size_t n, const double* __restrict X, const double* __restrict cp,
                                 const double* __restrict h, const double* __restrict g, double* sums)
{
    double a = 0.0, b = 0.0, c = 0.0;
#pragma omp simd reduction(+ : a, b, c)
    // The simd reduction may add terms in a different order from a plain loop, so the last bits
    // can differ from a sequential sum.
    for (size_t k = 0; k < n; k++) {
        a += X[k] * cp[k];
        b += X[k] * h[k];
        c += X[k] * g[k];
    }
    sums[0] = a;
    sums[1] = b;
    sums[2] = c;
}

} // namespace

// X and the state must both hold n entries; the outputs are sum X cp/R, sum X h/RT and sum X g/RT.
void mixtureSums(size_t n, const double* X, const SpeciesThermoState& state, double& cp_R, double& h_RT,
                 double& g_RT)
{
    double sums[3];
    weightedSums(n, X, state.cp_R.data(), state.h_RT.data(), state.g_RT.data(), sums);
    cp_R = sums[0];
    h_RT = sums[1];
    g_RT = sums[2];
}

SpeciesThermo::SpeciesThermo(const SpeciesSet& species) : m_n(species.nSpecies())
{
    m_tMid.resize(m_n);
    // Each range holds Rows * n entries; for example, with 3 species, row A5 of species 2 is at
    // 4*3 + 2 = 14.
    m_low.resize(Rows * m_n);
    m_high.resize(Rows * m_n);
    auto fill = [&](std::vector<double>& table, size_t k, const NasaPolynomial::Coefficients& a) {
        // The divisors are applied once here, so the kernels only multiply.
        const double rows[Rows] = {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[1] / 2.0, a[2] / 3.0,
                                   a[3] / 4.0, a[4] / 5.0, a[2] / 6.0, a[3] / 12.0, a[4] / 20.0};
        for (int r = 0; r < Rows; r++) {
            table[r * m_n + k] = rows[r];
        }
    };
    for (size_t k = 0; k < m_n; k++) {
        const NasaPolynomial& p = species.species(k).thermo;
        m_tMid[k] = p.midTemp();
        fill(m_low, k, p.low());
        fill(m_high, k, p.high());
    }
    // min_element on an empty vector would return end, so the midpoint bounds are read only from a
    // non-empty table.
    if (m_n > 0) {
        m_minMid = *std::min_element(m_tMid.begin(), m_tMid.end());
        m_maxMid = *std::max_element(m_tMid.begin(), m_tMid.end());
    }
}

void SpeciesThermo::evaluate(double T, double* cp_R, double* h_RT, double* g_RT) const
{
    const double lnT = std::log(T), invT = 1.0 / T;
    // Below the smallest midpoint every species uses its low range, and at or above the largest
    // every species uses its high range; only in between does each species need its own choice.
    if (T < m_minMid) {
        uniformKernel(m_n, m_low.data(), T, lnT, invT, cp_R, h_RT, g_RT);
    } else if (T >= m_maxMid) {
        uniformKernel(m_n, m_high.data(), T, lnT, invT, cp_R, h_RT, g_RT);
    } else {
        mixedKernel(m_n, m_tMid.data(), m_low.data(), m_high.data(), T, lnT, invT, cp_R, h_RT, g_RT);
    }
}

void SpeciesThermo::gibbs_RT(double T, double* g_RT) const
{
    const double lnT = std::log(T), invT = 1.0 / T;
    if (T < m_minMid) {
        uniformGibbsKernel(m_n, m_low.data(), T, lnT, invT, g_RT);
    } else if (T >= m_maxMid) {
        uniformGibbsKernel(m_n, m_high.data(), T, lnT, invT, g_RT);
    } else {
        mixedGibbsKernel(m_n, m_tMid.data(), m_low.data(), m_high.data(), T, lnT, invT, g_RT);
    }
}

void SpeciesThermo::update(double T, SpeciesThermoState& state) const
{
    // The size check makes a state that was never filled compute, even if its T happens to match.
    if (state.T == T && state.g_RT.size() == m_n) {
        return;
    }
    // The vectors are sized before the kernels write n values into each.
    state.cp_R.resize(m_n);
    state.h_RT.resize(m_n);
    state.g_RT.resize(m_n);
    evaluate(T, state.cp_R.data(), state.h_RT.data(), state.g_RT.data());
    state.T = T;
}

} // namespace Velkora
