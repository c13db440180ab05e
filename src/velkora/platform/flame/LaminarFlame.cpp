/*
 * Solves a steady one-dimensional premixed flame, freely propagating or on a burner, by
 * pseudo-transient Newton iteration. The state has nv = K + 2 values per grid point: temperature,
 * mass flux and K mass fractions. A residual is built in three passes: per-point properties and
 * chemistry, then per-face transport and fluxes, then per-point balances. evalJacobian reuses the
 * same passes with finite differences into a block-tridiagonal matrix. solveFlame runs start, then
 * a stage with the temperature held where the energy equation is on, then the full problem,
 * refining, pruning and widening the grid between solves; on failure it restores the state it
 * saved. save and restore write and read a line-based text form of the settings and the solution.
 */
#include "velkora/platform/flame/LaminarFlame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "velkora/interface/VelkoraError.h"
#include "velkora/interface/writelog.h"
#include "velkora/platform/gas/Gas.h"
#include "velkora/platform/numerics/BlockTridiagonalJacobian.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{

namespace
{

// Point j's component c is at x[j * m_nv + c]; mass fraction k is component cY + k.
constexpr size_t cT = 0; // component offsets within a point
constexpr size_t cM = 1;
constexpr size_t cY = 2;

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// False for NaN as well as for infinities and values at or below zero, since any comparison with
// NaN is false.
bool finitePositive(double v)
{
    return v > 0.0 && std::isfinite(v);
}

// The negated comparisons make a NaN tolerance fail the check too.
void checkTolerances(const char* procedure, double rtol, double atol)
{
    if (!(rtol > 0.0) || !(rtol < 1.0) || !finitePositive(atol)) {
        throw VelkoraError(procedure, "Need 0 < rtol < 1 and atol positive and finite; got {} and {}.", rtol, atol);
    }
}

} // namespace

//! The block-tridiagonal Jacobian with the time of its factorizations.
class TimedBandJacobian : public BlockTridiagonalJacobian
{
public:
    // Adds the wall time of each factorization to seconds, which factorSeconds() reports.
    void refactorTransient(double rdt, int* mask) override
    {
        Clock::time_point t0 = Clock::now();
        BlockTridiagonalJacobian::refactorTransient(rdt, mask);
        seconds += since(t0);
    }
    double seconds = 0.0;
};

// Per-point scalars take n entries; per-species arrays take n * K, species k of point j at j * K +
// k. All are zeroed.
void LaminarFlame::Points::resize(size_t n, size_t K)
{
    rho.assign(n, 0.0);
    Wbar.assign(n, 0.0);
    cp.assign(n, 0.0);
    h.assign(n, 0.0);
    X.assign(n * K, 0.0);
    cpk.assign(n * K, 0.0);
    hk.assign(n * K, 0.0);
    src.assign(n * K, 0.0);
}

// Puts back one point's properties and sources from a saved copy; evalJacobian uses it to undo
// each perturbation.
void LaminarFlame::Points::copyPoint(const Points& from, size_t j, size_t K)
{
    rho[j] = from.rho[j];
    Wbar[j] = from.Wbar[j];
    cp[j] = from.cp[j];
    h[j] = from.h[j];
    std::copy_n(&from.X[j * K], K, &X[j * K]);
    std::copy_n(&from.cpk[j * K], K, &cpk[j * K]);
    std::copy_n(&from.hk[j * K], K, &hk[j * K]);
    std::copy_n(&from.src[j * K], K, &src[j * K]);
}

// ---- construction and settings --------------------------------------------------

LaminarFlame::LaminarFlame(Kind kind, std::shared_ptr<const Mechanism> mechanism, const GasTransport& transport,
                           double T, double P, const std::vector<double>& Y, double width, double massFlux)
    : m_kind(kind), m_mechanism(std::move(mechanism))
{
    const char* procedure = "LaminarFlame::LaminarFlame";
    if (!m_mechanism) {
        throw VelkoraError(procedure, "The mechanism is a null pointer.");
    }
    // T and mdot come first, then one mass fraction per species.
    m_K = m_mechanism->nSpecies();
    m_nv = m_K + 2;
    if (transport.nSpecies() != m_K) {
        throw VelkoraError(procedure, "The transport evaluator has {} species; the mechanism has {}.",
                           transport.nSpecies(), m_K);
    }
    // The state and the transport evaluator both index species by position, so order and names
    // must match one to one.
    for (size_t k = 0; k < m_K; k++) {
        if (transport.speciesName(k) != m_mechanism->species(k).name) {
            throw VelkoraError(procedure,
                               "Species {} of the transport evaluator is {}; the mechanism's is {}.", k,
                               transport.speciesName(k), m_mechanism->species(k).name);
        }
    }
    checkState(procedure, T, P, Y, width);
    if (kind == Kind::Burner && !finitePositive(massFlux)) {
        throw VelkoraError(procedure, "The mass flux must be positive and finite, not {}.", massFlux);
    }
    m_thermo = m_mechanism->compiled()->sharedThermo();
    m_kinetics = m_mechanism->newKinetics();
    // The transport evaluator is copy-constructed into a shared object the flame owns.
    m_transport = std::make_shared<GasTransport>(transport);
    m_W = m_mechanism->speciesSet().molarMasses();
    m_Tin = T;
    m_P = P;
    m_Yin = Y;
    // The inlet mass fractions are normalised to sum to 1; checkState has already ensured a
    // positive sum, so the division is defined.
    double sum = 0.0;
    for (double y : m_Yin) {
        sum += y;
    }
    for (double& y : m_Yin) {
        y /= sum;
    }
    m_width = width;
    m_initialWidth = width;
    // A free flame's mass flux stays 0 until start() sets its first guess.
    m_mdot = kind == Kind::Burner ? massFlux : 0.0;
    m_band = std::make_shared<TimedBandJacobian>();
    m_band->setBlockSize(m_nv);
    m_systemSize = m_nv;
    // A residual depends only on its own point and its two neighbours, so nonzeros lie at most 2
    // nv - 1 columns from the diagonal. For example, row j nv + nv - 1 depends on column (j - 1)
    // nv.
    m_bandwidth = 2 * m_nv - 1;
    setLinearSolver(m_band);
    resize();
    // Physical time: the first steps resolve the chemistry's scales, later
    // phases grow towards the flame's transit time.
    const int steps[] = {2, 5, 10, 20};
    setTimeStep(1e-5, 4, steps);
    setMaxTimeStep(1e-2);
    setJacAge(10, 20);
    // The fixed-temperature point ties the mass flux to a temperature that
    // has a time derivative: a time step left unconverged there would ask
    // the next, smaller one for a change of mdot of order 1/dt.
    newton().setTransientSteps(0);
}

// Validates an inlet state, rejecting NaN through negated comparisons. Mass fractions must be
// finite, non-negative and have a positive sum, though they need not sum to 1.
void LaminarFlame::checkState(const char* procedure, double T, double P, const std::vector<double>& Y,
                              double width) const
{
    if (!finitePositive(T)) {
        throw VelkoraError(procedure, "The inlet temperature must be positive and finite, not {}.", T);
    }
    if (!finitePositive(P)) {
        throw VelkoraError(procedure, "The pressure must be positive and finite, not {}.", P);
    }
    if (Y.size() != m_K) {
        throw VelkoraError(procedure, "Got {} mass fractions for {} species.", Y.size(), m_K);
    }
    double sum = 0.0;
    for (double y : Y) {
        if (!(y >= 0.0) || !std::isfinite(y)) {
            throw VelkoraError(procedure, "The mass fractions must be finite and not negative; got {}.", y);
        }
        sum += y;
    }
    if (!(sum > 0.0)) {
        throw VelkoraError(procedure, "The mass fractions sum to zero.");
    }
    if (!finitePositive(width)) {
        throw VelkoraError(procedure, "The width must be positive and finite, not {}.", width);
    }
}

double LaminarFlame::factorSeconds() const
{
    return m_band->seconds;
}

long LaminarFlame::newtonIterations() const
{
    // newton() is reached through a non-const this, hence the cast.
    return const_cast<LaminarFlame*>(this)->newton().statistics().iterations;
}

void LaminarFlame::setInlet(double T, double P, const std::vector<double>& Y)
{
    const char* procedure = "LaminarFlame::setInlet";
    checkState(procedure, T, P, Y, m_width);
    std::vector<double> Yin(m_K);
    double sum = 0.0;
    for (double y : Y) {
        sum += y;
    }
    for (size_t k = 0; k < m_K; k++) {
        Yin[k] = Y[k] / sum;
    }
    // Before start() there are no profiles, so the new inlet is only stored.
    if (!m_started) {
        m_Tin = T;
        m_P = P;
        m_Yin = Yin;
        m_solved = false;
        return;
    }
    // The current profiles mapped onto the new inlet: each point keeps its
    // progress f = (T - T_in) / (T_ad - T_in) from the unburned to the
    // burned state, the temperature and the mass fractions move with the
    // two ends. The fixed point keeps its progress too, so the flame starts
    // where it stood.
    double TadOld, TadNew;
    std::vector<double> YeqOld, YeqNew;
    adiabaticState(m_Tin, m_P, m_Yin, TadOld, YeqOld);
    adiabaticState(T, P, Yin, TadNew, YeqNew);
    // Both mixtures must heat by more than 1 K at equilibrium, which also keeps the divisions by
    // TadOld - m_Tin below away from zero.
    if (!(TadOld > m_Tin + 1.0) || !(TadNew > T + 1.0)) {
        throw VelkoraError(procedure, "The new inlet mixture does not burn: its adiabatic equilibrium is at {:.1f} K, "
                                      "the inlet at {} K.",
                           TadNew, T);
    }
    std::vector<double> x = *m_state;
    for (size_t j = 0; j < nPoints(); j++) {
        double* xj = &x[j * m_nv];
        // For example, with Tin 300 K, TadOld 2100 K and a point at 1200 K, f is 0.5; for a new
        // inlet at 400 K with TadNew 2300 K, the point moves to 400 + 0.5 * 1900 = 1350 K.
        const double f = (xj[cT] - m_Tin) / (TadOld - m_Tin);
        // Clamped to the temperature bounds of lowerBound() and upperBound().
        xj[cT] = std::clamp(T + f * (TadNew - T), 200.0, 6000.0);
        for (size_t k = 0; k < m_K; k++) {
            // Each fraction shifts by the change of the inlet, weighted by 1 - f, plus the change
            // of the equilibrium, weighted by f. Negative results are cut to zero.
            const double y = xj[cY + k] + (1.0 - f) * (Yin[k] - m_Yin[k]) + f * (YeqNew[k] - YeqOld[k]);
            xj[cY + k] = std::max(y, 0.0);
        }
    }
    // Point 0 takes the new inlet exactly, so its boundary residuals start at zero.
    x[cT] = T;
    std::copy(Yin.begin(), Yin.end(), x.begin() + cY);
    if (m_kind == Kind::Free) {
        // The fixed point's own temperature is set to the mapped m_Tfix, so its residual T - T_fix
        // starts at zero.
        const double f = (m_Tfix - m_Tin) / (TadOld - m_Tin);
        m_Tfix = T + f * (TadNew - T);
        x[m_fixedPoint * m_nv + cT] = m_Tfix;
    }
    *m_state = std::move(x);
    m_Tin = T;
    m_P = P;
    m_Yin = std::move(Yin);
    m_solved = false;
}

void LaminarFlame::adiabaticState(double T, double P, const std::vector<double>& Y, double& Tad,
                                  std::vector<double>& Yeq) const
{
    // HP equilibrium of the given inlet state in a separate Gas, so the flame's own objects are
    // left untouched.
    Gas gas(m_mechanism);
    gas.mixture().setState_TPY(T, P, Y.data());
    gas.equilibrate(EquilibriumPair::HP);
    Tad = gas.mixture().temperature();
    Yeq = gas.mixture().massFractions();
}

double LaminarFlame::inletDensity() const
{
    double sum = 0.0;
    for (size_t k = 0; k < m_K; k++) {
        sum += m_Yin[k] / m_W[k];
    }
    // Ideal gas: rho = P / (R T sum_k Y_k / W_k), with m_Yin already normalised.
    return m_P / (GasConstant * m_Tin * sum);
}

void LaminarFlame::setMassFlux(double mdot)
{
    if (m_kind != Kind::Burner) {
        throw VelkoraError("LaminarFlame::setMassFlux",
                           "A freely propagating flame finds its mass flux; only a burner flame takes one.");
    }
    if (!finitePositive(mdot)) {
        throw VelkoraError("LaminarFlame::setMassFlux", "The mass flux must be positive and finite, not {}.", mdot);
    }
    m_mdot = mdot;
    if (m_started) {
        // Every point gets the new flux, so the burner's condition at point 0 and the equality of
        // neighbouring fluxes already hold.
        for (size_t j = 0; j < nPoints(); j++) {
            (*m_state)[j * m_nv + cM] = mdot;
        }
    }
    m_solved = false;
}

double LaminarFlame::massFlux() const
{
    if (!m_started) {
        return m_kind == Kind::Burner ? m_mdot : 0.0;
    }
    // After start() the flux is read from point 0; the residuals make all points equal at
    // convergence.
    return (*m_state)[cM];
}

void LaminarFlame::setFixedTemperature(double T)
{
    const char* procedure = "LaminarFlame::setFixedTemperature";
    if (m_kind != Kind::Free) {
        throw VelkoraError(procedure, "Only a freely propagating flame has a fixed temperature.");
    }
    // Before start() only the inlet bounds T from below; start() later checks it against the
    // adiabatic temperature.
    double top = m_Tin;
    if (m_started) {
        for (size_t j = 0; j < nPoints(); j++) {
            top = std::max(top, temperatureAt(j));
        }
    }
    if (!(T > m_Tin) || !std::isfinite(T) || (m_started && !(T < top))) {
        throw VelkoraError(procedure,
                           "The fixed temperature {} K lies outside the profile: it must lie strictly between the "
                           "inlet temperature {} K and the highest temperature {}.",
                           T, m_Tin, m_started ? fmt::format("{} K", top) : std::string("of the flame"));
    }
    m_Tfix = T;
    if (m_started) {
        // May insert a grid point; solveGrid's resizeProblem() then resizes the system to match.
        placeFixedPoint(T);
        m_solved = false;
    }
}

double LaminarFlame::fixedPosition() const
{
    return m_kind == Kind::Free && m_started ? m_z[m_fixedPoint] : 0.0;
}

void LaminarFlame::setEnergyEnabled(bool on)
{
    if (!on && m_kind == Kind::Free) {
        throw VelkoraError("LaminarFlame::setEnergyEnabled",
                           "A freely propagating flame needs its energy equation.");
    }
    if (!on && m_profileZ.empty()) {
        throw VelkoraError("LaminarFlame::setEnergyEnabled",
                           "Give the temperature profile (setTemperatureProfile) before turning the energy "
                           "equation off.");
    }
    m_energy = on;
    m_solved = false;
}

void LaminarFlame::setTemperatureProfile(const std::vector<double>& z, const std::vector<double>& T)
{
    const char* procedure = "LaminarFlame::setTemperatureProfile";
    if (z.size() != T.size() || z.size() < 2) {
        throw VelkoraError(procedure, "Need at least two positions with one temperature each; got {} and {}.",
                           z.size(), T.size());
    }
    for (size_t i = 0; i < z.size(); i++) {
        if (!std::isfinite(z[i]) || !finitePositive(T[i]) || (i > 0 && !(z[i] > z[i - 1]))) {
            throw VelkoraError(procedure,
                               "The positions must increase and the temperatures be positive, all finite; "
                               "entry {} is ({}, {}).",
                               i, z[i], T[i]);
        }
    }
    m_profileZ = z;
    m_profileT = T;
    m_solved = false;
}

// Linear interpolation in the given profile, constant beyond its ends. For example, with z = {0,
// 1} and T = {300, 1300}, z = 0.25 gives i = 1, f = 0.25 and 550 K.
double LaminarFlame::profileTemperature(double z) const
{
    if (z <= m_profileZ.front()) {
        return m_profileT.front();
    }
    if (z >= m_profileZ.back()) {
        return m_profileT.back();
    }
    // z lies strictly between the ends here, so the first position above it has an index from 1 to
    // size - 1.
    size_t i = std::upper_bound(m_profileZ.begin(), m_profileZ.end(), z) - m_profileZ.begin();
    double f = (z - m_profileZ[i - 1]) / (m_profileZ[i] - m_profileZ[i - 1]);
    return m_profileT[i - 1] + f * (m_profileT[i] - m_profileT[i - 1]);
}

void LaminarFlame::setMulticomponent(bool on)
{
    if (on && m_transport->transportModel() != "multicomponent") {
        throw VelkoraError("LaminarFlame::setMulticomponent",
                           "Multicomponent diffusion needs a transport evaluator of model 'multicomponent'; this "
                           "one is '{}'.",
                           m_transport->transportModel());
    }
    m_multicomponent = on;
    m_solved = false;
}

void LaminarFlame::setFlameTolerances(double rtol, double atol)
{
    checkTolerances("LaminarFlame::setFlameTolerances", rtol, atol);
    m_rtol = rtol;
    m_atol = atol;
    m_solved = false;
}

// These apply while time stepping: weightedNorm uses them whenever the problem is not steady.
void LaminarFlame::setTransientTolerances(double rtol, double atol)
{
    checkTolerances("LaminarFlame::setTransientTolerances", rtol, atol);
    m_transientRtol = rtol;
    m_transientAtol = atol;
}

void LaminarFlame::setRefineCriteria(double ratio, double slope, double curve, double prune)
{
    if (!(ratio > 1.0) || !std::isfinite(ratio) || !(slope > 0.0 && slope <= 1.0) || !(curve > 0.0 && curve <= 1.0) ||
        !(prune >= 0.0 && prune < 1.0)) {
        throw VelkoraError("LaminarFlame::setRefineCriteria",
                           "Need ratio > 1, slope and curve in (0, 1] and prune in [0, 1); got {}, {}, {} and {}.",
                           ratio, slope, curve, prune);
    }
    m_criteria.ratio = ratio;
    m_criteria.slope = slope;
    m_criteria.curve = curve;
    m_criteria.prune = prune;
    m_solved = false;
}

void LaminarFlame::setMaxPoints(size_t n)
{
    // A free flame's starting grid gains its fixed point.
    size_t least = m_started ? nPoints() : m_initialPoints + (m_kind == Kind::Free ? 1 : 0);
    // The limit may not drop below the points the grid already has.
    if (n < least) {
        throw VelkoraError("LaminarFlame::setMaxPoints",
                           "The limit of {} points is below the {} points of the {} grid.", n, least,
                           m_started ? "current" : "starting");
    }
    m_maxPoints = n;
}

void LaminarFlame::setMaxPointsPerPass(size_t n)
{
    if (n < 1) {
        throw VelkoraError("LaminarFlame::setMaxPointsPerPass", "A pass must be allowed at least one point.");
    }
    m_maxPerPass = n;
}

void LaminarFlame::setMaxWidthFactor(double factor)
{
    if (!(factor >= 1.0) || !std::isfinite(factor)) {
        throw VelkoraError("LaminarFlame::setMaxWidthFactor", "The factor must be at least 1 and finite, not {}.",
                           factor);
    }
    m_maxWidthFactor = factor;
}

void LaminarFlame::setStartPasses(int n)
{
    if (n < 0) {
        throw VelkoraError("LaminarFlame::setStartPasses", "The number of passes must not be negative, not {}.", n);
    }
    m_startPasses = n;
}

void LaminarFlame::setInitialPoints(size_t n)
{
    if (m_started) {
        throw VelkoraError("LaminarFlame::setInitialPoints", "The flame has a grid already.");
    }
    // The extra point leaves room for a free flame's fixed point, which start() may insert.
    if (n < 5 || n + 1 > m_maxPoints) {
        throw VelkoraError("LaminarFlame::setInitialPoints",
                           "The first grid needs at least 5 points and room below the limit of {}; got {}.",
                           m_maxPoints, n);
    }
    m_initialPoints = n;
}

// ---- the solution and its properties -----------------------------------------------

void LaminarFlame::moleFractionsAt(size_t j, double* X) const
{
    // X_k = (Y_k / W_k) / sum_l (Y_l / W_l), the mass fractions taken as they stand.
    const double* y = &(*m_state)[j * m_nv + cY];
    double sum = 0.0;
    for (size_t k = 0; k < m_K; k++) {
        sum += y[k] / m_W[k];
    }
    for (size_t k = 0; k < m_K; k++) {
        X[k] = y[k] / m_W[k] / sum;
    }
}

double LaminarFlame::densityAt(size_t j) const
{
    const double* y = &(*m_state)[j * m_nv + cY];
    double sum = 0.0;
    for (size_t k = 0; k < m_K; k++) {
        sum += y[k] / m_W[k];
    }
    return m_P / (GasConstant * temperatureAt(j) * sum);
}

double LaminarFlame::velocityAt(size_t j) const
{
    return (*m_state)[j * m_nv + cM] / densityAt(j);
}

// Sums Y_k times the species enthalpy, scaling evaluate's value by GasConstant T / W_k as
// pointProperties does.
double LaminarFlame::enthalpyAt(size_t j) const
{
    std::vector<double> cp(m_K), h(m_K), g(m_K);
    double T = temperatureAt(j);
    m_thermo->evaluate(T, cp.data(), h.data(), g.data());
    double sum = 0.0;
    for (size_t k = 0; k < m_K; k++) {
        sum += massFractionAt(j, k) * h[k] * GasConstant * T / m_W[k];
    }
    return sum;
}

// ---- the physics ----------------------------------------------------------------------

void LaminarFlame::pointProperties(const double* x, size_t j, Points& p, bool newT)
{
    const size_t K = m_K;
    const double T = x[j * m_nv + cT];
    const double* Y = x + j * m_nv + cY;
    if (newT) {
        double* cpk = &p.cpk[j * K];
        double* hk = &p.hk[j * K];
        // m_D serves as scratch for the third output; resizeProblem keeps it at least K long.
        m_thermo->evaluate(T, cpk, hk, m_D.data());
        for (size_t k = 0; k < K; k++) {
            cpk[k] *= GasConstant / m_W[k];
            hk[k] *= GasConstant * T / m_W[k];
        }
    }
    double sum = 0.0, cp = 0.0, h = 0.0;
    for (size_t k = 0; k < K; k++) {
        sum += Y[k] / m_W[k];
        cp += Y[k] * p.cpk[j * K + k];
        h += Y[k] * p.hk[j * K + k];
    }
    // Negative trace fractions are allowed within the bounds; a composition
    // of nothing is not.
    sum = std::max(sum, 1e-300);
    const double Wbar = 1.0 / sum;
    p.Wbar[j] = Wbar;
    p.rho[j] = m_P * Wbar / (GasConstant * T);
    p.cp[j] = cp;
    p.h[j] = h;
    for (size_t k = 0; k < K; k++) {
        p.X[j * K + k] = Y[k] * Wbar / m_W[k];
    }
}

// Concentrations C_k = rho Y_k / W_k use p.rho, so pointProperties must have run for this point
// first. Net molar rates times W_k give the mass source of each species.
void LaminarFlame::pointChemistry(const double* x, size_t j, Points& p)
{
    const size_t K = m_K;
    const double* Y = x + j * m_nv + cY;
    m_thermo->update(x[j * m_nv + cT], m_thermoState);
    for (size_t k = 0; k < K; k++) {
        m_C[k] = p.rho[j] * Y[k] / m_W[k];
    }
    m_kinetics->update(m_thermoState, m_C.data());
    m_kinetics->getNetProductionRates(m_wdot.data());
    for (size_t k = 0; k < K; k++) {
        p.src[j * K + k] = m_wdot[k] * m_W[k];
    }
}

// For each composition value Y_l of point j, writes into m_chemPert the source the
// finite-difference pass would see after stepping Y_l by delta. It writes src + delta * W_k * d
// wdot_k / dY_l, built from the kinetics' sparse concentration Jacobian.
void LaminarFlame::analyticChemistryColumns(const double* x, size_t j)
{
    // d wdot / dC = S + t 1^T at the point's state; C_i = rho Y_i / W_i with
    // rho = P W / (R T), so dC_i/dY_l = delta_il rho / W_i - C_i W / W_l, and
    // d wdot_k / dY_l = (rho / W_l)(S_kl + t_k) - (W / W_l)((S C)_k + t_k sum C).
    const size_t K = m_K, nv = m_nv;
    pointChemistry(x, j, m_points); // the kinetics at the point's state
    m_kinetics->evalConcentrationJacobian(m_kinJac.data(), m_uniform.data());
    const std::vector<int>& cols = m_kinetics->jacobianColumns();
    const std::vector<int>& rows = m_kinetics->jacobianRows();
    const double rho = m_points.rho[j], Wbar = m_points.Wbar[j];
    double total = 0.0;
    for (size_t i = 0; i < K; i++) {
        total += m_C[i];
    }
    for (size_t k = 0; k < K; k++) {
        m_JC[k] = m_uniform[k] * total;
    }
    // The sparse Jacobian is stored by column: entries cols[l] to cols[l + 1] - 1 belong to column
    // l, in rows rows[q]. This loop accumulates (S C)_k.
    for (size_t l = 0; l < K; l++) {
        for (int q = cols[l]; q < cols[l + 1]; q++) {
            m_JC[rows[q]] += m_kinJac[q] * m_C[l];
        }
    }
    const double* src = &m_points.src[j * K];
    for (size_t l = 0; l < K; l++) {
        const double y = x[j * nv + cY + l];
        // The same step evalJacobian takes later for this value at the same state. Its difference
        // quotient then returns exactly the analytic derivative.
        const double delta = m_relativeStep * std::abs(y) + m_absoluteStep;
        double* out = &m_chemPert[(j * nv + cY + l) * K];
        const double a = rho / m_W[l], b = Wbar / m_W[l];
        for (size_t k = 0; k < K; k++) {
            out[k] = a * m_uniform[k] - b * m_JC[k];
        }
        for (int q = cols[l]; q < cols[l + 1]; q++) {
            out[rows[q]] += a * m_kinJac[q];
        }
        for (size_t k = 0; k < K; k++) {
            out[k] = src[k] + delta * m_W[k] * out[k];
        }
    }
}

// Evaluates transport on each face from the mean temperature and mean mole fractions of its two
// points. The coefficients are stored with the densities and molar masses folded in, so faceFlux
// needs only gradients. It relies on m_points.X, rho and Wbar being current for every point.
void LaminarFlame::updateTransport(const double* x)
{
    const size_t K = m_K;
    const size_t n = nPoints();
    Faces& f = m_faces;
    f.dfac.resize((n - 1) * K);
    f.lambda.resize(n - 1);
    f.thermal.assign(m_thermalDiffusion ? (n - 1) * K : 0, 0.0);
    f.multi.resize(m_multicomponent ? (n - 1) * K * K : 0);
    for (size_t i = 0; i + 1 < n; i++) {
        const double Tf = 0.5 * (x[i * m_nv + cT] + x[(i + 1) * m_nv + cT]);
        double sum = 0.0;
        for (size_t k = 0; k < K; k++) {
            // Trial states may carry slightly negative fractions; transport gets them cut to zero.
            m_X[k] = std::max(0.5 * (m_points.X[i * K + k] + m_points.X[(i + 1) * K + k]), 0.0);
            sum += m_X[k];
        }
        // Outside 10 to 1e5 K, or with nothing left in the mixture, no transport is evaluated.
        if (!(sum > 0.0) || !(Tf >= 10.0 && Tf <= 1e5)) {
            // A trial state of the Newton search outside any gas: its
            // residual is not finite, and the search steps back.
            std::fill_n(&f.dfac[i * K], K, NAN);
            f.lambda[i] = NAN;
            continue;
        }
        m_transport->setState(Tf, m_P, m_X.data());
        const double rho = 0.5 * (m_points.rho[i] + m_points.rho[i + 1]);
        const double Wbar = 0.5 * (m_points.Wbar[i] + m_points.Wbar[i + 1]);
        f.lambda[i] = m_transport->thermalConductivity();
        if (m_multicomponent) {
            m_transport->getMultiDiffCoeffs(K, m_D.data());
            double* m = &f.multi[i * K * K];
            // The stored matrix holds rho / Wbar^2 * W_k W_l times the coefficient for the pair
            // (l, k); faceFlux multiplies it by the mole fraction differences.
            const double scale = rho / (Wbar * Wbar);
            for (size_t k = 0; k < K; k++) {
                for (size_t l = 0; l < K; l++) {
                    m[k * K + l] = scale * m_W[k] * m_W[l] * m_D[l * K + k];
                }
            }
        } else {
            m_transport->getMixDiffCoeffs(m_D.data());
            for (size_t k = 0; k < K; k++) {
                f.dfac[i * K + k] = rho * m_D[k] * m_W[k] / Wbar;
            }
        }
        if (m_thermalDiffusion) {
            m_transport->getThermalDiffCoeffs(&f.thermal[i * K]);
        }
    }
}

// Diffusive mass fluxes and the energy flux on face i, between points i and i + 1, from the face
// coefficients in f. Those coefficients are not recomputed here, which keeps them frozen while
// evalJacobian perturbs points.
void LaminarFlame::faceFlux(const double* x, size_t i, const Points& p, Faces& f) const
{
    const size_t K = m_K;
    const double dz = m_z[i + 1] - m_z[i];
    const double* X0 = &p.X[i * K];
    const double* X1 = &p.X[(i + 1) * K];
    double* J = &f.J[i * K];
    if (m_multicomponent) {
        const double* m = &f.multi[i * K * K];
        for (size_t k = 0; k < K; k++) {
            double s = 0.0;
            for (size_t l = 0; l < K; l++) {
                s += m[k * K + l] * (X1[l] - X0[l]);
            }
            J[k] = s / dz;
        }
    } else {
        const double* d = &f.dfac[i * K];
        for (size_t k = 0; k < K; k++) {
            J[k] = -d[k] * (X1[k] - X0[k]) / dz;
        }
    }
    const double T0 = x[i * m_nv + cT], T1 = x[(i + 1) * m_nv + cT];
    if (m_thermalDiffusion) {
        // (T1 - T0) / (dz * T_mean) approximates the gradient of ln T across the face.
        const double g = (T1 - T0) / (dz * 0.5 * (T0 + T1));
        for (size_t k = 0; k < K; k++) {
            J[k] -= f.thermal[i * K + k] * g;
        }
    }
    const double* Y0 = x + i * m_nv + cY;
    const double* Y1 = x + (i + 1) * m_nv + cY;
    double sumJ = 0.0, sumY = 0.0;
    for (size_t k = 0; k < K; k++) {
        sumJ += J[k];
        sumY += Y0[k] + Y1[k];
    }
    // Subtracting c (Y0 + Y1) from every flux makes the fluxes sum to zero: sumJ - c * sumY = 0.
    // With no mass on either side, c is 0 and no correction is made.
    const double c = sumY > 0.0 ? sumJ / sumY : 0.0;
    // Conduction plus the enthalpy carried by each corrected species flux, taking h_k as the mean
    // of the two points.
    double E = -f.lambda[i] * (T1 - T0) / dz;
    for (size_t k = 0; k < K; k++) {
        J[k] -= c * (Y0[k] + Y1[k]);
        E += 0.5 * (p.hk[i * K + k] + p.hk[(i + 1) * K + k]) * J[k];
    }
    f.E[i] = E;
}

void LaminarFlame::pointResidual(const double* x, size_t j, const Points& p, const Faces& f, double* r) const
{
    const size_t K = m_K, nv = m_nv, n = nPoints();
    const double* xj = x + j * nv;
    // The temperature is given rather than solved, both in the first stage and when the energy
    // equation is off.
    const bool held = m_fixedTemperatureStage || !m_energy;
    // The mass flux.
    if (m_kind == Kind::Burner) {
        // A burner fixes the flux at point 0 and copies it rightwards. In a free flame, points
        // before the fixed point copy their right neighbour and points after copy their left, so
        // the value set at the fixed point spreads both ways.
        r[cM] = j == 0 ? xj[cM] - m_mdot : xj[cM] - xj[cM - nv];
    } else if (j < m_fixedPoint) {
        r[cM] = xj[cM] - xj[cM + nv];
    } else if (j > m_fixedPoint) {
        r[cM] = xj[cM] - xj[cM - nv];
    } else {
        // The fixed point's condition, as a constraint or, in the relaxed
        // form, scaled by the gain of d mdot/dt = gain (T - T_fix) (see
        // solveGrid()).
        r[cM] = m_fixedTemperatureStage ? xj[cM] - m_mdot : (m_relaxedFixedPoint ? m_fixedPointGain : 1.0) * (xj[cT] - m_Tfix);
    }
    if (j == 0) {
        r[cT] = xj[cT] - m_Tin;
        const double mdot = xj[cM];
        for (size_t k = 0; k < K; k++) {
            // Inlet flux balance: the convective inflow of each species, mdot (Yin - Y0), equals
            // the diffusive flux on face 0.
            r[cY + k] = mdot * (m_Yin[k] - xj[cY + k]) - f.J[k];
        }
        return;
    }
    if (j == n - 1) {
        r[cT] = held ? xj[cT] - (m_fixedTemperatureStage ? m_heldT[j] : profileTemperature(m_z[j]))
                     : xj[cT] - xj[cT - nv];
        for (size_t k = 0; k < K; k++) {
            // Zero gradient at the outlet for every mass fraction.
            r[cY + k] = xj[cY + k] - xj[cY + k - nv];
        }
        return;
    }
    const double mdot = xj[cM];
    // Half the distance to the two neighbours: the width of the point's control volume.
    const double dzc = 0.5 * (m_z[j + 1] - m_z[j - 1]);
    const double rho = p.rho[j];
    const double* Jm = &f.J[(j - 1) * K];
    const double* Jp = &f.J[j * K];
    const double* src = &p.src[j * K];
    const double* xm = xj - nv;
    const double* xp = xj + nv;
    for (size_t k = 0; k < K; k++) {
        double conv = !m_upwind    ? 0.5 * mdot * (xp[cY + k] - xm[cY + k])
                      : mdot >= 0.0 ? mdot * (xj[cY + k] - xm[cY + k])
                                    : mdot * (xp[cY + k] - xj[cY + k]);
        // Dividing by rho turns the balance into dY_k/dt, which the temperature equation below
        // reuses.
        r[cY + k] = (src[k] - (conv + Jp[k] - Jm[k]) / dzc) / rho;
    }
    if (held) {
        r[cT] = xj[cT] - (m_fixedTemperatureStage ? m_heldT[j] : profileTemperature(m_z[j]));
    } else {
        // rho dh/dt = -(flux divergence), with rho dh/dt = rho cp dT/dt +
        // sum_k h_k rho dY_k/dt: the physical pseudo-time of T, and at
        // steady state the balance of the enthalpy fluxes.
        double conv = !m_upwind    ? 0.5 * mdot * (p.h[j + 1] - p.h[j - 1])
                      : mdot >= 0.0 ? mdot * (p.h[j] - p.h[j - 1])
                                    : mdot * (p.h[j + 1] - p.h[j]);
        double storage = 0.0;
        const double* hk = &p.hk[j * K];
        for (size_t k = 0; k < K; k++) {
            // r[cY + k] already holds dY_k/dt here, so the species rows must be filled before this
            // one.
            storage += hk[k] * r[cY + k];
        }
        r[cT] = (-(conv + f.E[j] - f.E[j - 1]) / dzc - rho * storage) / (rho * p.cp[j]);
    }
}

// The passes run in order: point properties and chemistry, then face transport (which needs X, rho
// and Wbar), then face fluxes, then point residuals.
void LaminarFlame::steadyResidual(const double* x, double* r)
{
    Clock::time_point t0 = Clock::now();
    const size_t n = nPoints();
    for (size_t j = 0; j < n; j++) {
        pointProperties(x, j, m_points, true);
        pointChemistry(x, j, m_points);
    }
    updateTransport(x);
    for (size_t i = 0; i + 1 < n; i++) {
        faceFlux(x, i, m_points, m_faces);
    }
    for (size_t j = 0; j < n; j++) {
        pointResidual(x, j, m_points, m_faces, r + j * m_nv);
    }
    m_residualSeconds += since(t0);
}

// True where a component has no time derivative and its mask entry is 0. That holds for mdot
// everywhere except the relaxed fixed point, for both end points, and for a held temperature.
bool LaminarFlame::algebraic(size_t j, size_t c) const
{
    if (c == cM) {
        return !(m_relaxedFixedPoint && m_kind == Kind::Free && j == m_fixedPoint && !m_fixedTemperatureStage);
    }
    if (j == 0 || j + 1 == nPoints()) {
        return true;
    }
    return c == cT && (m_fixedTemperatureStage || !m_energy);
}

void LaminarFlame::evalResidual(double* x, double* r, double rdt, int)
{
    steadyResidual(x, r);
    if (rdt != 0.0) {
        for (size_t i = 0; i < m_systemSize; i++) {
            // Only differential components get -(x - x_old)/dt; m_old is the state saved by
            // initTimeInteg.
            r[i] -= rdt * m_transientMask[i] * (x[i] - m_old[i]);
        }
    }
}

// Builds the block-tridiagonal Jacobian by forward differences in two phases. First, each point's
// chemistry source is evaluated per perturbed value and stored in m_chemPert. Then points are
// perturbed in three interleaved groups, and only faces and residuals near them are recomputed.
void LaminarFlame::evalJacobian(double* x)
{
    Clock::time_point t0 = Clock::now();
    const size_t n = nPoints(), nv = m_nv, K = m_K;
    // The unperturbed state, with the transport properties that stay frozen.
    steadyResidual(x, m_r0.data());
    m_base = m_points;
    m_baseFaces = m_faces;
    // Chemistry of each point, column by column: the composition columns
    // first, at the point's temperature, so that the rate constants are
    // computed once per point.
    for (size_t j = 0; j < n; j++) {
        // The analytic columns cover every mass fraction, leaving only T to differences.
        if (m_analyticChemistry) {
            analyticChemistryColumns(x, j);
        }
        // T last: the composition columns reuse the point's rate constants.
        for (size_t c = m_analyticChemistry ? nv - 1 : 1; c < nv; c++) {
            // Column index c maps to state components: with K = 3 (nv = 5), c = 1, 2, 3 give cY +
            // 0 to cY + 2 and c = 4 gives cT. mdot is skipped because chemistry does not depend on
            // it.
            const size_t comp = c == nv - 1 ? cT : c + 1;
            double& v = x[j * nv + comp];
            const double saved = v;
            const double delta = m_relativeStep * std::abs(saved) + m_absoluteStep;
            v = saved + delta;
            pointProperties(x, j, m_points, comp == cT);
            pointChemistry(x, j, m_points);
            std::copy_n(&m_points.src[j * K], K, &m_chemPert[(j * nv + comp) * K]);
            v = saved;
            // Restores the point to its unperturbed properties so that the next column starts from
            // the base state.
            m_points.copyPoint(m_base, j, K);
        }
    }
    // Every column of the three blocks of each point is written below.
    m_band->startEvaluation(false);
    // Points g, g + 3, g + 6 and so on are perturbed together. Each residual depends only on a
    // point and its neighbours, so every point sees at most one perturbed point. That gives 3 nv
    // sweeps instead of n nv.
    for (size_t g = 0; g < 3; g++) {
        for (size_t c = 0; c < nv; c++) {
            for (size_t j = g; j < n; j += 3) {
                double& v = x[j * nv + c];
                m_steps[j] = m_relativeStep * std::abs(v) + m_absoluteStep;
                v += m_steps[j];
                // mdot enters no point property. For any other component, the source stored in the
                // first phase replaces a fresh chemistry evaluation.
                if (c != cM) {
                    pointProperties(x, j, m_points, c == cT);
                    std::copy_n(&m_chemPert[(j * nv + c) * K], K, &m_points.src[j * K]);
                }
            }
            for (size_t j = g; j < n; j += 3) {
                if (j > 0) {
                    // Only the two faces of a perturbed point change; the others keep their base
                    // fluxes.
                    faceFlux(x, j - 1, m_points, m_faces);
                }
                if (j + 1 < n) {
                    faceFlux(x, j, m_points, m_faces);
                }
            }
            for (size_t i = 0; i < n; i++) {
                // The one perturbed point within reach of point i, if any.
                size_t p = n;
                // Among i - 1, i and i + 1, at most one index is congruent to g mod 3.
                for (size_t q = i == 0 ? 0 : i - 1; q <= i + 1 && q < n; q++) {
                    if (q % 3 == g) {
                        p = q;
                        break;
                    }
                }
                if (p == n) {
                    continue;
                }
                pointResidual(x, i, m_points, m_faces, m_row.data());
                const double* r0 = &m_r0[i * nv];
                const double inv = 1.0 / m_steps[p];
                // Offset p + 1 - i selects the left (0), diagonal (1) or right (2) block of row i.
                // Entries are laid out row by row, so entry (r, c) sits at r * nv + c.
                double* column = m_band->block(i, p + 1 - i) + c;
                for (size_t r = 0; r < nv; r++) {
                    column[r * nv] = (m_row[r] - r0[r]) * inv;
                }
            }
            // Undoes this group's perturbation: state, point properties, and the fluxes of its two
            // faces.
            for (size_t j = g; j < n; j += 3) {
                x[j * nv + c] -= m_steps[j];
                m_points.copyPoint(m_base, j, K);
                if (j > 0) {
                    std::copy_n(&m_baseFaces.J[(j - 1) * K], K, &m_faces.J[(j - 1) * K]);
                    m_faces.E[j - 1] = m_baseFaces.E[j - 1];
                }
                if (j + 1 < n) {
                    std::copy_n(&m_baseFaces.J[j * K], K, &m_faces.J[j * K]);
                    m_faces.E[j] = m_baseFaces.E[j];
                }
            }
        }
    }
    m_band->finishEvaluation();
    m_jacobianSeconds += since(t0);
}

// Root mean square of the step, each entry scaled by rtol |x_i| + atol of the current state.
// Steady and transient solves use their own tolerances.
double LaminarFlame::weightedNorm(const double* step) const
{
    const std::vector<double>& x = *m_state;
    const double rtol = isSteady() ? m_rtol : m_transientRtol;
    const double atol = isSteady() ? m_atol : m_transientAtol;
    double sum = 0.0;
    for (size_t i = 0; i < m_systemSize; i++) {
        double e = step[i] / (rtol * std::abs(x[i]) + atol);
        sum += e * e;
    }
    return std::sqrt(sum / m_systemSize);
}

double LaminarFlame::upperBound(size_t i) const
{
    switch (i % m_nv) {
    case cT:
        return 6000.0;
    case cM:
        // A free flame's flux is kept within ±1e5; a burner flame's is left unbounded.
        return m_kind == Kind::Free ? 1e5 : HUGE_VAL;
    default:
        // Mass fractions may stray slightly beyond [0, 1] during the search; resetBadValues cuts
        // the negatives back.
        return 1.0 + 1e-5;
    }
}

double LaminarFlame::lowerBound(size_t i) const
{
    switch (i % m_nv) {
    case cT:
        return 200.0;
    case cM:
        return m_kind == Kind::Free ? -1e5 : -HUGE_VAL;
    default:
        return -1e-3;
    }
}

void LaminarFlame::initTimeInteg(double dt, double* x)
{
    PseudoTransientProblem::initTimeInteg(dt, x);
    // The state at the start of a time step, against which evalResidual forms the time derivative.
    std::copy(x, x + m_systemSize, m_old.begin());
}

void LaminarFlame::resetBadValues(double* x)
{
    for (size_t j = 0; j < nPoints(); j++) {
        for (size_t k = 0; k < m_K; k++) {
            x[j * m_nv + cY + k] = std::max(x[j * m_nv + cY + k], 0.0);
        }
    }
}

std::string LaminarFlame::componentName(size_t i) const
{
    size_t j = i / m_nv, c = i % m_nv;
    const char* what = c == cT ? "T" : c == cM ? "mdot" : nullptr;
    // For example "T at point 3", "mdot at point 0", or the species name for a mass fraction.
    return fmt::format("{} at point {}", what ? std::string(what) : m_mechanism->species(c - cY).name, j);
}

// ---- grids and solving -----------------------------------------------------------------

void LaminarFlame::resizeProblem()
{
    const size_t n = nPoints();
    m_systemSize = n * m_nv;
    m_bandwidth = 2 * m_nv - 1;
    m_state->resize(m_systemSize);
    resize();
    for (size_t j = 0; j < n; j++) {
        for (size_t c = 0; c < m_nv; c++) {
            m_transientMask[j * m_nv + c] = algebraic(j, c) ? 0 : 1;
        }
    }
    m_old.assign(m_systemSize, 0.0);
    m_points.resize(n, m_K);
    m_faces.J.assign((n - 1) * m_K, 0.0);
    m_faces.E.assign(n - 1, 0.0);
    m_chemPert.assign(m_systemSize * m_K, 0.0);
    m_steps.assign(n, 0.0);
    m_row.assign(m_nv, 0.0);
    m_r0.assign(m_systemSize, 0.0);
    m_C.assign(m_K, 0.0);
    m_kinJac.assign(m_kinetics->jacobianRows().size(), 0.0);
    m_uniform.assign(m_K, 0.0);
    m_JC.assign(m_K, 0.0);
    m_wdot.assign(m_K, 0.0);
    m_X.assign(m_K, 0.0);
    // K * K coefficients in multicomponent mode and at least K otherwise, since pointProperties
    // also uses m_D as K-long scratch.
    m_D.assign(m_multicomponent ? m_K * m_K : m_K, 0.0);
    m_D.resize(std::max(m_D.size(), m_K));
}

// Builds the first grid and profile from the inlet and its adiabatic equilibrium. The profile is a
// linear ramp over a tenth of the width, starting at 20% of the width for a free flame and 5% for
// a burner. For example, for a free flame, points with z / width from 0.2 to 0.3 go from inlet to
// equilibrium.
void LaminarFlame::start(int loglevel)
{
    double Tad;
    std::vector<double> Yeq;
    adiabaticState(m_Tin, m_P, m_Yin, Tad, Yeq);
    if (!(Tad > m_Tin + 1.0)) {
        throw VelkoraError("LaminarFlame::solve",
                           "The inlet mixture does not burn: its adiabatic equilibrium is at {:.1f} K, the inlet at "
                           "{} K.",
                           Tad, m_Tin);
    }
    if (m_kind == Kind::Free && m_Tfix > 0.0 && !(m_Tfix < Tad)) {
        throw VelkoraError("LaminarFlame::solve",
                           "The fixed temperature {} K is not below the adiabatic flame temperature {:.1f} K.", m_Tfix,
                           Tad);
    }
    const size_t n = m_initialPoints;
    m_z.resize(n);
    std::vector<double> x(n * m_nv);
    const double rhoIn = inletDensity();
    // A free flame starts from a burning-velocity guess of 0.5 times the inlet density.
    const double mdot = m_kind == Kind::Burner ? m_mdot : rhoIn * 0.5;
    if (m_kind == Kind::Free) {
        m_mdot = mdot;
    }
    for (size_t j = 0; j < n; j++) {
        m_z[j] = m_width * j / (n - 1);
        // A free flame finds its place; a burner flame stands near the burner.
        const double begin = m_kind == Kind::Free ? 0.2 : 0.05;
        double f = std::clamp((m_z[j] / m_width - begin) / 0.1, 0.0, 1.0);
        x[j * m_nv + cT] = m_Tin + f * (Tad - m_Tin);
        if (m_kind == Kind::Burner && !m_energy) {
            x[j * m_nv + cT] = profileTemperature(m_z[j]);
        }
        x[j * m_nv + cM] = mdot;
        for (size_t k = 0; k < m_K; k++) {
            x[j * m_nv + cY + k] = m_Yin[k] + f * (Yeq[k] - m_Yin[k]);
        }
    }
    *m_state = x;
    m_started = true;
    if (m_kind == Kind::Free) {
        // Without a set fixed temperature, the fixed point goes a quarter of the way up the rise.
        placeFixedPoint(m_Tfix > 0.0 ? m_Tfix : m_Tin + 0.25 * (Tad - m_Tin));
    }
    // With the energy equation on, the first solve holds this ramp; solveFlame then releases it.
    m_fixedTemperatureStage = m_energy;
    if (loglevel > 0) {
        writelog("\nFlame start: {} points, adiabatic temperature {:.1f} K.", nPoints(), Tad);
    }
}

// Makes a grid point carry temperature Tfix in a free flame. It finds the first point from 1 whose
// temperature reaches Tfix and uses it as is if it matches. Otherwise it interpolates a point
// between it and its left neighbour. For example, with neighbours at 800 and 1200 K and Tfix 1000
// K, f is 0.5 and a point is inserted midway in z.
void LaminarFlame::placeFixedPoint(double Tfix)
{
    const size_t n = nPoints();
    std::vector<double>& x = *m_state;
    size_t j = 1;
    while (j < n && x[j * m_nv + cT] < Tfix) {
        j++;
    }
    if (j == n) {
        throw VelkoraError("LaminarFlame::setFixedTemperature",
                           "The profile does not reach the fixed temperature {} K.", Tfix);
    }
    m_Tfix = Tfix;
    if (std::abs(x[j * m_nv + cT] - Tfix) <= 1e-9 * Tfix) {
        m_fixedPoint = j;
        return;
    }
    const double T0 = x[(j - 1) * m_nv + cT], T1 = x[j * m_nv + cT];
    const double f = (Tfix - T0) / (T1 - T0);
    std::vector<double> point(m_nv);
    for (size_t c = 0; c < m_nv; c++) {
        point[c] = x[(j - 1) * m_nv + c] + f * (x[j * m_nv + c] - x[(j - 1) * m_nv + c]);
    }
    point[cT] = Tfix;
    const double z = m_z[j - 1] + f * (m_z[j] - m_z[j - 1]);
    // A point too close to a neighbour would only strain the ratio test.
    if (f < 1e-3 || f > 1.0 - 1e-3) {
        // The nearer existing point takes the interpolated values in place, never point 0; its z
        // is left unchanged.
        size_t at = f < 0.5 ? j - 1 : j;
        if (at == 0) {
            at = 1;
        }
        std::copy(point.begin(), point.end(), x.begin() + at * m_nv);
        x[at * m_nv + cT] = Tfix;
        m_fixedPoint = at;
        return;
    }
    m_z.insert(m_z.begin() + j, z);
    x.insert(x.begin() + j * m_nv, point.begin(), point.end());
    m_fixedPoint = j;
}

// Solves the current grid from its state. During the held stage it first records the present
// temperatures as the targets.
void LaminarFlame::solveGrid(int loglevel)
{
    resizeProblem();
    if (m_fixedTemperatureStage) {
        m_heldT.resize(nPoints());
        for (size_t j = 0; j < nPoints(); j++) {
            m_heldT[j] = temperatureAt(j);
        }
    }
    std::vector<double> start = *m_state;
    setInitialGuess(start.data());
    const long iterations = newtonIterations(), jacobians = jacobianEvaluations(), steps = timeSteps();
    Clock::time_point t0 = Clock::now();
    try {
        PseudoTransientProblem::solve(loglevel - 1);
    } catch (const VelkoraError& err) {
        // With T_j = T_fix as a constraint, a time step from a state where
        // the fixed point's energy balance is far from zero asks mdot for a
        // jump of its own, whatever the step size; where no step gets
        // through, the grid is solved again from its start with the
        // constraint relaxed: d mdot/dt = gain (T_j - T_fix), mdot reaching
        // the balance within about 10 microseconds. The steady
        // solution is the same.
        const bool timeStepping = std::string(err.what()).rfind("OneDim::timeStep", 0) == 0;
        if (!timeStepping || m_kind != Kind::Free || m_fixedTemperatureStage || m_relaxedFixedPoint) {
            throw;
        }
        if (loglevel > 0) {
            writelog("\nTime stepping failed with the fixed temperature as a constraint; again with it relaxed.");
        }
        double top = m_Tin;
        for (size_t j = 0; j < nPoints(); j++) {
            top = std::max(top, temperatureAt(j));
        }
        *m_state = start;
        // With this gain, a fixed-point error equal to the whole temperature rise changes mdot at
        // a rate of about |mdot| / m_relaxationTime. A tenth of the rise gives a tenth of that.
        m_fixedPointGain = std::abs(start[m_fixedPoint * m_nv + cM]) / (std::max(top - m_Tin, 1.0) * m_relaxationTime);
        m_relaxedFixedPoint = true;
        resizeProblem();
        setInitialGuess(start.data());
        try {
            PseudoTransientProblem::solve(loglevel - 1);
        } catch (...) {
            // The flag is cleared on every path, so later grids start with the constraint again.
            m_relaxedFixedPoint = false;
            throw;
        }
        m_relaxedFixedPoint = false;
        const std::vector<double> solution = *m_state;
        // The mask is rebuilt for the constraint form, and the solution is kept across the
        // rebuild.
        resizeProblem();
        *m_state = solution;
    }
    m_gridsSolved++;
    if (loglevel > 0) {
        writelog("\nSolved on {} points{}: mass flux {:.6g} kg/m^2/s, burning velocity {:.6g} m/s ({} Newton "
                 "iterations, {} Jacobians, {} time steps, {:.3f} s).",
                 nPoints(), m_fixedTemperatureStage ? " at a fixed temperature profile" : "", massFlux(),
                 burningVelocity(), newtonIterations() - iterations, jacobianEvaluations() - jacobians,
                 timeSteps() - steps, since(t0));
    }
}

// Applies the refinement criteria once. Splits beyond the per-pass limit are dropped, keeping the
// first ones from the inlet. It then rebuilds the grid from the kept points plus midpoints whose
// values average their two neighbours. It returns false when nothing changes.
bool LaminarFlame::refine(int loglevel)
{
    const size_t n = nPoints();
    std::vector<bool> consider(m_nv, true);
    consider[cM] = false;
    // A held temperature is a given ramp, not a result to resolve.
    consider[cT] = !(m_fixedTemperatureStage || !m_energy);
    std::vector<bool> keep(n, false);
    if (m_kind == Kind::Free) {
        keep[m_fixedPoint] = true;
    }
    RefineMarks marks = markGrid(m_criteria, m_z, *m_state, m_nv, consider, keep);
    if (marks.nSplit > m_maxPerPass) {
        // The first ones from the inlet; the next pass takes the rest.
        size_t kept = 0;
        for (size_t i = 0; i + 1 < n; i++) {
            if (marks.split[i] && ++kept > m_maxPerPass) {
                marks.split[i] = false;
            }
        }
        marks.nSplit = m_maxPerPass;
    }
    if (marks.nSplit == 0 && marks.nRemove == 0) {
        return false;
    }
    const size_t newSize = n + marks.nSplit - marks.nRemove;
    // Checked before anything is changed, so the grid is intact when this throws.
    if (newSize > m_maxPoints) {
        throw VelkoraError("LaminarFlame::solve",
                           "Refinement needs {} points, more than the limit of {} (setMaxPoints()).", newSize,
                           m_maxPoints);
    }
    const std::vector<double>& x = *m_state;
    std::vector<double> z, y;
    z.reserve(newSize);
    y.reserve(newSize * m_nv);
    size_t fixed = 0;
    for (size_t j = 0; j < n; j++) {
        if (!marks.remove[j]) {
            if (m_kind == Kind::Free && j == m_fixedPoint) {
                // The fixed point is kept, so its new index is found as the grid is copied; a
                // burner flame leaves it at 0.
                fixed = z.size();
            }
            z.push_back(m_z[j]);
            y.insert(y.end(), x.begin() + j * m_nv, x.begin() + (j + 1) * m_nv);
        }
        if (j + 1 < n && marks.split[j]) {
            z.push_back(0.5 * (m_z[j] + m_z[j + 1]));
            for (size_t c = 0; c < m_nv; c++) {
                y.push_back(0.5 * (x[j * m_nv + c] + x[(j + 1) * m_nv + c]));
            }
        }
    }
    m_z = std::move(z);
    *m_state = std::move(y);
    m_fixedPoint = fixed;
    if (loglevel > 0) {
        writelog("\nGrid refined: {} points added, {} removed, {} now.", marks.nSplit, marks.nRemove, nPoints());
    }
    return true;
}

// Extends the domain, up to m_maxWidthFactor times the first width, where the profile is not flat
// at an end. At the outlet this means the last slope, carried over the width, exceeds 5% of a
// significant component's range. At a free flame's inlet it means the first interval changes by
// more than that.
bool LaminarFlame::widen(int loglevel)
{
    const size_t n = nPoints();
    const double limit = m_maxWidthFactor * m_initialWidth;
    const double width = m_z.back() - m_z.front();
    if (n < 4 || width >= limit * (1.0 - 1e-12)) {
        return false;
    }
    const std::vector<double>& x = *m_state;
    bool inlet = false, outlet = false;
    const double flat = 0.05;
    for (size_t c = 0; c < m_nv; c++) {
        if (c == cM) {
            continue;
        }
        double lo = x[c], hi = x[c];
        for (size_t j = 1; j < n; j++) {
            lo = std::min(lo, x[j * m_nv + c]);
            hi = std::max(hi, x[j * m_nv + c]);
        }
        const double range = hi - lo;
        if (!(range > m_criteria.threshold && range > 0.01 * std::max(std::abs(lo), std::abs(hi)))) {
            continue;
        }
        if (m_kind == Kind::Free && std::abs(x[m_nv + c] - x[c]) > flat * range) {
            inlet = true;
        }
        // The slope before the outlet's zero-gradient condition, carried over
        // the domain's width.
        const double slope = (x[(n - 2) * m_nv + c] - x[(n - 3) * m_nv + c]) / (m_z[n - 2] - m_z[n - 3]);
        if (std::abs(slope) * width > flat * range) {
            outlet = true;
        }
    }
    if (!inlet && !outlet) {
        return false;
    }
    // The added length is shared between the ends. For example, width 0.02 and limit 0.1 with both
    // ends give min(0.02, 0.08) / 2 = 0.01 each, added in 3 pieces of equal length that copy the
    // end state.
    const double add = std::min(width, limit - width) / ((inlet ? 1 : 0) + (outlet ? 1 : 0));
    std::vector<double> z = m_z, y = x;
    const int pieces = 3;
    if (outlet) {
        const double z0 = z.back();
        std::vector<double> last(y.end() - m_nv, y.end());
        for (int p = 1; p <= pieces; p++) {
            z.push_back(z0 + add * p / pieces);
            y.insert(y.end(), last.begin(), last.end());
        }
    }
    if (inlet) {
        const double z0 = z.front();
        std::vector<double> first(y.begin(), y.begin() + m_nv);
        for (int p = 1; p <= pieces; p++) {
            z.insert(z.begin(), z0 - add * p / pieces);
            y.insert(y.begin(), first.begin(), first.end());
        }
        // Prepended points shift the fixed point's index by the number added.
        m_fixedPoint += pieces;
    }
    m_z = std::move(z);
    *m_state = std::move(y);
    m_width = m_z.back() - m_z.front();
    if (loglevel > 0) {
        writelog("\nDomain widened at the {} to {:.4g} m.", inlet && outlet ? "inlet and outlet" : inlet ? "inlet" : "outlet",
                 m_width);
    }
    return true;
}

// Alternates grid changes and solves while m_refining is set. It stops when nothing changes or,
// without widening, after m_startPasses passes; after maxPasses it throws.
void LaminarFlame::refineAndSolve(int loglevel, bool widening)
{
    const int maxPasses = 200;
    for (int pass = 0; m_refining; pass++) {
        if (!widening && pass >= m_startPasses) {
            return;
        }
        // Widened only once the grid resolves the flame: a coarse
        // solution's ends say little about the converged one's.
        bool changed = refine(loglevel) || (widening && widen(loglevel));
        if (!changed) {
            return;
        }
        if (pass == maxPasses) {
            throw VelkoraError("LaminarFlame::solve", "The grid still changes after {} passes of refinement and pruning.",
                               maxPasses);
        }
        solveGrid(loglevel);
    }
}

void LaminarFlame::solveFlame(int loglevel)
{
    // Everything solving may change is saved, so that a failure leaves the flame as it was before
    // the call.
    const std::vector<double> savedZ = m_z, savedX = *m_state;
    const bool savedStarted = m_started, savedStage = m_fixedTemperatureStage;
    const double savedTfix = m_Tfix, savedWidth = m_width, savedMdot = m_mdot;
    const size_t savedFixed = m_fixedPoint;
    m_solved = false;
    try {
        if (!m_started) {
            start(loglevel);
        }
        // The first stage refines too, a few passes: the energy equation
        // then starts from species profiles on a grid that resolves the
        // ramp, and not yet from a fine grid, where its time steps cost more.
        if (m_fixedTemperatureStage) {
            solveGrid(loglevel);
            refineAndSolve(loglevel, false);
            m_fixedTemperatureStage = false;
        }
        solveGrid(loglevel);
        refineAndSolve(loglevel, true);
        m_solved = true;
        if (loglevel > 0) {
            writelog_direct("\n");
        }
    } catch (...) {
        m_z = savedZ;
        *m_state = savedX;
        m_started = savedStarted;
        m_fixedTemperatureStage = savedStage;
        m_Tfix = savedTfix;
        m_width = savedWidth;
        m_mdot = savedMdot;
        m_fixedPoint = savedFixed;
        if (m_started) {
            // The work arrays are resized back to the restored grid.
            resizeProblem();
        }
        throw;
    }
}

// ---- solutions in and out ------------------------------------------------------------------

void LaminarFlame::setSolution(const std::vector<double>& z, const std::vector<double>& x)
{
    const char* procedure = "LaminarFlame::setSolution";
    const size_t n = z.size();
    if (n < 3 || x.size() != n * m_nv) {
        throw VelkoraError(procedure, "Need at least 3 points with {} values each; got {} points and {} values.",
                           m_nv, n, x.size());
    }
    for (size_t j = 0; j < n; j++) {
        if (!std::isfinite(z[j]) || (j > 0 && !(z[j] > z[j - 1]))) {
            throw VelkoraError(procedure, "The grid must increase and be finite; point {} is {}.", j, z[j]);
        }
        const double T = x[j * m_nv + cT], mdot = x[j * m_nv + cM];
        if (!(T >= 200.0 && T <= 6000.0)) {
            throw VelkoraError(procedure, "The temperature at point {} is {} K, outside 200 to 6000 K.", j, T);
        }
        if (!finitePositive(mdot)) {
            throw VelkoraError(procedure, "The mass flux at point {} is {}; it must be positive.", j, mdot);
        }
        for (size_t k = 0; k < m_K; k++) {
            if (!std::isfinite(x[j * m_nv + cY + k])) {
                throw VelkoraError(procedure, "The mass fraction of {} at point {} is not finite.",
                                   m_mechanism->species(k).name, j);
            }
        }
    }
    size_t fixed = 0;
    if (m_kind == Kind::Free) {
        double Tfix = m_Tfix;
        double top = 0.0;
        for (size_t j = 0; j < n; j++) {
            top = std::max(top, x[j * m_nv + cT]);
        }
        if (!(Tfix > x[cT] && Tfix < top)) {
            Tfix = x[cT] + 0.25 * (top - x[cT]);
        }
        fixed = 1;
        while (fixed < n && x[fixed * m_nv + cT] < Tfix) {
            fixed++;
        }
        if (fixed == n) {
            throw VelkoraError(procedure, "The temperature profile does not rise above its inlet value.");
        }
        // The fixed point is a point of the solution: its own temperature.
        m_Tfix = x[fixed * m_nv + cT];
    }
    m_z = z;
    *m_state = x;
    m_fixedPoint = fixed;
    m_width = z.back() - z.front();
    m_started = true;
    // A given solution starts directly with the full problem, without the held stage.
    m_fixedTemperatureStage = false;
    m_solved = false;
    resizeProblem();
}

// Writes a header line, key and value lines for the settings, the species names, the inlet mass
// fractions, then one line per point with z followed by its nv values. 17 significant digits let
// each double be read back exactly.
void LaminarFlame::save(const std::string& path) const
{
    if (!m_started) {
        throw VelkoraError("LaminarFlame::save", "The flame has no solution to save yet.");
    }
    std::ofstream out(path);
    if (!out) {
        throw VelkoraError("LaminarFlame::save", "Cannot open '{}' for writing.", path);
    }
    out << "velkora flame 1\n";
    out << "kind " << (m_kind == Kind::Free ? "free" : "burner") << "\n";
    out << fmt::format("pressure {:.17g}\ninlet_temperature {:.17g}\nmass_flux {:.17g}\nfixed_temperature {:.17g}\n",
                       m_P, m_Tin, m_mdot, m_Tfix);
    out << fmt::format("refine {:.17g} {:.17g} {:.17g} {:.17g}\nmax_points {}\n", m_criteria.ratio, m_criteria.slope,
                       m_criteria.curve, m_criteria.prune, m_maxPoints);
    out << fmt::format("options {} {} {} {}\ntolerances {:.17g} {:.17g}\n", m_upwind ? 1 : 0,
                       m_thermalDiffusion ? 1 : 0, m_multicomponent ? 1 : 0, m_energy ? 1 : 0, m_rtol, m_atol);
    out << "species " << m_K;
    for (size_t k = 0; k < m_K; k++) {
        out << " " << m_mechanism->species(k).name;
    }
    out << "\ninlet";
    for (double y : m_Yin) {
        out << fmt::format(" {:.17g}", y);
    }
    out << "\npoints " << nPoints() << "\n";
    const std::vector<double>& x = *m_state;
    for (size_t j = 0; j < nPoints(); j++) {
        out << fmt::format("{:.17g}", m_z[j]);
        for (size_t c = 0; c < m_nv; c++) {
            out << fmt::format(" {:.17g}", x[j * m_nv + c]);
        }
        out << "\n";
    }
    if (!out) {
        throw VelkoraError("LaminarFlame::save", "Writing '{}' failed.", path);
    }
}

// Reads the fields in the order save writes them, into locals. After checking them, it hands the
// grid to setSolution and only then commits the settings, so a failure leaves the flame unchanged.
void LaminarFlame::restore(const std::string& path)
{
    const char* procedure = "LaminarFlame::restore";
    std::ifstream in(path);
    if (!in) {
        throw VelkoraError(procedure, "Cannot open '{}'.", path);
    }
    auto fail = [&](const std::string& what) {
        return VelkoraError(procedure, "{}: {}", path, what);
    };
    std::string line;
    if (!std::getline(in, line) || line != "velkora flame 1") {
        throw fail("not a saved flame (its first line is not 'velkora flame 1').");
    }
    auto expect = [&](const std::string& key) {
        std::string word;
        if (!(in >> word) || word != key) {
            throw fail(fmt::format("expected '{}', found '{}'.", key, word));
        }
    };
    auto number = [&](const std::string& what) {
        double v;
        if (!(in >> v)) {
            throw fail(fmt::format("malformed {}.", what));
        }
        return v;
    };
    expect("kind");
    std::string kind;
    in >> kind;
    const std::string mine = m_kind == Kind::Free ? "free" : "burner";
    if (kind != mine) {
        throw fail(fmt::format("it holds a {} flame; this flame is {}.", kind, mine));
    }
    expect("pressure");
    double P = number("pressure");
    expect("inlet_temperature");
    double Tin = number("inlet temperature");
    expect("mass_flux");
    double mdot = number("mass flux");
    expect("fixed_temperature");
    double Tfix = number("fixed temperature");
    expect("refine");
    double ratio = number("ratio"), slope = number("slope"), curve = number("curve"), prune = number("prune");
    expect("max_points");
    double maxPoints = number("point limit");
    expect("options");
    double upwind = number("option"), thermal = number("option"), multi = number("option"), energy = number("option");
    expect("tolerances");
    double rtol = number("tolerance"), atol = number("tolerance");
    expect("species");
    double count = number("species count");
    if (count != static_cast<double>(m_K)) {
        throw fail(fmt::format("it has {} species; the mechanism has {}.", count, m_K));
    }
    for (size_t k = 0; k < m_K; k++) {
        std::string name;
        in >> name;
        if (name != m_mechanism->species(k).name) {
            throw fail(fmt::format("species {} is {} there and {} in the mechanism.", k, name,
                                   m_mechanism->species(k).name));
        }
    }
    expect("inlet");
    std::vector<double> Yin(m_K);
    for (double& y : Yin) {
        y = number("inlet mass fraction");
    }
    expect("points");
    double np = number("point count");
    // The count is bounded before anything is allocated from it.
    if (!(np >= 3 && np <= 1e6)) {
        throw fail(fmt::format("it has {} points.", np));
    }
    const size_t n = static_cast<size_t>(np);
    std::vector<double> z(n), x(n * m_nv);
    for (size_t j = 0; j < n; j++) {
        z[j] = number("grid point");
        for (size_t c = 0; c < m_nv; c++) {
            x[j * m_nv + c] = number("solution value");
        }
    }
    // Everything read: check and take it, the flame unchanged on failure.
    try {
        checkState(procedure, Tin, P, Yin, 1.0);
        if (!(ratio > 1.0 && slope > 0.0 && slope <= 1.0 && curve > 0.0 && curve <= 1.0 && prune >= 0.0 &&
              prune < 1.0 && maxPoints >= static_cast<double>(n) && rtol > 0.0 && rtol < 1.0 && atol > 0.0) ||
            (multi != 0.0 && m_transport->transportModel() != "multicomponent")) {
            throw VelkoraError(procedure, "its settings are out of range or need another transport model.");
        }
    } catch (const VelkoraError& e) {
        throw fail(e.errorDetail());
    }
    const double oldTfix = m_Tfix;
    // setSolution seeks the fixed point from m_Tfix, so the saved value is put in place first and
    // restored if setSolution fails.
    m_Tfix = Tfix; // the fixed point is sought where the saved profile reaches it
    try {
        setSolution(z, x);
    } catch (const VelkoraError& e) {
        m_Tfix = oldTfix;
        throw fail(e.errorDetail());
    }
    m_P = P;
    m_Tin = Tin;
    m_Yin = Yin;
    if (m_kind == Kind::Burner) {
        m_mdot = mdot;
    }
    m_criteria.ratio = ratio;
    m_criteria.slope = slope;
    m_criteria.curve = curve;
    m_criteria.prune = prune;
    m_maxPoints = static_cast<size_t>(maxPoints);
    m_upwind = upwind != 0.0;
    m_thermalDiffusion = thermal != 0.0;
    m_multicomponent = multi != 0.0;
    // The energy equation is forced on for a free flame, or when no temperature profile is given,
    // matching what setEnergyEnabled accepts.
    m_energy = energy != 0.0 || m_kind == Kind::Free || m_profileZ.empty();
    m_rtol = rtol;
    m_atol = atol;
    resizeProblem();
}

} // namespace Velkora
