#include "velkora/platform/equilibrium/EquilibriumSolver.h"

#include <algorithm>
#include <cmath>

#include <sundials/sundials_dense.h>

#include "velkora/equil/equil_aux.h"
#include "velkora/interface/VelkoraError.h"
#include "velkora/interface/writelog.h"
#include "velkora/platform/numerics/MonotoneRoot.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{

namespace
{

// RP-1311's size criterion: below x = 1e-8 a species is a trace species,
// whose rise the control factor of eq. 3.2 keeps below x = 1e-4 per step.
constexpr double TraceLog = 18.420680743952367; // -ln 1e-8
constexpr double RiseLog = 9.210340371976184;   // -ln 1e-4
// Beyond this the exponential of a log-amount overflows.
constexpr double MaxLog = 700.0;
// Iterations a solve from the last temperature's potentials may take before
// it starts again from the uniform estimate.
constexpr int WarmLimit = 12;

} // namespace

namespace
{
// In the order of EquilibriumPair.
const char* const pairNames[] = {"TP", "HP", "SP", "TV", "UV", "SV"};
} // namespace

EquilibriumPair equilibriumPairFromName(const char* procedure, const std::string& name)
{
    for (int p = 0; p < 6; p++) {
        if (name == pairNames[p]) {
            return static_cast<EquilibriumPair>(p);
        }
    }
    throw VelkoraError(procedure, "Unknown property pair '{}': give one of TP, HP, SP, TV, UV, SV.", name);
}

const char* equilibriumPairName(EquilibriumPair pair)
{
    return pairNames[static_cast<int>(pair)];
}

//! The elements and species that take part, their data at the current
//! temperature, and the current estimate.
struct EquilibriumSolver::Problem
{
    size_t l = 0, m = 0;
    std::vector<size_t> species;   //!< indices of the species that take part
    std::vector<size_t> elements;  //!< indices of the elements kept (independent rows)
    std::vector<size_t> present;   //!< every element the mixture holds
    std::vector<double> a;         //!< a[j * l + i]: atoms of kept element i in species j
    std::vector<double> b;         //!< atoms of each kept element in the basis (1 mol of the mixture)
    std::vector<double> bPresent;  //!< and of every element present
    double tLow = 0.0, tHigh = 0.0;

    std::vector<double> cpAll, hAll, gAll; //!< every species' cp/R, h/RT, g/RT at T
    std::vector<double> cp, H, g;          //!< those taking part
    double T = -1.0;
    double tol = 0.0;                      //!< the element residual this solve must reach

    bool have = false;            //!< pi and lnN hold an estimate
    std::vector<double> pi;       //!< element potentials
    double lnN = 0.0;             //!< log of the total amount (fixed pressure)
    std::vector<double> lnn, n;   //!< amounts of the species taking part, mol

    // Linear algebra scratch: at most l + 1 unknowns.
    std::vector<double> mat, rhs, scale;
    std::vector<double*> cols;
    std::vector<sunindextype> pivots;
    std::vector<double> trial;

    void setTemperature(const SpeciesThermo& thermo, double temperature)
    {
        if (temperature == T) {
            return;
        }
        thermo.evaluate(temperature, cpAll.data(), hAll.data(), gAll.data());
        for (size_t j = 0; j < m; j++) {
            cp[j] = cpAll[species[j]];
            H[j] = hAll[species[j]];
            g[j] = gAll[species[j]];
        }
        T = temperature;
    }

    double dot(size_t j, const double* v) const
    {
        const double* aj = &a[j * l];
        double s = 0.0;
        for (size_t i = 0; i < l; i++) {
            s += aj[i] * v[i];
        }
        return s;
    }

    //! Solves the symmetric system held in mat (column major, size s) for
    //! rhs, scaled symmetrically by the square roots of its columns' largest
    //! entries. False where singular.
    bool solve(size_t s)
    {
        for (size_t c = 0; c < s; c++) {
            double largest = 0.0;
            for (size_t r = 0; r < s; r++) {
                largest = std::max(largest, std::fabs(mat[c * s + r]));
            }
            scale[c] = largest > 0.0 && std::isfinite(largest) ? 1.0 / std::sqrt(largest) : 1.0;
        }
        for (size_t c = 0; c < s; c++) {
            for (size_t r = 0; r < s; r++) {
                mat[c * s + r] *= scale[r] * scale[c];
            }
            rhs[c] *= scale[c];
            cols[c] = &mat[c * s];
        }
        const auto ns = static_cast<sunindextype>(s);
        if (SUNDlsMat_denseGETRF(cols.data(), ns, ns, pivots.data()) != 0) {
            return false;
        }
        SUNDlsMat_denseGETRS(cols.data(), ns, pivots.data(), rhs.data());
        for (size_t i = 0; i < s; i++) {
            rhs[i] *= scale[i];
            if (!std::isfinite(rhs[i])) {
                return false;
            }
        }
        return true;
    }

    //! The element Jacobian sum_j a_ij a_kj n_j into mat (size l, or l + 1
    //! with the column and row sum_j a_ij n_j and the corner `corner`).
    //! Amounts below 1e-250 of the total count as that much: where every
    //! species that tells two elements apart has all but vanished (products
    //! of a stoichiometric mixture at room temperature), the matrix stays
    //! regular, and those species change nothing that a double can hold.
    void buildMatrix(bool withTotal, double corner)
    {
        const size_t s = withTotal ? l + 1 : l;
        std::fill(mat.begin(), mat.begin() + s * s, 0.0);
        double total = 0.0;
        for (size_t j = 0; j < m; j++) {
            total += n[j];
        }
        const double floor = 1e-250 * total;
        for (size_t j = 0; j < m; j++) {
            const double nj = std::max(n[j], floor);
            const double* aj = &a[j * l];
            for (size_t i = 0; i < l; i++) {
                if (aj[i] == 0.0) {
                    continue;
                }
                const double w = aj[i] * nj;
                for (size_t k = 0; k <= i; k++) {
                    mat[k * s + i] += w * aj[k];
                }
                if (withTotal) {
                    mat[l * s + i] += w;
                }
            }
        }
        for (size_t i = 0; i < l; i++) {
            for (size_t k = 0; k < i; k++) {
                mat[i * s + k] = mat[k * s + i];
            }
        }
        if (withTotal) {
            for (size_t i = 0; i < l; i++) {
                mat[i * s + l] = mat[l * s + i];
            }
            mat[l * s + l] = corner;
        }
    }

    //! max_i |sum_j a_ij n_j - b_i| / b_i over the kept elements, and their
    //! values into rhs (as -residual) and `rms` their root mean square.
    double elementResidual(double& rms)
    {
        for (size_t i = 0; i < l; i++) {
            rhs[i] = -b[i];
        }
        for (size_t j = 0; j < m; j++) {
            const double nj = n[j];
            if (nj == 0.0) {
                continue;
            }
            const double* aj = &a[j * l];
            for (size_t i = 0; i < l; i++) {
                rhs[i] += aj[i] * nj;
            }
        }
        double worst = 0.0;
        trial.resize(l);
        for (size_t i = 0; i < l; i++) {
            trial[i] = rhs[i] / b[i];
            worst = std::max(worst, std::fabs(trial[i]));
            rhs[i] = -rhs[i];
        }
        rms = vcs_l2norm(trial);
        return std::isfinite(worst) ? worst : HUGE_VAL;
    }
};

EquilibriumSolver::EquilibriumSolver(std::shared_ptr<const SpeciesSet> species,
                                     std::shared_ptr<const SpeciesThermo> thermo)
    : m_species(std::move(species)), m_thermo(std::move(thermo))
{
    if (!m_species || !m_thermo || m_thermo->nSpecies() != m_species->nSpecies()) {
        throw VelkoraError("EquilibriumSolver::EquilibriumSolver", "The species set and its thermo table do not match.");
    }
}

void EquilibriumSolver::setMaxIterations(int n)
{
    if (n < 1) {
        throw VelkoraError("EquilibriumSolver::setMaxIterations", "The iteration limit must be at least 1, not {}.", n);
    }
    m_maxIterations = n;
}

void EquilibriumSolver::setTolerance(double tol)
{
    if (!(tol >= 1e-15 && tol <= 1e-3)) {
        throw VelkoraError("EquilibriumSolver::setTolerance", "The tolerance must lie from 1e-15 to 1e-3, not {}.", tol);
    }
    m_tolerance = tol;
}

// ---- compositions at fixed pressure ------------------------------------------

bool EquilibriumSolver::estimate(Problem& p, double T, double lnP, int loglevel)
{
    p.setTemperature(*m_thermo, T);
    const size_t l = p.l, m = p.m, s = l + 1;
    double lnN = std::log(0.1);
    std::fill(p.lnn.begin(), p.lnn.end(), std::log(0.1 / static_cast<double>(m)));
    std::vector<double> mu(m), delta(m);
    for (int it = 1; it <= m_maxIterations; it++) {
        m_stats.iterations++;
        double Ns = 0.0;
        for (size_t j = 0; j < m; j++) {
            p.n[j] = std::exp(p.lnn[j]);
            Ns += p.n[j];
            mu[j] = p.g[j] + lnP + p.lnn[j] - lnN;
        }
        const double N = std::exp(lnN);
        // RP-1311 eqs. 2.24 and 2.26 (no condensed species, fixed T and P).
        p.buildMatrix(true, Ns - N);
        std::fill(p.rhs.begin(), p.rhs.begin() + s, 0.0);
        double last = N - Ns;
        for (size_t j = 0; j < m; j++) {
            const double nj = p.n[j];
            if (nj == 0.0) {
                continue;
            }
            const double* aj = &p.a[j * l];
            for (size_t i = 0; i < l; i++) {
                p.rhs[i] += aj[i] * nj * (mu[j] - 1.0);
            }
            last += nj * mu[j];
        }
        for (size_t i = 0; i < l; i++) {
            p.rhs[i] += p.b[i];
        }
        p.rhs[l] = last;
        if (!p.solve(s)) {
            return false;
        }
        const double dlnN = p.rhs[l];
        double sumChange = 0.0;
        double largest = 5.0 * std::fabs(dlnN), lambda2 = 1.0, rise = 0.0;
        for (size_t j = 0; j < m; j++) {
            delta[j] = -mu[j] + p.dot(j, p.rhs.data()) + dlnN;
            const double lnx = p.lnn[j] - lnN;
            if (lnx + delta[j] > -50.0) {
                rise = std::max(rise, delta[j] - dlnN);
            }
            if (lnx > -TraceLog) {
                if (delta[j] > 0.0) {
                    largest = std::max(largest, delta[j]); // eq. 3.1
                }
            } else if (delta[j] >= 0.0 && delta[j] - dlnN > 0.0) {
                lambda2 = std::min(lambda2, std::fabs((-lnx - RiseLog) / (delta[j] - dlnN))); // eq. 3.2
            }
            sumChange += p.n[j] * std::fabs(delta[j]);
        }
        const double lambda = std::min({1.0, largest > 0.0 ? 2.0 / largest : 1.0, lambda2});
        for (size_t j = 0; j < m; j++) {
            p.lnn[j] = std::min(p.lnn[j] + lambda * delta[j], MaxLog);
        }
        lnN += lambda * dlnN;
        if (loglevel > 1) {
            writelog("  {:>4d}  estimate   change {:.3e}  damping {:.4f}\n", it, sumChange / Ns, lambda);
        }
        // RP-1311's convergence test (section 3.4), and no species above
        // 1e-22 still rising by more than a factor e: the potentials are
        // then close for every species the polish will see, traces included.
        if (sumChange / Ns <= 0.5e-5 && std::fabs(dlnN) <= 0.5e-5 && rise <= 1.0) {
            std::copy(p.rhs.begin(), p.rhs.begin() + l, p.pi.begin());
            p.lnN = lnN;
            p.have = true;
            return true;
        }
    }
    return false;
}

bool EquilibriumSolver::estimateWithTemperature(Problem& p, double& T, double lnP, bool entropy, double target,
                                                int loglevel)
{
    const size_t l = p.l, m = p.m, s = l + 2;
    double lnN = std::log(0.1);
    std::fill(p.lnn.begin(), p.lnn.end(), std::log(0.1 / static_cast<double>(m)));
    std::vector<double> mu(m), delta(m), S(m);
    std::vector<double> mat(s * s);
    for (int it = 1; it <= m_maxIterations; it++) {
        m_stats.iterations++;
        p.setTemperature(*m_thermo, T);
        double Ns = 0.0;
        for (size_t j = 0; j < m; j++) {
            p.n[j] = std::exp(p.lnn[j]);
            Ns += p.n[j];
            const double lnx = p.lnn[j] - lnN;
            mu[j] = p.g[j] + lnP + lnx;
            S[j] = p.H[j] - p.g[j] - lnx - lnP; // s_j / R in the mixture
        }
        const double N = std::exp(lnN);
        // RP-1311 eqs. 2.24, 2.26 and 2.27 (HP) or 2.28 (SP): the unknowns
        // pi, dln n and dln T; column major.
        std::fill(mat.begin(), mat.end(), 0.0);
        std::fill(p.rhs.begin(), p.rhs.begin() + s, 0.0);
        auto at = [&](size_t r, size_t c) -> double& { return mat[c * s + r]; };
        double sumH = 0.0, sumS = 0.0, corner = 0.0, energy = 0.0, total = N - Ns;
        for (size_t j = 0; j < m; j++) {
            const double nj = p.n[j];
            if (nj == 0.0) {
                continue;
            }
            const double* aj = &p.a[j * l];
            const double Hj = p.H[j], Ej = entropy ? S[j] : Hj;
            for (size_t i = 0; i < l; i++) {
                const double w = aj[i] * nj;
                for (size_t k = 0; k < l; k++) {
                    at(i, k) += w * aj[k];
                }
                at(i, l) += w;
                at(i, l + 1) += w * Hj;
                at(l + 1, i) += w * Ej;
                p.rhs[i] += w * (mu[j] - 1.0);
            }
            sumH += nj * Hj;
            sumS += nj * S[j];
            corner += nj * (p.cp[j] + Hj * Ej);
            energy += nj * Ej * mu[j];
            total += nj * mu[j];
        }
        for (size_t i = 0; i < l; i++) {
            at(l, i) = at(i, l);
            p.rhs[i] += p.b[i];
        }
        at(l, l) = Ns - N;
        at(l, l + 1) = sumH;
        at(l + 1, l) = entropy ? sumS : sumH;
        at(l + 1, l + 1) = corner;
        p.rhs[l] = total;
        p.rhs[l + 1] = entropy ? target - sumS + N - Ns + energy : target / T - sumH + energy;
        std::copy(mat.begin(), mat.end(), p.mat.begin());
        if (!p.solve(s)) {
            return false;
        }
        const double dlnN = p.rhs[l], dlnT = p.rhs[l + 1];
        double sumChange = 0.0, largest = 5.0 * std::max(std::fabs(dlnN), std::fabs(dlnT)), lambda2 = 1.0,
               rise = 0.0;
        for (size_t j = 0; j < m; j++) {
            delta[j] = -mu[j] + p.dot(j, p.rhs.data()) + dlnN + p.H[j] * dlnT; // eq. 2.18a
            const double lnx = p.lnn[j] - lnN;
            if (lnx + delta[j] > -50.0) {
                rise = std::max(rise, delta[j] - dlnN);
            }
            if (lnx > -TraceLog) {
                if (delta[j] > 0.0) {
                    largest = std::max(largest, delta[j]); // eq. 3.1
                }
            } else if (delta[j] >= 0.0 && delta[j] - dlnN > 0.0) {
                lambda2 = std::min(lambda2, std::fabs((-lnx - RiseLog) / (delta[j] - dlnN))); // eq. 3.2
            }
            sumChange += p.n[j] * std::fabs(delta[j]);
        }
        const double lambda = std::min({1.0, largest > 0.0 ? 2.0 / largest : 1.0, lambda2});
        for (size_t j = 0; j < m; j++) {
            p.lnn[j] = std::min(p.lnn[j] + lambda * delta[j], MaxLog);
        }
        lnN += lambda * dlnN;
        T = std::fmin(std::fmax(T * std::exp(lambda * dlnT), p.tLow), p.tHigh);
        if (loglevel > 1) {
            writelog("  {:>4d}  estimate   change {:.3e}  damping {:.4f}  T {:.3f} K\n", it, sumChange / Ns, lambda, T);
        }
        if (sumChange / Ns <= 0.5e-5 && std::fabs(dlnN) <= 0.5e-5 && std::fabs(dlnT) <= 1e-4 && rise <= 1.0) {
            std::copy(p.rhs.begin(), p.rhs.begin() + l, p.pi.begin());
            p.lnN = lnN;
            p.have = true;
            return true;
        }
    }
    return false;
}

bool EquilibriumSolver::polishFixedP(Problem& p, double lnP, int limit, int loglevel)
{
    const size_t l = p.l, m = p.m, s = l + 1;
    // The amounts and residuals at pi and lnN; returns the merit (rms of the
    // relative residuals) and the largest relative residual in `worst`.
    std::vector<double> x(m);
    auto evaluate = [&](const double* pi, double lnN, double& worst) {
        double sumX = 0.0;
        for (size_t j = 0; j < m; j++) {
            const double lnx = -p.g[j] - lnP + p.dot(j, pi);
            p.lnn[j] = std::min(lnN + lnx, MaxLog);
            x[j] = std::exp(std::min(lnx, MaxLog));
            p.n[j] = std::exp(p.lnn[j]);
            sumX += x[j];
        }
        double rms = 0.0;
        worst = p.elementResidual(rms);
        const double f0 = sumX - 1.0;
        worst = std::max(worst, std::fabs(f0));
        const double ms = rms * rms * static_cast<double>(l) + f0 * f0;
        p.rhs[l] = -std::exp(lnN) * f0;
        return std::isfinite(ms) ? std::sqrt(ms / static_cast<double>(s)) : HUGE_VAL;
    };
    std::vector<double> pi0(l), step(s);
    double worst = 0.0;
    double merit = evaluate(p.pi.data(), p.lnN, worst);
    for (int it = 0;; it++) {
        if (worst <= p.tol) {
            return true;
        }
        if (it >= limit) {
            return false;
        }
        m_stats.iterations++;
        p.buildMatrix(true, 0.0);
        if (!p.solve(s)) {
            return false;
        }
        std::copy(p.rhs.begin(), p.rhs.begin() + s, step.begin());
        // At most a factor e^2 on any species above the trace level per step.
        double largest = std::fabs(step[l]);
        for (size_t j = 0; j < m; j++) {
            if (p.lnn[j] - p.lnN > -TraceLog) {
                largest = std::max(largest, std::fabs(p.dot(j, step.data()) + step[l]));
            }
        }
        double lambda = largest > 2.0 ? 2.0 / largest : 1.0;
        std::copy(p.pi.begin(), p.pi.end(), pi0.begin());
        const double lnN0 = p.lnN;
        bool accepted = false;
        for (int halving = 0; halving < 30; halving++) {
            for (size_t i = 0; i < l; i++) {
                p.pi[i] = pi0[i] + lambda * step[i];
            }
            p.lnN = lnN0 + lambda * step[l];
            double w = 0.0;
            const double trialMerit = evaluate(p.pi.data(), p.lnN, w);
            if (trialMerit < (1.0 - 1e-4 * lambda) * merit || w <= p.tol) {
                merit = trialMerit;
                worst = w;
                accepted = true;
                break;
            }
            lambda *= 0.5;
        }
        if (loglevel > 1) {
            writelog("  {:>4d}  potentials residual {:.3e}  damping {:.4f}\n", it + 1, worst, lambda);
        }
        // Steps cut below 1e-3 make no headway: the estimate is too far off
        // for Newton's method on the potentials.
        if (!accepted || lambda < 1e-3) {
            std::copy(pi0.begin(), pi0.end(), p.pi.begin());
            p.lnN = lnN0;
            return false;
        }
    }
}

bool EquilibriumSolver::solveFixedP(Problem& p, double T, double lnP, int loglevel)
{
    p.setTemperature(*m_thermo, T);
    bool ok = p.have && polishFixedP(p, lnP, WarmLimit, loglevel);
    if (!ok) {
        m_stats.coldStarts++;
        ok = estimate(p, T, lnP, loglevel) && polishFixedP(p, lnP, m_maxIterations, loglevel);
    }
    return ok;
}

// ---- compositions at fixed volume --------------------------------------------

bool EquilibriumSolver::polishFixedV(Problem& p, double lnC, int limit, int loglevel)
{
    const size_t l = p.l, m = p.m;
    // The amounts at pi; returns the dual b.pi - sum n (to be maximised).
    auto evaluate = [&](const double* pi) {
        double total = 0.0, bpi = 0.0;
        for (size_t j = 0; j < m; j++) {
            p.lnn[j] = lnC - p.g[j] + p.dot(j, pi);
            if (p.lnn[j] > MaxLog) {
                return -HUGE_VAL;
            }
            p.n[j] = std::exp(p.lnn[j]);
            total += p.n[j];
        }
        for (size_t i = 0; i < l; i++) {
            bpi += p.b[i] * pi[i];
        }
        return bpi - total;
    };
    std::vector<double> pi0(l), step(l), residual(l);
    double dual = evaluate(p.pi.data());
    if (!std::isfinite(dual)) {
        return false;
    }
    double rms = 0.0;
    double worst = p.elementResidual(rms);
    for (int it = 0;; it++) {
        if (worst <= p.tol) {
            return true;
        }
        if (it >= limit) {
            return false;
        }
        m_stats.iterations++;
        std::copy(p.rhs.begin(), p.rhs.begin() + l, residual.begin()); // -F
        p.buildMatrix(false, 0.0);
        if (!p.solve(l)) {
            return false;
        }
        std::copy(p.rhs.begin(), p.rhs.begin() + l, step.begin());
        double slope = 0.0; // the dual's derivative along the step: -F . step > 0
        for (size_t i = 0; i < l; i++) {
            slope += residual[i] * step[i];
        }
        std::copy(p.pi.begin(), p.pi.end(), pi0.begin());
        double lambda = 1.0;
        bool accepted = false;
        for (int halving = 0; halving < 60; halving++) {
            for (size_t i = 0; i < l; i++) {
                p.pi[i] = pi0[i] + lambda * step[i];
            }
            const double trialDual = evaluate(p.pi.data());
            if (std::isfinite(trialDual)) {
                double trialRms = 0.0;
                const double w = p.elementResidual(trialRms);
                // Armijo on the concave dual; near the solution, where the
                // dual's change is lost in rounding, a smaller residual.
                if (trialDual >= dual + 1e-4 * lambda * slope || trialRms < (1.0 - 1e-4 * lambda) * rms ||
                    w <= p.tol) {
                    dual = trialDual;
                    rms = trialRms;
                    worst = w;
                    accepted = true;
                    break;
                }
            }
            lambda *= 0.5;
        }
        if (loglevel > 1) {
            writelog("  {:>4d}  potentials residual {:.3e}  damping {:.4f}\n", it + 1, worst, lambda);
        }
        if (!accepted) {
            std::copy(pi0.begin(), pi0.end(), p.pi.begin());
            evaluate(p.pi.data());
            return false;
        }
    }
}

bool EquilibriumSolver::solveFixedV(Problem& p, double T, double V, int loglevel)
{
    p.setTemperature(*m_thermo, T);
    const double lnC = std::log(V * OneAtm / (GasConstant * T));
    bool ok = p.have && polishFixedV(p, lnC, WarmLimit, loglevel);
    // Otherwise from the composition at the pressure of the basis amount in V.
    const double lnP = std::log(GasConstant * T / (V * OneAtm));
    if (!ok) {
        m_stats.coldStarts++;
        ok = estimate(p, T, lnP, loglevel) && polishFixedV(p, lnC, m_maxIterations, loglevel);
    }
    return ok;
}

// ---- the driver --------------------------------------------------------------

void EquilibriumSolver::equilibrate(IdealGasMixture& mixture, EquilibriumPair pair, int loglevel)
{
    const char* procedure = "EquilibriumSolver::equilibrate";
    const SpeciesSet& set = *m_species;
    if (mixture.nSpecies() != set.nSpecies()) {
        throw VelkoraError(procedure, "The mixture is not one of the solver's species.");
    }
    m_stats = EquilibriumStatistics();
    const size_t K = set.nSpecies(), E = set.nElements();
    const std::vector<double>& X = mixture.moleFractions();

    // The elements of the basis, 1 mol of the mixture.
    Problem p;
    std::vector<double> bAll(E, 0.0);
    for (size_t k = 0; k < K; k++) {
        if (X[k] > 0.0) {
            for (const auto& [e, atoms] : set.species(k).composition) {
                bAll[e] += atoms * X[k];
            }
        }
    }
    for (size_t e = 0; e < E; e++) {
        if (bAll[e] < 0.0) {
            throw VelkoraError(procedure, "The mixture holds a negative amount ({}) of element {}.", bAll[e],
                               set.element(e).symbol);
        }
        if (bAll[e] > 0.0) {
            p.present.push_back(e);
            p.bPresent.push_back(bAll[e]);
        }
    }
    // The species whose elements are all present.
    std::vector<bool> present(E, false);
    for (size_t e : p.present) {
        present[e] = true;
    }
    for (size_t k = 0; k < K; k++) {
        const auto& comp = set.species(k).composition;
        bool ok = false;
        for (const auto& [e, atoms] : comp) {
            if (atoms != 0.0) {
                ok = present[e];
                if (!ok) {
                    break;
                }
            }
        }
        if (ok) {
            p.species.push_back(k);
        }
    }
    for (size_t e : p.present) {
        bool holds = false;
        for (size_t k : p.species) {
            holds = holds || set.atoms(k, e) != 0.0;
        }
        if (!holds) {
            throw VelkoraError(procedure, "No species of the mechanism can hold element {} alone.", set.element(e).symbol);
        }
    }
    // Independent element rows (Gram-Schmidt over the species amounts).
    const size_t m = p.species.size();
    std::vector<std::vector<double>> basis;
    for (size_t r = 0; r < p.present.size(); r++) {
        std::vector<double> row(m);
        for (size_t j = 0; j < m; j++) {
            row[j] = set.atoms(p.species[j], p.present[r]);
        }
        double norm0 = 0.0;
        for (double v : row) {
            norm0 += v * v;
        }
        for (const auto& q : basis) {
            double d = 0.0;
            for (size_t j = 0; j < m; j++) {
                d += q[j] * row[j];
            }
            for (size_t j = 0; j < m; j++) {
                row[j] -= d * q[j];
            }
        }
        double norm = 0.0;
        for (double v : row) {
            norm += v * v;
        }
        if (norm > 1e-20 * norm0) {
            for (double& v : row) {
                v /= std::sqrt(norm);
            }
            basis.push_back(std::move(row));
            p.elements.push_back(p.present[r]);
            p.b.push_back(p.bPresent[r]);
        }
    }
    p.l = p.elements.size();
    p.m = m;
    p.a.resize(m * p.l);
    p.tLow = HUGE_VAL;
    p.tHigh = -HUGE_VAL;
    for (size_t j = 0; j < m; j++) {
        for (size_t i = 0; i < p.l; i++) {
            p.a[j * p.l + i] = set.atoms(p.species[j], p.elements[i]);
        }
        const NasaPolynomial& poly = set.species(p.species[j]).thermo;
        p.tLow = std::min(p.tLow, poly.minTemp());
        p.tHigh = std::max(p.tHigh, poly.maxTemp());
    }
    p.cpAll.resize(K);
    p.hAll.resize(K);
    p.gAll.resize(K);
    p.cp.resize(m);
    p.H.resize(m);
    p.g.resize(m);
    p.pi.assign(p.l, 0.0);
    p.lnn.resize(m);
    p.n.resize(m);
    p.mat.resize((p.l + 2) * (p.l + 2));
    p.rhs.resize(p.l + 2);
    p.scale.resize(p.l + 2);
    p.cols.resize(p.l + 2);
    p.pivots.resize(p.l + 2);

    const double T0 = mixture.temperature(), P0 = mixture.pressure();
    const double mass = mixture.meanMolarMass(); // kg in the basis
    const double V = GasConstant * T0 / P0;      // m^3 of the basis
    const bool fixedP = pair == EquilibriumPair::TP || pair == EquilibriumPair::HP || pair == EquilibriumPair::SP;
    const double lnP = std::log(P0 / OneAtm);
    p.tol = m_tolerance;

    auto solveAt = [&](double T) {
        const bool ok = fixedP ? solveFixedP(p, T, lnP, loglevel) : solveFixedV(p, T, V, loglevel);
        if (!ok) {
            throw VelkoraError(procedure, "The element potentials did not converge at T = {} K (fixed {}).", T,
                               equilibriumPairName(pair));
        }
        m_stats.temperatureIterations++;
    };
    // The property the pair fixes, of the basis's equilibrium at p.T, J or
    // J/K, and its derivative in T.
    auto property = [&](double& slope) {
        const size_t l = p.l, s = fixedP ? l + 1 : l;
        const double T = p.T;
        double H = 0.0, S = 0.0, U = 0.0, N = 0.0, cpSum = 0.0;
        for (size_t j = 0; j < m; j++) {
            N += p.n[j];
        }
        for (size_t j = 0; j < m; j++) {
            const double nj = p.n[j];
            if (nj == 0.0) {
                continue;
            }
            H += nj * p.H[j];
            cpSum += nj * p.cp[j];
            const double lnx = fixedP ? std::log(nj / N) + lnP : p.lnn[j] + std::log(GasConstant * T / (V * OneAtm));
            S += nj * (p.H[j] - p.g[j] - lnx);
        }
        U = H - N;
        // d ln n_j / dT = (a_j . zeta + eta + w_j) with w_j = H_j / T at fixed P,
        // (H_j - 1) / T at fixed V: the same Jacobian, right-hand side -A n w.
        p.buildMatrix(fixedP, 0.0);
        std::fill(p.rhs.begin(), p.rhs.begin() + s, 0.0);
        for (size_t j = 0; j < m; j++) {
            const double w = (fixedP ? p.H[j] : p.H[j] - 1.0) / T * p.n[j];
            for (size_t i = 0; i < l; i++) {
                p.rhs[i] -= p.a[j * l + i] * w;
            }
            if (fixedP) {
                p.rhs[l] -= w;
            }
        }
        double dE = 0.0; // d(H or U)/dT over R, composition change
        if (p.solve(s)) {
            for (size_t j = 0; j < m; j++) {
                const double w = (fixedP ? p.H[j] : p.H[j] - 1.0) / T;
                const double dln = p.dot(j, p.rhs.data()) + (fixedP ? p.rhs[l] : 0.0) + w;
                dE += p.n[j] * (fixedP ? p.H[j] : p.H[j] - 1.0) * T * dln;
            }
        }
        const double dH = GasConstant * (fixedP ? cpSum + dE : cpSum - N + dE); // dH/dT or dU/dT
        switch (pair) {
        case EquilibriumPair::HP:
            slope = dH;
            return GasConstant * T * H;
        case EquilibriumPair::UV:
            slope = dH;
            return GasConstant * T * U;
        case EquilibriumPair::SP:
        case EquilibriumPair::SV:
            slope = dH / T;
            return GasConstant * S;
        default:
            slope = 1.0;
            return 0.0;
        }
    };

    double T = T0;
    if (pair == EquilibriumPair::TP || pair == EquilibriumPair::TV) {
        solveAt(T0);
    } else {
        double target = 0.0;
        switch (pair) {
        case EquilibriumPair::HP: target = mixture.enthalpyMass() * mass; break;
        case EquilibriumPair::UV: target = mixture.intEnergyMass() * mass; break;
        default: target = mixture.entropyMass() * mass; break;
        }
        const double unit = std::max(std::fabs(target), GasConstant * T0);
        // Temperatures far from the answer only point the way: their
        // compositions are solved to a looser tolerance (the property's error
        // stays far below its distance from the target).
        double lastF = HUGE_VAL;
        auto f = [&](double t, double& slope) {
            p.tol = lastF > 1e-2 ? std::max(m_tolerance, 1e-8) : m_tolerance;
            solveAt(t);
            const double value = property(slope);
            slope /= unit;
            lastF = std::fabs(value - target) / unit;
            return (value - target) / unit;
        };
        // At fixed pressure, the temperature comes first with the amounts
        // from the uniform estimate (RP-1311's HP and SP iteration, from its
        // 3800 K); otherwise, and where that fails, from no lower than 1500
        // K: a cold mixture's equilibrium is the costliest to solve (its
        // trace species span hundreds of decades) and says least about where
        // the answer lies.
        double start = std::max(T0, std::min(1500.0, p.tHigh));
        if (fixedP) {
            double Te = std::fmin(std::fmax(3800.0, p.tLow), p.tHigh);
            const bool entropy = pair == EquilibriumPair::SP;
            m_stats.coldStarts++;
            if (estimateWithTemperature(p, Te, lnP, entropy, target / GasConstant, loglevel)) {
                start = Te;
                lastF = 0.0; // close already: every composition to the full tolerance
            } else {
                p.have = false;
            }
        }
        MonotoneRootResult r = monotoneRoot(f, start, p.tLow, p.tHigh, 1e-11 * p.tHigh, 100);
        if (!r.found) {
            throw VelkoraError(procedure,
                               "No temperature from {} to {} K gives the equilibrium at fixed {} its value: the "
                               "equilibrium at {} K is still {}.",
                               p.tLow, p.tHigh, equilibriumPairName(pair), r.below > 0.0 ? p.tLow : p.tHigh,
                               r.below > 0.0 ? "above it" : "below it");
        }
        T = r.x;
        if (p.T != T || p.tol > m_tolerance) {
            p.tol = m_tolerance;
            solveAt(T);
        }
    }

    // The equilibrium, and its element residual over every element present.
    std::vector<double> Xeq(K, 0.0);
    double N = 0.0;
    for (size_t j = 0; j < m; j++) {
        N += p.n[j];
    }
    for (size_t j = 0; j < m; j++) {
        Xeq[p.species[j]] = p.n[j] / N;
    }
    double residual = 0.0;
    for (size_t r = 0; r < p.present.size(); r++) {
        double sum = 0.0;
        for (size_t j = 0; j < m; j++) {
            sum += set.atoms(p.species[j], p.present[r]) * p.n[j];
        }
        residual = std::max(residual, std::fabs(sum - p.bPresent[r]) / p.bPresent[r]);
    }
    m_stats.elementResidual = residual;

    if (fixedP) {
        mixture.setState_TPX(T, P0, Xeq.data());
    } else {
        std::vector<double> Y(K);
        const std::vector<double>& M = set.molarMasses();
        double total = 0.0;
        for (size_t k = 0; k < K; k++) {
            Y[k] = Xeq[k] * M[k];
            total += Y[k];
        }
        for (double& y : Y) {
            y /= total;
        }
        mixture.setState_TRY(T, mass / V, Y.data());
    }

    if (loglevel > 0) {
        writelog("\nEquilibrium at fixed {}: T = {:.6f} K, P = {:.6e} Pa\n", equilibriumPairName(pair), T,
                 mixture.pressure());
        writelog("  {} iterations at {} temperatures ({} from the uniform estimate), element residual {:.3e}\n",
                 m_stats.iterations, m_stats.temperatureIterations, m_stats.coldStarts, residual);
        const std::vector<double>& Xf = mixture.moleFractions();
        for (int type : {1, 0}) {
            writelog("  {}\n", vcs_speciesType_string(type, 20));
            for (size_t j = 0; j < m; j++) {
                const double x = Xf[p.species[j]];
                if ((x >= 1e-8) == (type == 1)) {
                    writelog("    {:<16s} {:.6e}\n", set.species(p.species[j]).name, x);
                }
            }
        }
        if (m < K) {
            writelog("  {} species held at zero: the mixture lacks one of their elements\n", K - m);
        }
    }
}

} // namespace Velkora
