/*
 * Models a homogeneous ideal-gas reactor whose state vector is the temperature followed by the K
 * mass fractions, kept at constant pressure, constant volume or constant temperature. setState
 * puts a state into the gas object, while the rate, sensitivity and Jacobian methods work from a
 * passed y through prepare(), which fills the mutable concentration and thermodynamic caches that
 * the kinetics then reads. The Jacobian is split in two: a sparse column-compressed pattern built
 * once in the constructor, and an outer product rankA rankB^T whenever evalJacobian returns true.
 * Derivatives with respect to reaction multipliers use rates of progress at unit multipliers.
 */
#include "velkora/platform/reactors/IdealGasReactor.h"

#include <chrono>
#include <cmath>

#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{

namespace
{
// Wall-clock seconds since a steady_clock time point; adds the timing fields of m_stats.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
} // namespace

// Matches the three names exactly, case included, and throws on any other; kindName maps back.
IdealGasReactor::Kind IdealGasReactor::kindFromName(const std::string& name)
{
    if (name == "constant-pressure") {
        return ConstantPressure;
    }
    if (name == "constant-volume") {
        return ConstantVolume;
    }
    if (name == "constant-temperature") {
        return ConstantTemperature;
    }
    throw VelkoraError("IdealGasReactor::kindFromName",
                       "Unknown reactor type '{}': use 'constant-pressure', 'constant-volume' or "
                       "'constant-temperature'.",
                       name);
}

// Any kind that is neither constant-pressure nor constant-volume is named constant-temperature.
std::string IdealGasReactor::kindName(Kind kind)
{
    return kind == ConstantPressure ? "constant-pressure" : kind == ConstantVolume ? "constant-volume"
                                                                                    : "constant-temperature";
}

// Sets the gas to T, P and X, then records the pressure and density that later states hold fixed.
IdealGasReactor::IdealGasReactor(std::shared_ptr<const Mechanism> mechanism, Kind kind, double T, double P,
                                 const double* X)
    : m_mechanism(std::move(mechanism)), m_kind(kind),
      m_gas(m_mechanism ? m_mechanism->sharedSpecies()
                        : throw VelkoraError("IdealGasReactor::IdealGasReactor", "The mechanism is a null pointer."),
            m_mechanism->compiled()->sharedThermo())
{
    m_gas.setState_TPX(T, P, X);
    m_P = m_gas.pressure();
    m_rho = m_gas.density();
    const SpeciesSet& set = m_mechanism->speciesSet();
    const size_t K = set.nSpecies();
    for (size_t k = 0; k < K; k++) {
        m_species.push_back(set.species(k).name);
    }
    m_M = set.molarMasses();
    m_kinetics = m_mechanism->newKinetics();
    m_C.resize(K);
    m_wdot.resize(K);
    m_hJ.resize(K);
    m_uniform.resize(K);
    m_plus.resize(K + 1);
    m_gas.getConcentrations(m_C.data());
    // m_C is overwritten by prepare() on every rate evaluation; m_concentrations keeps the values
    // at the state last set.
    m_concentrations = m_C;

    // The pattern: column 0 (the temperature) full; column j + 1 the
    // temperature row, then the rows of d wdot / dC's column j.
    const std::vector<int>& kc = m_kinetics->jacobianColumns();
    const std::vector<int>& kr = m_kinetics->jacobianRows();
    // Example with K = 2, kinetics column 0 holding rows {0, 1} and column 1 holding row {1}: rows
    // = [0,1,2, 0,1,2, 0,2], colptr = [0,3,6,8], m_tRowPos = [3,6], m_kinToReactor = [4,5,7].
    m_colptr.push_back(0);
    for (size_t i = 0; i <= K; i++) {
        m_rows.push_back(static_cast<int>(i));
    }
    m_colptr.push_back(static_cast<int>(m_rows.size()));
    m_kinToReactor.resize(kr.size());
    m_tRowPos.resize(K);
    for (size_t j = 0; j < K; j++) {
        m_tRowPos[j] = static_cast<int>(m_rows.size());
        m_rows.push_back(0);
        for (int p = kc[j]; p < kc[j + 1]; p++) {
            m_kinToReactor[p] = static_cast<int>(m_rows.size());
            m_rows.push_back(kr[p] + 1);
        }
        m_colptr.push_back(static_cast<int>(m_rows.size()));
    }
    m_kinJac.resize(kr.size());
}

// Computed as rho Y_k / M_k from the gas at the state last set, not from m_C, which the rate
// methods overwrite.
double IdealGasReactor::concentration(const std::string& name) const
{
    size_t k = speciesIndex(name);
    if (k == npos) {
        throw VelkoraError("IdealGasReactor::concentration", "No species '{}' in the reactor.", name);
    }
    return m_gas.density() * m_gas.massFractions()[k] / m_M[k];
}

// Always throws, whatever the name or value.
void IdealGasReactor::setConcentration(const std::string&, double)
{
    throw VelkoraError("IdealGasReactor::setConcentration",
                       "The composition of an ideal-gas reactor is given when it is built.");
}

double IdealGasReactor::moleFraction(const std::string& name) const
{
    size_t k = speciesIndex(name);
    if (k == npos) {
        throw VelkoraError("IdealGasReactor::moleFraction", "No species '{}' in the reactor.", name);
    }
    return m_gas.moleFractions()[k];
}

double IdealGasReactor::massFraction(const std::string& name) const
{
    size_t k = speciesIndex(name);
    if (k == npos) {
        throw VelkoraError("IdealGasReactor::massFraction", "No species '{}' in the reactor.", name);
    }
    return m_gas.massFractions()[k];
}

// Component 0 is the temperature and species k is component k + 1; an unknown name gives npos.
size_t IdealGasReactor::componentIndex(const std::string& name) const
{
    if (name == "temperature") {
        return 0;
    }
    size_t k = speciesIndex(name);
    return k == npos ? npos : k + 1;
}

// The layout that setState, rates and evalJacobian read: y[0] = T, then y[1..K] = Y.
void IdealGasReactor::getState(double* y) const
{
    y[0] = m_gas.temperature();
    const std::vector<double>& Y = m_gas.massFractions();
    std::copy(Y.begin(), Y.end(), y + 1);
}

void IdealGasReactor::setState(const double* y)
{
    // The integrator's mass fractions may carry round-off below zero: the
    // gas is set from them clipped, the next integration starts from them
    // as they were.
    const size_t K = nSpecies();
    std::vector<double>& Y = m_clipped;
    Y.resize(K);
    for (size_t k = 0; k < K; k++) {
        Y[k] = std::max(y[k + 1], 0.0);
    }
    // Constant volume keeps the density m_rho; the other two kinds keep the pressure m_P.
    if (m_kind == ConstantVolume) {
        m_gas.setState_TRY(y[0], m_rho, Y.data());
    } else {
        m_gas.setState_TPY(y[0], m_P, Y.data());
    }
    m_gas.getConcentrations(m_C.data());
    m_concentrations = m_C;
    // Counts each state change.
    m_stateVersion++;
}

// Works from y alone and leaves m_gas untouched. At fixed pressure the ideal-gas law gives rho = P
// / (R T sum Y_k / M_k); at constant volume rho is m_rho. It overwrites m_C and m_thermo, which
// every caller reads after it.
double IdealGasReactor::prepare(const double* y) const
{
    const size_t K = nSpecies();
    const double T = y[0];
    const double* Y = y + 1;
    double rho = m_rho;
    if (m_kind != ConstantVolume) {
        double sum = 0.0;
        for (size_t k = 0; k < K; k++) {
            sum += Y[k] / m_M[k];
        }
        rho = m_P / (GasConstant * T * sum);
    }
    for (size_t k = 0; k < K; k++) {
        m_C[k] = rho * Y[k] / m_M[k];
    }
    m_mechanism->compiled()->thermo().update(T, m_thermo);
    return rho;
}

void IdealGasReactor::rates(const double* y, const double* multipliers, double* ydot) const
{
    const size_t K = nSpecies();
    const double T = y[0];
    const double* Y = y + 1;
    const double rho = prepare(y);
    m_kinetics->update(m_thermo, m_C.data(), multipliers);
    m_kinetics->getNetProductionRates(m_wdot.data());
    for (size_t k = 0; k < K; k++) {
        // dY_k/dt = M_k wdot_k / rho, mass production per unit mass.
        ydot[k + 1] = m_M[k] * m_wdot[k] / rho;
    }
    if (m_kind == ConstantTemperature) {
        ydot[0] = 0.0;
        return;
    }
    // rho cp dT/dt = -sum h_k wdot_k (cv and u at constant volume), in units of R.
    const double* h = m_thermo.h_RT.data();
    const double* cp = m_thermo.cp_R.data();
    // Since cv = cp - R and u = h - RT for an ideal gas, subtracting 1 from cp/R and h/RT gives
    // the constant-volume balance; for example cp/R = 3.5 becomes cv/R = 2.5.
    const double shift = m_kind == ConstantVolume ? 1.0 : 0.0;
    double heat = 0.0, capacity = 0.0;
    for (size_t k = 0; k < K; k++) {
        heat += (h[k] - shift) * m_wdot[k];
        capacity += Y[k] * (cp[k] - shift) / m_M[k];
    }
    // The R in h = R T h_RT cancels the R in cp = R cp_R, which leaves T as the only factor.
    ydot[0] = -T * heat / (rho * capacity);
}

void IdealGasReactor::evalRates(const double* y, const double* multipliers, double* ydot) const
{
    auto start = std::chrono::steady_clock::now();
    // Only calls through this wrapper are counted and timed; evalJacobian calls rates() directly.
    rates(y, multipliers, ydot);
    m_stats.rateEvaluations++;
    m_stats.rateSeconds += seconds(start);
}

void IdealGasReactor::productionWeights(const double* y) const
{
    // ydot = sum_k wdot_k (mass_k e_(k+1) + heat_k e_0): the weights of each
    // species' production; q_j at unit multipliers, of which the rates are
    // linear functions, wdot_k = sum_j nu_kj p_j q_j.
    const size_t K = nSpecies();
    const double T = y[0];
    const double* Y = y + 1;
    const double rho = prepare(y);
    m_ones.assign(nReactions(), 1.0);
    m_q.resize(nReactions());
    m_kinetics->update(m_thermo, m_C.data(), m_ones.data());
    // q holds the rates of progress at unit multipliers, so d ydot / d p_j = q_j sum_k nu_kj
    // (massWeight_k e_(k+1) + heatWeight_k e_0) for any multipliers.
    m_kinetics->getNetRatesOfProgress(m_q.data());
    const double* h = m_thermo.h_RT.data();
    const double* cp = m_thermo.cp_R.data();
    const double shift = m_kind == ConstantVolume ? 1.0 : 0.0;
    double capacity = 0.0;
    for (size_t k = 0; k < K; k++) {
        capacity += Y[k] * (cp[k] - shift) / m_M[k];
    }
    m_massWeight.resize(K);
    m_heatWeight.resize(K);
    for (size_t k = 0; k < K; k++) {
        m_massWeight[k] = m_M[k] / rho;
        // rho cp dT/dt = -sum_k h_k wdot_k (cv and u at constant volume).
        m_heatWeight[k] = m_kind == ConstantTemperature ? 0.0 : -T * (h[k] - shift) / (rho * capacity);
    }
}

// The multipliers are not read, because the derivative of a rate that is linear in a multiplier
// does not depend on it. out[i] receives K + 1 entries for reaction params[i]; only species in
// that reaction's stoichiometry are nonzero.
void IdealGasReactor::evalParameterDerivatives(const double* y, const double*, const size_t* params, size_t n,
                                               double* const* out) const
{
    const size_t K = nSpecies();
    productionWeights(y);
    const std::vector<uint32_t>& begin = m_kinetics->stoichOffsets();
    const std::vector<uint32_t>& species = m_kinetics->stoichSpecies();
    const std::vector<double>& nu = m_kinetics->stoichCoefficients();
    for (size_t i = 0; i < n; i++) {
        const size_t j = params[i];
        double* d = out[i];
        std::fill(d, d + K + 1, 0.0);
        // The stoichiometry is stored by reaction: the entries begin[j] to begin[j + 1] give
        // species and nu.
        for (uint32_t p = begin[j]; p < begin[j + 1]; p++) {
            const size_t k = species[p];
            const double wdot = nu[p] * m_q[j];
            d[k + 1] = m_massWeight[k] * wdot;
            d[0] += m_heatWeight[k] * wdot;
        }
    }
}

// Folds lambda into one weight per species, then makes a single pass over the stoichiometry
// instead of building K + 1 derivatives per reaction. Example: a reaction that turns A into B with
// nu = -1 and +1 gives out[j] = q_j (w_B - w_A).
void IdealGasReactor::evalParameterGradient(const double* y, const double*, const double* lambda, double* out) const
{
    const size_t K = nSpecies();
    productionWeights(y);
    // lambda^T ydot = sum_k wdot_k w_k.
    std::vector<double>& w = m_w;
    w.resize(K);
    for (size_t k = 0; k < K; k++) {
        w[k] = lambda[k + 1] * m_massWeight[k] + lambda[0] * m_heatWeight[k];
    }
    const std::vector<uint32_t>& begin = m_kinetics->stoichOffsets();
    const std::vector<uint32_t>& species = m_kinetics->stoichSpecies();
    const std::vector<double>& nu = m_kinetics->stoichCoefficients();
    for (size_t j = 0; j < nReactions(); j++) {
        double sum = 0.0;
        for (uint32_t p = begin[j]; p < begin[j + 1]; p++) {
            sum += nu[p] * w[species[p]];
        }
        out[j] = m_q[j] * sum;
    }
}

void IdealGasReactor::jacobianPattern(std::vector<int>& colptr, std::vector<int>& rows) const
{
    // values from evalJacobian follow this order of entries.
    colptr = m_colptr;
    rows = m_rows;
}

bool IdealGasReactor::evalJacobian(const double* y, const double* multipliers, double* values, double* rankA,
                                   double* rankB) const
{
    auto start = std::chrono::steady_clock::now();
    const size_t K = nSpecies();
    const double T = y[0];
    const double* Y = y + 1;

    // The temperature column: a forward difference of the rates.
    auto columnStart = std::chrono::steady_clock::now();
    std::vector<double>& f0 = m_plus;
    std::vector<double> yT(y, y + K + 1), f1(K + 1);
    // Example: T = 1000 gives dT = 1.000001e-4; the constant term keeps the difference nonzero at
    // T = 0.
    const double dT = 1e-7 * T + 1e-7;
    yT[0] = T + dT;
    rates(yT.data(), multipliers, f1.data());
    // The rates at y come last, so the kinetics, m_C, m_thermo and m_wdot are left at y for the
    // blocks below; swapping the two calls would leave them at T + dT.
    rates(y, multipliers, f0.data());
    for (size_t i = 0; i <= K; i++) {
        values[i] = (f1[i] - f0[i]) / dT;
    }
    m_stats.temperatureColumnSeconds += seconds(columnStart);

    // The kinetics at y (the last rates() call left them there).
    auto kineticsStart = std::chrono::steady_clock::now();
    m_kinetics->evalConcentrationJacobian(m_kinJac.data(), m_uniform.data());
    m_stats.kineticsJacobianSeconds += seconds(kineticsStart);
    const std::vector<int>& kc = m_kinetics->jacobianColumns();
    const std::vector<int>& kr = m_kinetics->jacobianRows();
    std::fill(m_hJ.begin(), m_hJ.end(), 0.0);
    std::vector<double> JC(K, 0.0); // (d wdot / dC) C
    const double* h = m_thermo.h_RT.data();
    const double* cp = m_thermo.cp_R.data();
    const double shift = m_kind == ConstantVolume ? 1.0 : 0.0;
    for (size_t j = 0; j < K; j++) {
        for (int p = kc[j]; p < kc[j + 1]; p++) {
            const int k = kr[p];
            // At fixed density, C_j = rho Y_j / M_j and dY_k/dt = M_k wdot_k / rho, so rho cancels
            // and only M_k / M_j scales the kinetics entry.
            values[m_kinToReactor[p]] = m_M[k] / m_M[j] * m_kinJac[p];
            m_hJ[j] += (h[k] - shift) * m_kinJac[p];
            JC[k] += m_kinJac[p] * m_C[j];
        }
    }
    // d wdot / dC = S + t 1^T: t's part of (d wdot / dC) C, of the row of
    // the temperature, and of the species block, which is rank one:
    // (M_k t_k)(1 / M_j).
    double total = 0.0, uniformHeat = 0.0;
    // At constant pressure or temperature the outer product is always filled; at constant volume
    // only when some uniform entry is nonzero. Its row and column 0 are zero, so the temperature
    // entries stay in the sparse part.
    bool rankOne = m_kind != ConstantVolume;
    for (size_t k = 0; k < K; k++) {
        total += m_C[k];
        uniformHeat += (h[k] - shift) * m_uniform[k];
        rankOne = rankOne || m_uniform[k] != 0.0;
    }
    for (size_t k = 0; k < K; k++) {
        JC[k] += m_uniform[k] * total;
    }
    for (size_t j = 0; j < K; j++) {
        m_hJ[j] += uniformHeat;
    }
    if (rankOne) {
        rankA[0] = rankB[0] = 0.0;
        for (size_t k = 0; k < K; k++) {
            // At constant pressure the density's dependence on Y adds
            // (M_k / M_j)(wdot_k - (d wdot / dC) C)_k / Ctot.
            const double density = m_kind != ConstantVolume ? (m_wdot[k] - JC[k]) / total : 0.0;
            rankA[k + 1] = m_M[k] * (m_uniform[k] + density);
            rankB[k + 1] = 1.0 / m_M[k];
        }
    }

    // The temperature row.
    if (m_kind == ConstantTemperature) {
        for (size_t j = 0; j < K; j++) {
            values[m_tRowPos[j]] = 0.0;
        }
        values[0] = 0.0;
    } else {
        // Recomputes rho at the same y; m_C and m_thermo come out as before.
        const double rho = prepare(y);
        double heat = 0.0, capacity = 0.0, inverseMass = 0.0;
        for (size_t k = 0; k < K; k++) {
            heat += (h[k] - shift) * m_wdot[k];
            capacity += Y[k] * (cp[k] - shift) / m_M[k];
            inverseMass += Y[k] / m_M[k];
        }
        // Mean molar mass, 1 / sum Y_k / M_k; Y_j meanMass / M_j is the mole fraction X_j.
        const double meanMass = 1.0 / inverseMass;
        // At constant pressure C depends on Y through rho as well:
        // dC_i/dY_j = (rho / M_j)(delta_ij - X_i), and d rho / dY_j = -rho M / M_j.
        double hJX = 0.0;
        if (m_kind == ConstantPressure) {
            for (size_t j = 0; j < K; j++) {
                hJX += m_hJ[j] * Y[j] * meanMass / m_M[j];
            }
        }
        for (size_t j = 0; j < K; j++) {
            const double densityTerm = m_kind == ConstantPressure ? capacity * meanMass : 0.0;
            // The derivative of -T heat / (rho capacity) with respect to Y_j: heat changes through
            // the concentrations (hJ_j - hJX), and rho capacity changes by rho ((cp_j - shift) -
            // densityTerm) / M_j.
            values[m_tRowPos[j]] = T / (capacity * m_M[j]) *
                                   (-(m_hJ[j] - hJX) + heat * ((cp[j] - shift) - densityTerm) / (rho * capacity));
        }
    }
    m_stats.jacobianEvaluations++;
    m_stats.jacobianSeconds += seconds(start);
    // The caller learns from this whether rankA and rankB were filled.
    return rankOne;
}

} // namespace Velkora
