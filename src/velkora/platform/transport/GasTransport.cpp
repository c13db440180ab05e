/*
 * Computes a gas mixture's transport properties from kinetic theory: species viscosities and
 * conductivities, binary and mixture-averaged diffusion, Stefan-Maxwell diffusion for the
 * multicomponent model, and thermal diffusion of the light species. The constructor checks the
 * species, derives the pair parameters and Wilke's mass factors, optionally fits the logarithms of
 * the temperature-dependent quantities as polynomials in ln T, and computes a default state.
 * setState and setFitted compute into m_scratch and swap it into m_state only when compute()
 * returns, so a throw keeps the previous state. Binary and thermal diffusion coefficients are
 * derived from that state on first request, flagged by binaryDone and thermalDone.
 */
#include "velkora/platform/transport/GasTransport.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <sundials/sundials_dense.h>

#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/thermo/PhysicalConstants.h"
#include "velkora/platform/transport/CollisionIntegrals.h"
#include "velkora/platform/transport/MixingRules.h"
#include "velkora/platform/numerics/VectorMath.h" // last: kernels

namespace Velkora
{

namespace
{
// This floor applies only inside the Stefan-Maxwell matrix. With X_i = 0, column i of that matrix
// would be all zero and the factorization would fail, so absent species get 1e-12 and the
// fractions are renormalised.
constexpr double traceMoleFraction = 1e-12;
// Only species lighter than this get a thermal diffusion coefficient. All others keep 0.
constexpr double lightSpecies = 5e-3; // kg/mol: thermal diffusion of H, H2, He

bool finite(double v)
{
    return std::isfinite(v);
}

// This is the molar heat capacity of rotation, in the units of GasConstant.
double rotationalCv(int geometry)
{
    return geometry == 0 ? 0.0 : geometry == 1 ? GasConstant : 1.5 * GasConstant;
}

// The vibrational (and electronic) molar heat capacity: what the species'
// NASA polynomials give beyond translation and rotation where it has them.
double vibrationalCv(const GasSpecies& s, double T)
{
    // From the polynomials, cp/R less 2.5 (1.5 for translation plus 1 for cp - cv), less rotation,
    // clamped at 0. For example, a linear molecule with cp/R = 3.5 gives R (3.5 - 2.5) - R = 0.
    if (s.thermo) {
        return std::max(0.0, GasConstant * (s.thermo->cp_R(T) - 2.5) - rotationalCv(s.geometry));
    }
    // A fixed cp, in the units of GasConstant, is split in the same way.
    if (s.fixedCp > 0.0) {
        return std::max(0.0, s.fixedCp - GasConstant - 1.5 * GasConstant - rotationalCv(s.geometry));
    }
    // Otherwise, the result is a sum of harmonic-oscillator terms x^2 e^x / (e^x - 1)^2 with x =
    // theta/T. An empty list gives 0.
    double cv = 0.0;
    for (double theta : s.vibrations) {
        double x = theta / T;
        if (x < 500.0) { // beyond, the mode is frozen and e^x overflows
            double e = std::exp(x);
            cv += x * x * e / ((e - 1.0) * (e - 1.0));
        }
    }
    return GasConstant * cv;
}

// Exponentials of the fits: out[i] = exp(sign * sum_p c[p * stride + i]
// x^(fitDegree - p)), for i < n; the degree fixed, so that the loop over the
// fits vectorizes with the exponential.
VELKORA_KERNEL void evaluateFits(size_t n, size_t stride, const double* c, double x, double sign, double* out)
{
    // Power row p of every fit lies at c[p * stride + i], highest power first, so v is built by
    // Horner's rule. The stride lets a caller pass a slice of m_fits, whose power rows hold all
    // the fits.
    constexpr int degree = GasTransport::fitDegree;
    for (size_t i = 0; i < n; i++) {
        double v = c[i];
        for (int p = 1; p <= degree; p++) {
            v = v * x + c[p * stride + i];
        }
        out[i] = std::exp(sign * v);
    }
}

// Wilke's rule: sum_k X_k mu_k / sum_j X_j Phi_kj, Phi_kj = (1 + root_k
// inverse_j ratio_kj)^2 scale_kj.
VELKORA_KERNEL double wilkeKernel(size_t K, const double* __restrict X, const double* __restrict mu,
                                  const double* __restrict root, const double* __restrict inverse,
                                  const double* __restrict ratio, const double* __restrict scale)
{
    double viscosity = 0.0;
    for (size_t k = 0; k < K; k++) {
        // Absent species add nothing. For any present k, the denominator contains X_k Phi_kk =
        // X_k, because Phi_kk = (1 + 1)^2 / sqrt(16) = 1. It is therefore positive, and a pure
        // species gives its own viscosity.
        if (X[k] == 0.0) {
            continue;
        }
        // These are row k of the constructor's tables: ratio_kj = (M_j/M_k)^(1/4) and scale_kj =
        // 1/sqrt(8 (1 + M_k/M_j)). Here root and inverse hold sqrt(mu) and 1/sqrt(mu).
        const double* r = ratio + k * K;
        const double* w = scale + k * K;
        const double rk = root[k];
        double denominator = 0.0;
#pragma omp simd reduction(+ : denominator)
        for (size_t j = 0; j < K; j++) {
            const double f = 1.0 + rk * inverse[j] * r[j];
            denominator += X[j] * f * f * w[j];
        }
        viscosity += X[k] * mu[k] / denominator;
    }
    return viscosity;
}

// Parker's temperature dependence of the rotational collision number.
double parker(double wellDepth, double T)
{
    // speciesTheory divides this value at 298 K by its value at T to carry Z_rot from 298 K to T.
    double r = wellDepth / T;
    return 1.0 + 0.5 * std::pow(Pi, 1.5) * std::sqrt(r) + (0.25 * Pi * Pi + 2.0) * r + std::pow(Pi, 1.5) * r * std::sqrt(r);
}

void require(bool ok, const char* procedure, size_t k, const std::string& name, const char* field,
             const char* expected, double value)
{
    if (!ok) {
        throw VelkoraError(procedure, "Species {} ({}): the {} must be {}, not {}.", k, name, field, expected, value);
    }
}
} // namespace

// Zero bounds mean no fits, so every state comes from the theory.
GasTransport::GasTransport(std::vector<GasSpecies> species, const std::string& model)
    : GasTransport(std::move(species), model, 0.0, 0.0)
{
}

GasTransport::GasTransport(std::vector<GasSpecies> species, const std::string& model, double fitLow,
                           double fitHigh)
    : m_species(std::move(species)), m_model(model)
{
    const char* procedure = "GasTransport::GasTransport";
    // Fits are disabled only when both bounds are zero. Any other pair must satisfy 0 < low < high
    // with high finite, and a NaN fails this test.
    const bool withFits = !(fitLow == 0.0 && fitHigh == 0.0);
    if (withFits && !(fitLow > 0.0 && fitLow < fitHigh && std::isfinite(fitHigh))) {
        throw VelkoraError(procedure, "The fits' temperature range must satisfy 0 < low < high, not [{}, {}].",
                           fitLow, fitHigh);
    }
    if (m_model != mixtureAveraged && m_model != multicomponent) {
        throw VelkoraError(procedure, "Unknown transport model '{}': use '{}' or '{}'.", model, mixtureAveraged,
                           multicomponent);
    }
    const size_t K = m_species.size();
    if (K == 0) {
        throw VelkoraError(procedure, "A mixture needs at least one species.");
    }
    std::set<std::string> names;
    for (size_t k = 0; k < K; k++) {
        const GasSpecies& s = m_species[k];
        // set::insert returns false for a name already present, which catches duplicates.
        if (s.name.empty() || !names.insert(s.name).second) {
            throw VelkoraError(procedure, "Species {}: the name '{}' is empty or given twice.", k, s.name);
        }
        const char* positive = "positive and finite";
        const char* notNegative = "finite and not negative";
        require(finite(s.molarMass) && s.molarMass > 0.0, procedure, k, s.name, "molar mass", positive, s.molarMass);
        require(finite(s.wellDepth) && s.wellDepth > 0.0, procedure, k, s.name, "well depth", positive, s.wellDepth);
        require(finite(s.diameter) && s.diameter > 0.0, procedure, k, s.name, "diameter", positive, s.diameter);
        require(finite(s.dipole) && s.dipole >= 0.0, procedure, k, s.name, "dipole moment", notNegative, s.dipole);
        require(finite(s.polarizability) && s.polarizability >= 0.0, procedure, k, s.name, "polarizability",
                notNegative, s.polarizability);
        require(finite(s.rotationalRelaxation) && s.rotationalRelaxation >= 0.0, procedure, k, s.name,
                "rotational relaxation number", notNegative, s.rotationalRelaxation);
        require(finite(s.fixedCp) && s.fixedCp >= 0.0, procedure, k, s.name, "heat capacity", notNegative,
                s.fixedCp);
        for (double theta : s.vibrations) {
            require(finite(theta) && theta >= 0.0, procedure, k, s.name, "vibrational temperature", notNegative,
                    theta);
        }
        // The geometry indexes rotationalCv.
        if (s.geometry < 0 || s.geometry > 2) {
            throw VelkoraError(procedure, "Species {} ({}): the geometry must be 0, 1 or 2, not {}.", k, s.name,
                               s.geometry);
        }
    }
    // Combining rules for each pair (Hirschfelder, Curtiss and Bird): a polar
    // molecule induces a dipole in a non-polar partner, deepening the well.
    m_pairs.resize(K * K);
    // Each ordered pair is stored, (j, k) and (k, j) alike, with identical values, so later code
    // may index m_pairs either way.
    for (size_t j = 0; j < K; j++) {
        for (size_t k = 0; k < K; k++) {
            const GasSpecies& a = m_species[j];
            const GasSpecies& b = m_species[k];
            Pair p;
            p.wellDepth = std::sqrt(a.wellDepth * b.wellDepth);
            p.diameter = 0.5 * (a.diameter + b.diameter);
            p.delta = 0.0;
            bool polarA = a.dipole > 0.0, polarB = b.dipole > 0.0;
            // For two polar or two non-polar partners, delta* comes from the product of the
            // dipoles, which is 0 for two non-polar ones. For a polar and a non-polar partner,
            // delta* stays 0, and instead the well depth is multiplied by xi^2 and the diameter by
            // xi^(-1/6). Well depths are in K, so Boltzmann times them is an energy.
            if (polarA == polarB) {
                p.delta = a.dipole * b.dipole /
                          (8.0 * Pi * VacuumPermittivity * Boltzmann * p.wellDepth * std::pow(p.diameter, 3));
            } else {
                const GasSpecies& polar = polarA ? a : b;
                const GasSpecies& other = polarA ? b : a;
                double alpha = other.polarizability / std::pow(other.diameter, 3);
                double mu = polar.dipole / std::sqrt(4.0 * Pi * VacuumPermittivity * Boltzmann * polar.wellDepth *
                                                     std::pow(polar.diameter, 3));
                double xi = 1.0 + 0.25 * alpha * mu * std::sqrt(polar.wellDepth / other.wellDepth);
                p.wellDepth *= xi * xi;
                p.diameter *= std::pow(xi, -1.0 / 6.0);
            }
            // These are per-molecule masses in kg. The reduced mass enters the Chapman-Enskog
            // formula in binaryTheory.
            double ma = a.molarMass / Avogadro, mb = b.molarMass / Avogadro;
            p.reducedMass = ma * mb / (ma + mb);
            m_pairs[j * K + k] = p;
        }
    }
    // These are stored row k at k * K, the layout wilkeKernel reads. The diagonal holds ratio 1
    // and scale 1/4.
    m_massRatio4.resize(K * K);
    m_wilkeScale.resize(K * K);
    for (size_t k = 0; k < K; k++) {
        for (size_t j = 0; j < K; j++) {
            const double Mk = m_species[k].molarMass, Mj = m_species[j].molarMass;
            m_massRatio4[k * K + j] = std::pow(Mj / Mk, 0.25);
            m_wilkeScale[k * K + j] = 1.0 / std::sqrt(8.0 * (1.0 + Mk / Mj));
        }
    }
    // makeFits runs before m_fitted is set, since it calls the theory directly. compute() below
    // then uses the fits if 300 K lies in their range.
    if (withFits) {
        m_fitLow = fitLow;
        m_fitHigh = fitHigh;
        makeFits();
        m_fitted = true;
    }
    // compute() checks its results for finiteness, so a species set whose properties are not
    // finite at this default state throws during construction.
    m_state.T = 300.0;
    m_state.P = 101325.0;
    m_state.X.assign(K, 1.0 / K);
    compute(m_state);
}

void GasTransport::setFitted(bool fitted)
{
    // The current T, P and X are recomputed in the new mode. On a throw, the flag is restored and
    // m_state is left untouched.
    if (fitted && m_fits.empty()) {
        throw VelkoraError("GasTransport::setFitted", "This evaluator was made without fits.");
    }
    const bool before = m_fitted;
    m_fitted = fitted;
    m_scratch = m_state;
    try {
        compute(m_scratch);
    } catch (...) {
        m_fitted = before; // as it was
        throw;
    }
    std::swap(m_state, m_scratch);
}

void GasTransport::makeFits()
{
    // Least squares in x = (ln T - centre) / scale on [-1, 1], from the
    // theory at 40 temperatures spaced evenly in ln T.
    const size_t K = nSpecies(), nPairs = K * (K + 1) / 2, n = 3 * K + nPairs;
    const int D = fitDegree;
    // x maps [ln low, ln high] onto [-1, 1]. For 300 and 3000 K, the centre is ln 948.7 and the
    // scale is 0.5 ln 10 = 1.151.
    m_fitCentre = 0.5 * (std::log(m_fitLow) + std::log(m_fitHigh));
    m_fitScale = 0.5 * (std::log(m_fitHigh) - std::log(m_fitLow));
    std::vector<double> binaryP(K * K), mu(K), e(K), f(K);
    // binaryP must be filled first, because speciesTheory reads the self-diffusion D_kk P from its
    // diagonal.
    auto theory = [&](double T, std::vector<double>& values) {
        binaryTheory(T, binaryP.data());
        speciesTheory(T, mu.data(), e.data(), f.data(), binaryP.data());
        values.resize(n);
        for (size_t k = 0; k < K; k++) {
            values[k] = std::log(mu[k]);
            values[K + k] = std::log(e[k]);
            values[2 * K + k] = std::log(f[k]);
        }
        size_t q = 3 * K;
        for (size_t j = 0; j < K; j++) {
            for (size_t k = j; k < K; k++) {
                values[q++] = std::log(binaryP[j * K + k]);
            }
        }
    };
    const int samples = 40;
    std::vector<double> normal((D + 1) * (D + 1), 0.0), rhs((D + 1) * n, 0.0), values;
    for (int i = 0; i < samples; i++) {
        // The samples run from x = -1 to 1 inclusive. Each one adds the outer product of its
        // monomials to the Gram matrix and, for every fit v, pw[a] times the sampled value to rhs.
        const double x = -1.0 + 2.0 * i / (samples - 1);
        theory(std::exp(m_fitCentre + m_fitScale * x), values);
        double pw[fitDegree + 1];
        pw[0] = 1.0;
        for (int p = 1; p <= D; p++) {
            pw[p] = pw[p - 1] * x;
        }
        for (int a = 0; a <= D; a++) {
            for (int b = 0; b <= D; b++) {
                normal[a * (D + 1) + b] += pw[a] * pw[b];
            }
            for (size_t v = 0; v < n; v++) {
                rhs[a * n + v] += pw[a] * values[v];
            }
        }
    }
    // The normal equations, by Gaussian elimination (x spans [-1, 1]: well
    // conditioned at this degree), for all fits at once.
    for (int c = 0; c <= D; c++) {
        // Elimination runs without pivoting. The Gram matrix of monomials is symmetric positive
        // definite when the 40 distinct samples outnumber the degree, so its pivots stay positive.
        for (int r = c + 1; r <= D; r++) {
            const double f = normal[r * (D + 1) + c] / normal[c * (D + 1) + c];
            for (int b = c; b <= D; b++) {
                normal[r * (D + 1) + b] -= f * normal[c * (D + 1) + b];
            }
            for (size_t v = 0; v < n; v++) {
                rhs[r * n + v] -= f * rhs[c * n + v];
            }
        }
    }
    std::vector<double> coef((D + 1) * n); // power a of fit v at a * n + v
    // Back substitution solves all n right-hand sides at once.
    for (int r = D; r >= 0; r--) {
        for (size_t v = 0; v < n; v++) {
            double sum = rhs[r * n + v];
            for (int b = r + 1; b <= D; b++) {
                sum -= normal[r * (D + 1) + b] * coef[b * n + v];
            }
            coef[r * n + v] = sum / normal[r * (D + 1) + r];
        }
    }
    // Highest power first, for Horner's rule.
    m_fits.resize((D + 1) * n);
    // Row p of m_fits holds power D - p of every fit. Row 0 therefore holds the leading
    // coefficients, where evaluateFits starts Horner's rule.
    for (int p = 0; p <= D; p++) {
        std::copy(&coef[(D - p) * n], &coef[(D - p) * n] + n, &m_fits[p * n]);
    }
    // The fits' worst error over the range: of mu_k, lambda_k and D_jk.
    std::vector<double> fitted(n), lambdaFit(K), lambda(K);
    m_fitError = 0.0;
    // The error is checked at 200 midpoints. Fits of e and f are judged only through the
    // conductivity they give, so v from K to 3 K is skipped. Pair fits compare exp(fit) with D_jk
    // P, because the sign here is +1.
    for (int i = 0; i < 200; i++) {
        const double x = -1.0 + 2.0 * (i + 0.5) / 200, T = std::exp(m_fitCentre + m_fitScale * x);
        theory(T, values);
        evaluateFits(n, n, m_fits.data(), x, 1.0, fitted.data());
        conductivities(T, mu.data(), e.data(), f.data(), lambda.data());
        conductivities(T, fitted.data(), &fitted[K], &fitted[2 * K], lambdaFit.data());
        for (size_t k = 0; k < K; k++) {
            m_fitError = std::max(m_fitError, std::fabs(lambdaFit[k] / lambda[k] - 1.0));
        }
        for (size_t v = 0; v < n; v++) {
            if (v < K || v >= 3 * K) {
                m_fitError = std::max(m_fitError, std::fabs(fitted[v] / std::exp(values[v]) - 1.0));
            }
        }
    }
}

std::string GasTransport::speciesName(size_t k) const
{
    if (k >= m_species.size()) {
        throw VelkoraError("GasTransport::speciesName", "Species index {} out of range (the mixture has {}).", k,
                           m_species.size());
    }
    return m_species[k].name;
}

void GasTransport::setState(double T, double P, const double* X)
{
    const char* procedure = "GasTransport::setState";
    // Negated range tests also reject NaN.
    if (!(T >= 10.0 && T <= 1e5)) {
        throw VelkoraError(procedure, "The temperature must lie in [10, 100000] K, not {}.", T);
    }
    if (!(P >= 1e-3 && P <= 1e10)) {
        throw VelkoraError(procedure, "The pressure must lie in [0.001, 10000000000] Pa, not {}.", P);
    }
    if (X == nullptr) {
        throw VelkoraError(procedure, "The mole fractions are a null pointer.");
    }
    const size_t K = nSpecies();
    double sum = 0.0;
    for (size_t k = 0; k < K; k++) {
        if (!finite(X[k]) || X[k] < 0.0) {
            throw VelkoraError(procedure, "The mole fraction of species {} ({}) must be finite and not negative, not {}.",
                               k, m_species[k].name, X[k]);
        }
        sum += X[k];
    }
    if (!(sum > 0.0)) {
        throw VelkoraError(procedure, "The mole fractions sum to {}; they must sum to a positive number.", sum);
    }
    // Only m_scratch changes until compute() returns. The swap then makes it the state and leaves
    // the old state as the next scratch.
    m_scratch.T = T;
    m_scratch.P = P;
    m_scratch.X.assign(X, X + K);
    // The fractions are normalised to sum to 1, so {2, 2} becomes {0.5, 0.5}.
    for (double& v : m_scratch.X) {
        v /= sum;
    }
    compute(m_scratch); // a throw leaves the old state
    std::swap(m_state, m_scratch);
}

void GasTransport::compute(State& s) const
{
    const size_t K = nSpecies();
    const double T = s.T;
    // The mean molar mass and the mass fractions come from the normalised X, so Y sums to 1.
    s.meanMass = 0.0;
    for (size_t k = 0; k < K; k++) {
        s.meanMass += s.X[k] * m_species[k].molarMass;
    }
    s.Y.resize(K);
    for (size_t k = 0; k < K; k++) {
        s.Y[k] = s.X[k] * m_species[k].molarMass / s.meanMass;
    }
    s.mu.resize(K);
    s.lambda.resize(K);
    const size_t nPairs = K * (K + 1) / 2;
    s.inverseBinary.resize(nPairs);
    // Fits serve only inside their range. Outside it, or when fits are off, the theory branch
    // runs.
    if (m_fitted && T >= m_fitLow && T <= m_fitHigh) {
        // Species fits give exp(+fit), pair fits 1 / (D_jk P) = exp(-fit).
        const size_t n = 3 * K + nPairs;
        s.work.resize(3 * K);
        const double x = (std::log(T) - m_fitCentre) / m_fitScale;
        evaluateFits(3 * K, n, m_fits.data(), x, 1.0, s.work.data());
        // The pair fits start at column 3 K of each power row, so this call reads the same rows at
        // that offset. With sign -1 it yields 1/(D_jk P) directly.
        evaluateFits(nPairs, n, m_fits.data() + 3 * K, x, -1.0, s.inverseBinary.data());
        std::copy(s.work.begin(), s.work.begin() + K, s.mu.begin());
        // conductivities reads e and f from s.work before mixtureProperties reuses s.work for
        // sqrt(mu).
        conductivities(T, s.mu.data(), &s.work[K], &s.work[2 * K], s.lambda.data());
    } else {
        s.binary.resize(K * K);
        // In this branch s.binary holds D_jk P, not D_jk. binaryDone is cleared below, so
        // binaryCoefficients overwrites it with D at this pressure before getBinaryDiffCoeffs
        // copies it.
        binaryTheory(T, s.binary.data());
        s.work.resize(2 * K);
        speciesTheory(T, s.mu.data(), s.work.data(), &s.work[K], s.binary.data());
        conductivities(T, s.mu.data(), s.work.data(), &s.work[K], s.lambda.data());
        // The upper triangle is packed row by row. For K = 3 the order is (0,0), (0,1), (0,2),
        // (1,1), (1,2), (2,2).
        size_t q = 0;
        for (size_t j = 0; j < K; j++) {
            for (size_t k = j; k < K; k++) {
                s.inverseBinary[q++] = 1.0 / s.binary[j * K + k];
            }
        }
    }
    // This marks the binary coefficients as stale for this state, so they are rebuilt on request.
    s.binaryDone = false;
    mixtureProperties(s);
    s.thermalDone = false;
    if (m_model == multicomponent) {
        multicomponentCoefficients(s);
    }
    // Everything else follows from these: a value that is not finite in a
    // fit or a binary coefficient shows in them.
    const char* procedure = "GasTransport::setState";
    requireFinite(procedure, s.mu.data(), K);
    requireFinite(procedure, s.lambda.data(), K);
    requireFinite(procedure, s.mix.data(), K);
    // s.multi stays empty for the mixture-averaged model, so nothing is checked there.
    requireFinite(procedure, s.multi.data(), s.multi.size());
    finiteResult(procedure, s.viscosity);
    finiteResult(procedure, s.conductivity);
}

void GasTransport::binaryCoefficients(State& s) const
{
    // Built once per state: D_jk = 1 / (P times the packed 1/(D_jk P)), mirrored into both halves.
    if (!s.binaryDone) {
        const size_t K = nSpecies();
        s.binary.resize(K * K);
        size_t q = 0;
        for (size_t j = 0; j < K; j++) {
            for (size_t k = j; k < K; k++) {
                s.binary[j * K + k] = s.binary[k * K + j] = 1.0 / (s.P * s.inverseBinary[q++]);
            }
        }
        requireFinite("GasTransport::getBinaryDiffCoeffs", s.binary.data(), s.binary.size());
        s.binaryDone = true;
    }
}

void GasTransport::binaryTheory(double T, double* binaryP) const
{
    const size_t K = nSpecies();
    const double kT = Boltzmann * T;
    for (size_t j = 0; j < K; j++) {
        for (size_t k = j; k < K; k++) {
            const Pair& p = m_pairs[j * K + k];
            CollisionIntegrals c = collisionIntegrals(T / p.wellDepth, p.delta);
            // This is the Chapman-Enskog D_jk P, independent of pressure, with the reduced mass
            // per molecule. Only j <= k is evaluated; the result is mirrored.
            double d = 3.0 / 16.0 * std::sqrt(2.0 * Pi * kT * kT * kT / p.reducedMass) /
                       (Pi * p.diameter * p.diameter * c.omega11);
            binaryP[j * K + k] = binaryP[k * K + j] = d;
        }
    }
}

void GasTransport::speciesTheory(double T, double* muOut, double* eOut, double* fOut, const double* binaryP) const
{
    const size_t K = nSpecies();
    const double kT = Boltzmann * T;
    for (size_t k = 0; k < K; k++) {
        const GasSpecies& sp = m_species[k];
        const Pair& self = m_pairs[k * K + k];
        CollisionIntegrals c = collisionIntegrals(T / self.wellDepth, self.delta);
        const double m = sp.molarMass / Avogadro;
        // mu_k = 5/16 sqrt(pi m kT) / (pi sigma^2 Omega(2,2)*), where m is the molecular mass and
        // sigma and Omega come from the diagonal pair.
        const double mu = 5.0 / 16.0 * std::sqrt(Pi * m * kT) / (Pi * self.diameter * self.diameter * c.omega22);
        muOut[k] = mu;
        // Warnatz: the internal energy travels with the diffusing molecules
        // and relaxes to translation in collisions.
        const double rhoD = m / kT * binaryP[k * K + k] / mu; // rho D_kk / mu, independent of P
        const double cvTrans = 1.5 * GasConstant;
        const double cvRot = rotationalCv(sp.geometry);
        // Z_rot is given at 298 K, and the ratio of Parker's functions carries it to T.
        const double zrot = sp.rotationalRelaxation * parker(sp.wellDepth, 298.0) / parker(sp.wellDepth, T);
        const double A = 2.5 - rhoD;
        const double B = zrot + 2.0 / Pi * (5.0 / 3.0 * cvRot / GasConstant + rhoD);
        // e holds the translational and rotational parts already weighted, and f holds the
        // vibrational factor. Neither depends on vibrationalCv, which is why both can be fitted.
        const double fTrans = 2.5 * (1.0 - 2.0 / Pi * cvRot / cvTrans * A / B);
        const double fRot = rhoD * (1.0 + 2.0 / Pi * A / B);
        eOut[k] = fTrans * cvTrans + fRot * cvRot;
        fOut[k] = rhoD; // f_vib
    }
}

void GasTransport::conductivities(double T, const double* mu, const double* e, const double* f, double* lambda) const
{
    for (size_t k = 0; k < nSpecies(); k++) {
        const GasSpecies& sp = m_species[k];
        // cv_vib is evaluated at T on each call, in both branches of compute(), from the species'
        // own data.
        lambda[k] = mu[k] / sp.molarMass * (e[k] + f[k] * vibrationalCv(sp, T));
    }
}

void GasTransport::mixtureProperties(State& s) const
{
    const size_t K = nSpecies();
    // Wilke's rule for the viscosity (wilkeAverage() with the factors of the
    // molar masses kept); the Mathur-Saxena average for the conductivity.
    s.work.resize(2 * K);
    double* root = s.work.data();   // sqrt(mu_k)
    double* inverse = root + K;     // 1 / sqrt(mu_k)
    double sumXl = 0.0, sumXoverL = 0.0;
    for (size_t k = 0; k < K; k++) {
        root[k] = std::sqrt(s.mu[k]);
        inverse[k] = 1.0 / root[k];
        sumXl += s.X[k] * s.lambda[k];
        sumXoverL += s.X[k] / s.lambda[k];
    }
    s.viscosity = wilkeKernel(K, s.X.data(), s.mu.data(), root, inverse, m_massRatio4.data(), m_wilkeScale.data());
    // Mathur-Saxena averaging: for X = 0.5, 0.5 and lambda = 0.02, 0.04 it gives 0.5 (0.03 +
    // 1/37.5) = 0.02833.
    s.conductivity = 0.5 * (sumXl + 1.0 / sumXoverL);

    // Mixture-averaged diffusion; self-diffusion for a pure species.
    s.mix.resize(K);
    // The mixture-averaged coefficients come from the packed inverse products and P, without
    // forming s.binary.
    mixtureAveragedDiffusionPacked(K, s.X.data(), s.Y.data(), s.inverseBinary.data(), s.P, s.mix.data());
}

void GasTransport::thermalDiffusion(State& s) const
{
    // Thermal diffusion of the light species: the first-order thermal
    // diffusion ratio Theta_k = sum_j theta_kj X_k X_j.
    const size_t K = nSpecies();
    s.thermal.assign(K, 0.0);
    // The mass density comes from the ideal gas law.
    const double rho = s.P * s.meanMass / (GasConstant * s.T);
    for (size_t k = 0; k < K; k++) {
        const double Mk = m_species[k].molarMass;
        if (Mk >= lightSpecies) {
            continue;
        }
        double theta = 0.0;
        for (size_t j = 0; j < K; j++) {
            if (j == k || s.X[j] == 0.0) {
                continue;
            }
            const Pair& p = m_pairs[j * K + k];
            CollisionIntegrals c = collisionIntegrals(s.T / p.wellDepth, p.delta);
            const double Mj = m_species[j].molarMass;
            // Each term is the pair's first-order thermal diffusion factor from A*, B* and C* at
            // the pair's T*, times the mass asymmetry (M_k - M_j)/(M_k + M_j), which vanishes for
            // equal masses.
            theta += 7.5 * (2.0 * c.aStar + 5.0) * (6.0 * c.cStar - 5.0) /
                     (c.aStar * (16.0 * c.aStar - 12.0 * c.bStar + 55.0)) * (Mk - Mj) / (Mk + Mj) * s.X[k] * s.X[j];
        }
        // D_T,k = rho (M_k / M) D_k,mix Theta_k, using this state's mixture-averaged D_k, which
        // compute() has already set.
        s.thermal[k] = rho * Mk / s.meanMass * s.mix[k] * theta;
    }
    requireFinite("GasTransport::getThermalDiffCoeffs", s.thermal.data(), K);
    s.thermalDone = true;
}

void GasTransport::multicomponentCoefficients(State& s) const
{
    // Stefan-Maxwell: d_i = sum_j (X_i X_j / D_ij)(V_j - V_i), with the
    // mass-average frame sum_i Y_i V_i = 0. In matrix form d = S V, S singular
    // (S 1 = 0, 1^T S = 0); A = S - a 1 Y^T is regular and A V = d keeps the
    // frame for every d that sums to 0. With d = e_j - e_k, D_kk = 0 gives
    // D_kj = X_k M (V_k) / M_j = X_k M (Ainv_kj - Ainv_kk) / M_j.
    const size_t K = nSpecies();
    std::vector<double> X(K), Y(K);
    double sum = 0.0;
    for (size_t k = 0; k < K; k++) {
        // Example: X = {1, 0} becomes {1, 1e-12}, then divided by 1 + 1e-12.
        X[k] = std::max(s.X[k], traceMoleFraction);
        sum += X[k];
    }
    double mean = 0.0;
    for (size_t k = 0; k < K; k++) {
        X[k] /= sum;
        mean += X[k] * m_species[k].molarMass;
    }
    for (size_t k = 0; k < K; k++) {
        Y[k] = X[k] * m_species[k].molarMass / mean;
    }
    // A column by column, as SUNDIALS' dense LU takes it: A(i, j) at j * K + i.
    std::vector<double> A(K * K, 0.0);
    double scale = 0.0;
    for (size_t i = 0; i < K; i++) {
        for (size_t j = 0; j < K; j++) {
            if (i != j) {
                const size_t a = std::min(i, j), c = std::max(i, j);
                // P times 1/(D P) is 1/D. The packed index of (a, c) with a <= c is a K - a (a -
                // 1)/2 + (c - a), because row a starts after the earlier rows' K, K - 1, ...
                // entries. For K = 3, (1, 2) sits at 4.
                double b = X[i] * X[j] * s.P * s.inverseBinary[a * K - a * (a - 1) / 2 + (c - a)];
                A[j * K + i] = b;
                A[i * K + i] -= b;
            }
        }
        // scale is the largest diagonal magnitude, so the rank-one term matches the matrix's size.
        // With one species every entry is 0, and 1 is used instead.
        scale = std::max(scale, std::abs(A[i * K + i]));
    }
    scale = scale > 0.0 ? scale : 1.0;
    for (size_t i = 0; i < K; i++) {
        for (size_t j = 0; j < K; j++) {
            // With one species, A becomes -1, which is invertible, and the coefficients below stay
            // 0.
            A[j * K + i] -= scale * Y[j];
        }
    }
    // The inverse, column by column, from one LU factorization with partial
    // pivoting (SUNDIALS' dense GETRF and GETRS).
    const auto n = static_cast<sunindextype>(K);
    std::vector<double*> columns(K);
    for (size_t j = 0; j < K; j++) {
        columns[j] = &A[j * K];
    }
    std::vector<sunindextype> pivots(K);
    // GETRF factors in place through the column pointers. A nonzero return marks a zero pivot.
    if (SUNDlsMat_denseGETRF(columns.data(), n, n, pivots.data()) != 0) {
        throw VelkoraError("GasTransport::setState", "The Stefan-Maxwell matrix is singular.");
    }
    std::vector<double> inv(K * K, 0.0); // column j of the inverse at j * K
    for (size_t j = 0; j < K; j++) {
        inv[j * K + j] = 1.0;
        // Solving each identity column in place gives that column of the inverse.
        SUNDlsMat_denseGETRS(columns.data(), n, pivots.data(), &inv[j * K]);
    }
    s.multi.assign(K * K, 0.0); // D_kj at j * K + k, as the binary ones
    for (size_t k = 0; k < K; k++) {
        for (size_t j = 0; j < K; j++) {
            if (j != k) {
                // The diagonal stays 0, matching the D_kk = 0 that the derivation above assumes.
                s.multi[j * K + k] =
                    X[k] * mean * (inv[j * K + k] - inv[k * K + k]) / m_species[j].molarMass;
            }
        }
    }
}

void GasTransport::getSpeciesViscosities(double* visc)
{
    requireOutput("GasTransport::getSpeciesViscosities", visc);
    std::copy(m_state.mu.begin(), m_state.mu.end(), visc);
}

void GasTransport::getThermalDiffCoeffs(double* dt)
{
    requireOutput("GasTransport::getThermalDiffCoeffs", dt);
    // Computed on the first request after a state change and kept in m_state until the next
    // change.
    if (!m_state.thermalDone) {
        thermalDiffusion(m_state);
    }
    std::copy(m_state.thermal.begin(), m_state.thermal.end(), dt);
}

void GasTransport::getMixDiffCoeffs(double* d)
{
    requireOutput("GasTransport::getMixDiffCoeffs", d);
    std::copy(m_state.mix.begin(), m_state.mix.end(), d);
}

namespace
{
// Column j goes to d + j ld, so a column-major array taller than K can receive the matrix. Rows K
// to ld - 1 are left as they were.
void copyMatrix(const char* procedure, const std::vector<double>& m, size_t K, size_t ld, double* d)
{
    if (ld < K) {
        throw VelkoraError(procedure, "The leading dimension {} is less than the number of species, {}.", ld, K);
    }
    if (d == nullptr) {
        throw VelkoraError(procedure, "The output array is a null pointer.");
    }
    for (size_t j = 0; j < K; j++) {
        std::copy(&m[j * K], &m[j * K] + K, d + j * ld);
    }
}
} // namespace

void GasTransport::getBinaryDiffCoeffs(size_t ld, double* d)
{
    // Builds D at the current pressure if this state has not needed it yet.
    binaryCoefficients(m_state);
    copyMatrix("GasTransport::getBinaryDiffCoeffs", m_state.binary, nSpecies(), ld, d);
}

void GasTransport::getMultiDiffCoeffs(size_t ld, double* d)
{
    // s.multi is filled only for the multicomponent model.
    if (m_model != multicomponent) {
        notImplemented("getMultiDiffCoeffs");
    }
    copyMatrix("GasTransport::getMultiDiffCoeffs", m_state.multi, nSpecies(), ld, d);
}

void GasTransport::massFluxes(const std::string& procedure, const double* X1, const double* X2, double delta,
                              std::vector<double>& j) const
{
    if (!finite(delta) || !(delta > 0.0)) {
        throw VelkoraError(procedure, "The distance between the states must be positive and finite, not {}.", delta);
    }
    if (X1 == nullptr || X2 == nullptr) {
        throw VelkoraError(procedure, "A state is a null pointer.");
    }
    const size_t K = nSpecies();
    std::vector<double> grad(K);
    for (size_t k = 0; k < K; k++) {
        if (!finite(X1[k]) || !finite(X2[k])) {
            throw VelkoraError(procedure, "The mole fractions of species {} must be finite, not {} and {}.", k, X1[k],
                               X2[k]);
        }
        // The gradient is a difference between two compositions delta apart. The coefficients used
        // are those of the current state, not of X1 or X2.
        grad[k] = (X2[k] - X1[k]) / delta;
    }
    const State& s = m_state;
    const double rho = s.P * s.meanMass / (GasConstant * s.T);
    j.assign(K, 0.0);
    if (m_model == multicomponent) {
        for (size_t k = 0; k < K; k++) {
            double sum = 0.0;
            for (size_t i = 0; i < K; i++) {
                sum += m_species[i].molarMass * s.multi[i * K + k] * grad[i];
            }
            // j_k = rho M_k / M^2 sum_i M_i D_ki dX_i, with D_ki read at i K + k.
            j[k] = rho * m_species[k].molarMass / (s.meanMass * s.meanMass) * sum;
        }
    } else {
        double total = 0.0;
        for (size_t k = 0; k < K; k++) {
            j[k] = -rho * m_species[k].molarMass / s.meanMass * s.mix[k] * grad[k];
            total += j[k];
        }
        for (size_t k = 0; k < K; k++) {
            // Subtracting Y_k times the sum makes the fluxes sum to 0, because Y sums to 1: sum_k
            // (j_k - Y_k total) = total - total.
            j[k] -= s.Y[k] * total;
        }
    }
    requireFinite(procedure.c_str(), j.data(), K);
}

std::shared_ptr<GasTransport> newGasTransport(const SpeciesSet& species,
                                              const std::vector<TransportParameters>& parameters,
                                              const std::string& model)
{
    if (parameters.size() != species.nSpecies()) {
        throw VelkoraError("newGasTransport", "{} sets of transport parameters for {} species.", parameters.size(),
                           species.nSpecies());
    }
    std::vector<GasSpecies> list;
    double low = 0.0, high = HUGE_VAL;
    for (size_t k = 0; k < species.nSpecies(); k++) {
        const Species& sp = species.species(k);
        const TransportParameters& p = parameters[k];
        GasSpecies g;
        g.name = sp.name;
        g.molarMass = sp.molarMass;
        g.geometry = p.geometry;
        g.wellDepth = p.wellDepth;
        g.diameter = p.diameter;
        g.dipole = p.dipole;
        g.polarizability = p.polarizability;
        g.rotationalRelaxation = p.rotationalRelaxation;
        g.thermo = sp.thermo;
        // The fit range is the intersection of the species' polynomial ranges: the highest lower
        // bound and the lowest upper one.
        low = std::max(low, sp.thermo.minTemp());
        high = std::min(high, sp.thermo.maxTemp());
        list.push_back(std::move(g));
    }
    if (!(low < high)) { // species without a common range: fit over the widest
        low = HUGE_VAL;
        high = 0.0;
        // Example: [200, 1000] and [1500, 5000] have no overlap, so the fits span [200, 5000].
        for (const Species& sp : species.allSpecies()) {
            low = std::min(low, sp.thermo.minTemp());
            high = std::max(high, sp.thermo.maxTemp());
        }
    }
    // Nonzero bounds request fits, and the constructor checks that 0 < low < high.
    return std::make_shared<GasTransport>(std::move(list), model, low, high);
}

} // namespace Velkora
