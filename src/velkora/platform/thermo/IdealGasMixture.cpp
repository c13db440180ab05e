/*
 * Holds an ideal-gas mixture's temperature, pressure and composition, and derives its properties
 * from per-species polynomial data. Each setter checks its inputs before changing any state,
 * normalises fractions into the scratch vector m_work and then swaps them in, so mole fractions,
 * mass fractions and mean molar mass stay consistent. Species properties are fetched on demand
 * through updateThermo(), which refreshes the cache m_state only when the temperature has changed.
 * updateSums() builds the mole-weighted sums from that cache, and entropyMole() adds separately
 * cached mixing and pressure terms. The setters that take enthalpy, entropy or internal energy
 * search for the temperature with monotoneRoot() within temperatureRange().
 */
#include "velkora/platform/thermo/IdealGasMixture.h"

#include <algorithm>
#include <cmath>

#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/numerics/MonotoneRoot.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{

double IdealGasMixture::gasConstant()
{
    return GasConstant;
}

IdealGasMixture::IdealGasMixture(std::shared_ptr<const SpeciesSet> species, std::shared_ptr<const SpeciesThermo> thermo)
    : m_species(std::move(species)), m_thermo(std::move(thermo))
{
    // The default composition below writes index 0, so an empty set has to be refused here.
    if (!m_species || m_species->nSpecies() == 0) {
        throw VelkoraError("IdealGasMixture::IdealGasMixture", "A mixture needs at least one species.");
    }
    if (!m_thermo) {
        // Without a shared table, one is built from this set alone; a supplied table is checked
        // only for its species count.
        m_thermo = std::make_shared<const SpeciesThermo>(*m_species);
    } else if (m_thermo->nSpecies() != m_species->nSpecies()) {
        throw VelkoraError("IdealGasMixture::IdealGasMixture", "The thermo table has {} species, the set {}.",
                           m_thermo->nSpecies(), m_species->nSpecies());
    }
    const size_t K = nSpecies();
    m_X.assign(K, 0.0);
    m_Y.assign(K, 0.0);
    // The mixture starts as the pure first species: both fraction vectors are 1 at index 0, and
    // the mean molar mass is that species' own.
    m_X[0] = m_Y[0] = 1.0;
    m_meanMass = m_species->molarMasses()[0];
}

void IdealGasMixture::normalise(const char* procedure, const double* f)
{
    if (f == nullptr) {
        throw VelkoraError(procedure, "The fractions are a null pointer.");
    }
    const size_t K = nSpecies();
    double sum = 0.0;
    for (size_t k = 0; k < K; k++) {
        // Every fraction is checked before m_work is touched, so a bad entry throws with the
        // mixture unchanged.
        if (!std::isfinite(f[k]) || f[k] < 0.0) {
            throw VelkoraError(procedure, "The fraction of species {} ({}) must be finite and not negative, not {}.",
                               k, m_species->species(k).name, f[k]);
        }
        sum += f[k];
    }
    // A zero sum, as when all fractions are 0, or a sum that overflows to infinity from huge
    // finite values, is refused.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        throw VelkoraError(procedure, "The fractions sum to {}; they must sum to a positive number.", sum);
    }
    m_work.resize(K);
    for (size_t k = 0; k < K; k++) {
        // The fractions are scaled to sum to one; for example, {2, 6} becomes {0.25, 0.75}.
        m_work[k] = f[k] / sum;
    }
}

namespace
{
void checkPositive(const char* procedure, const char* what, double v)
{
    // Written as !(v > 0) so that NaN, which fails every comparison, is refused along with zero
    // and negative values.
    if (!(v > 0.0) || !std::isfinite(v)) {
        throw VelkoraError(procedure, "The {} must be positive and finite, not {}.", what, v);
    }
}
} // namespace

void IdealGasMixture::setState_TPX(double T, double P, const double* X)
{
    const char* procedure = "IdealGasMixture::setState_TPX";
    checkPositive(procedure, "temperature", T);
    checkPositive(procedure, "pressure", P);
    normalise(procedure, X);
    const std::vector<double>& M = m_species->molarMasses();
    double mean = 0.0;
    // The mean molar mass is sum X_k M_k; for example, X = {0.5, 0.5} with M = {0.002, 0.032}
    // kg/mol gives 0.017.
    for (size_t k = 0; k < m_work.size(); k++) {
        mean += m_work[k] * M[k];
    }
    // The swap leaves the old buffer in m_work for reuse, and the cached composition sums become
    // stale.
    m_X.swap(m_work);
    m_xlnxCurrent = m_sumsCurrent = false;
    m_meanMass = mean;
    for (size_t k = 0; k < m_X.size(); k++) {
        // Y_k = X_k M_k / M; continuing the example, Y is about {0.0588, 0.9412}.
        m_Y[k] = m_X[k] * M[k] / mean;
    }
    m_P = P;
    setTemperature(T);
}

void IdealGasMixture::takeMassFractions()
{
    const std::vector<double>& M = m_species->molarMasses();
    double inverse = 0.0;
    for (size_t k = 0; k < m_work.size(); k++) {
        // The sum of Y_k/M_k equals 1/M; for example, Y = {0.5, 0.5} with M = {0.002, 0.032} gives
        // 265.625, a mean of about 0.003765 kg/mol.
        inverse += m_work[k] / M[k];
    }
    m_Y.swap(m_work);
    m_xlnxCurrent = m_sumsCurrent = false;
    m_meanMass = 1.0 / inverse;
    for (size_t k = 0; k < m_Y.size(); k++) {
        // X_k = Y_k M / M_k, which sums to one because of how M was formed.
        m_X[k] = m_Y[k] / M[k] * m_meanMass;
    }
}

void IdealGasMixture::setState_TPY(double T, double P, const double* Y)
{
    const char* procedure = "IdealGasMixture::setState_TPY";
    checkPositive(procedure, "temperature", T);
    checkPositive(procedure, "pressure", P);
    normalise(procedure, Y);
    takeMassFractions();
    m_P = P;
    setTemperature(T);
}

void IdealGasMixture::setState_TRY(double T, double rho, const double* Y)
{
    const char* procedure = "IdealGasMixture::setState_TRY";
    checkPositive(procedure, "temperature", T);
    checkPositive(procedure, "density", rho);
    normalise(procedure, Y);
    takeMassFractions();
    // The ideal-gas law P = rho R T / M uses the mean molar mass that takeMassFractions() has just
    // set, so that call must come first.
    m_P = rho * GasConstant * T / m_meanMass;
    setTemperature(T);
}

void IdealGasMixture::setTemperature(double T)
{
    checkPositive("IdealGasMixture::setTemperature", "temperature", T);
    m_T = T;
}

void IdealGasMixture::getConcentrations(double* c) const
{
    const double total = molarDensity();
    for (size_t k = 0; k < m_X.size(); k++) {
        c[k] = m_X[k] * total;
    }
}

void IdealGasMixture::updateThermo() const
{
    // If the cached state is at another temperature, the sums built from it are stale as well.
    if (m_state.T != m_T) {
        m_sumsCurrent = false;
    }
    m_thermo->update(m_T, m_state);
}

void IdealGasMixture::updateSums() const
{
    // Runs first so that a temperature change clears m_sumsCurrent before the flag is tested.
    updateThermo();
    if (m_sumsCurrent) {
        return;
    }
    double sumCp = 0.0, sumH = 0.0, sumG = 0.0;
    mixtureSums(m_X.size(), m_X.data(), m_state, sumCp, sumH, sumG);
    m_sumCp = sumCp;
    m_sumH = sumH;
    // Since g = h - T s, the weighted sum of s_k/R is the h/RT sum minus the g/RT sum.
    m_sumS = sumH - sumG;
    m_sumsCurrent = true;
}

void IdealGasMixture::getCp_R(double* out) const
{
    updateThermo();
    std::copy(m_state.cp_R.begin(), m_state.cp_R.end(), out);
}

void IdealGasMixture::getEnthalpy_RT(double* out) const
{
    updateThermo();
    std::copy(m_state.h_RT.begin(), m_state.h_RT.end(), out);
}

void IdealGasMixture::getEntropy_R(double* out) const
{
    updateThermo();
    for (size_t k = 0; k < m_state.h_RT.size(); k++) {
        out[k] = m_state.h_RT[k] - m_state.g_RT[k];
    }
}

void IdealGasMixture::getGibbs_RT(double* out) const
{
    updateThermo();
    std::copy(m_state.g_RT.begin(), m_state.g_RT.end(), out);
}

double IdealGasMixture::cpMole() const
{
    updateSums();
    return GasConstant * m_sumCp;
}

double IdealGasMixture::cvMole() const
{
    // For an ideal gas, cv = cp - R per mol.
    return cpMole() - GasConstant;
}

double IdealGasMixture::enthalpyMole() const
{
    updateSums();
    return GasConstant * m_T * m_sumH;
}

double IdealGasMixture::intEnergyMole() const
{
    // For an ideal gas, u = h - P v = h - R T per mol.
    return enthalpyMole() - GasConstant * m_T;
}

double IdealGasMixture::entropyMole() const
{
    updateSums();
    if (!m_xlnxCurrent) {
        double xlnx = 0.0;
        for (size_t k = 0; k < m_X.size(); k++) {
            // Absent species are skipped, because X ln X tends to 0 while log(0) would give minus
            // infinity and a NaN product.
            if (m_X[k] > 0.0) {
                xlnx += m_X[k] * std::log(m_X[k]);
            }
        }
        m_xlnx = xlnx;
        m_xlnxCurrent = true;
    }
    // m_lnPFor starts at -1, which no accepted pressure equals, so the first call computes the
    // log; later calls reuse it until P changes.
    if (m_lnPFor != m_P) {
        m_lnP = std::log(m_P / OneAtm);
        m_lnPFor = m_P;
    }
    return GasConstant * (m_sumS - m_xlnx - m_lnP);
}

std::pair<double, double> IdealGasMixture::temperatureRange() const
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (size_t k = 0; k < m_X.size(); k++) {
        // Only species that are present bound the range; normalised fractions guarantee at least
        // one, so lo and hi end up finite.
        if (m_X[k] > 0.0) {
            const NasaPolynomial& p = m_species->species(k).thermo;
            lo = std::min(lo, p.minTemp());
            hi = std::max(hi, p.maxTemp());
        }
    }
    return {lo, hi};
}

template <typename Property>
void IdealGasMixture::solveTemperature(const char* procedure, const char* name, double value, Property property,
                                       double fixedVolume)
{
    if (!std::isfinite(value)) {
        throw VelkoraError(procedure, "The {} must be finite, not {}.", name, value);
    }
    const double T0 = m_T, P0 = m_P;
    const auto [lo, hi] = temperatureRange();
    // The residual and slope are divided by max(|value|, 1), so the tolerance is relative for
    // large targets and absolute near zero; for example, h = -2e6 J/kg scales both by 2e6.
    const double unit = std::max(std::fabs(value), 1.0);
    // The lambda sets m_T, and m_P at fixed volume, before calling property, so every evaluation
    // sees the trial state.
    auto f = [&](double T, double& slope) {
        m_T = T;
        if (fixedVolume > 0.0) {
            m_P = GasConstant * T / (m_meanMass * fixedVolume);
        }
        double v = property(slope);
        slope /= unit;
        return (v - value) / unit;
    };
    // The search starts from the current temperature; the tolerance is 1e-12 of the top of the
    // range, with at most 200 iterations.
    MonotoneRootResult r = monotoneRoot(f, T0, lo, hi, 1e-12 * hi, 200);
    if (!r.found) {
        m_T = T0;
        m_P = P0;
        throw VelkoraError(procedure, "No temperature from {} to {} K gives the mixture the {} {}.", lo, hi, name,
                           value);
    }
    double slope = 0.0;
    // The last trial that was evaluated need not be the root, so f runs once more to leave m_T and
    // m_P at r.x.
    f(r.x, slope); // the state of the root itself
}

void IdealGasMixture::setState_HP(double h, double P)
{
    checkPositive("IdealGasMixture::setState_HP", "pressure", P);
    // m_P is changed before the solve, whose own restore returns only to this new value, so the
    // catch is what brings back the caller's pressure.
    const double P0 = m_P;
    m_P = P;
    try {
        solveTemperature("IdealGasMixture::setState_HP", "specific enthalpy", h,
                         [&](double& slope) { slope = cpMass(); return enthalpyMass(); }, 0.0);
    } catch (...) {
        m_P = P0;
        throw;
    }
}

void IdealGasMixture::setState_SP(double s, double P)
{
    checkPositive("IdealGasMixture::setState_SP", "pressure", P);
    const double P0 = m_P;
    m_P = P;
    try {
        // The slope is ds/dT = cp/T at constant pressure.
        solveTemperature("IdealGasMixture::setState_SP", "specific entropy", s,
                         [&](double& slope) { slope = cpMass() / m_T; return entropyMass(); }, 0.0);
    } catch (...) {
        m_P = P0;
        throw;
    }
}

void IdealGasMixture::setState_UV(double u, double v)
{
    checkPositive("IdealGasMixture::setState_UV", "specific volume", v);
    // At fixed volume the slope is du/dT = cv, and the pressure follows T.
    solveTemperature("IdealGasMixture::setState_UV", "specific internal energy", u,
                     [&](double& slope) { slope = cvMass(); return intEnergyMass(); }, v);
}

void IdealGasMixture::setState_SV(double s, double v)
{
    checkPositive("IdealGasMixture::setState_SV", "specific volume", v);
    solveTemperature("IdealGasMixture::setState_SV", "specific entropy", s,
                     [&](double& slope) { slope = cvMass() / m_T; return entropyMass(); }, v);
}

void IdealGasMixture::setState_TV(double T, double v)
{
    checkPositive("IdealGasMixture::setState_TV", "temperature", T);
    checkPositive("IdealGasMixture::setState_TV", "specific volume", v);
    // Both checks come before any change, so the pressure and temperature change together or not
    // at all.
    m_P = GasConstant * T / (m_meanMass * v);
    setTemperature(T);
}

double IdealGasMixture::gibbsMole() const
{
    // g = h - T s per mol, with the entropy of mixing and of pressure included.
    return enthalpyMole() - m_T * entropyMole();
}

} // namespace Velkora
