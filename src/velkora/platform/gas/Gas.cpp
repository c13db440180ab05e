/*
 * Gas bundles a mechanism with a mixture state and a kinetics evaluator and an equilibrium solver
 * built from that mechanism. The mixture and the equilibrium solver are built from the same shared
 * species and thermo data. The mixture holds temperature, pressure and composition. Composition
 * can be set from an equivalence ratio, equilibrated in place, or read back as chemical
 * potentials. kinetics() copies the mixture's concentrations and temperature into the evaluator on
 * every call, so the result always matches the current state. getEquilibriumConstants needs only
 * the temperature and skips that refresh.
 */
#include "velkora/platform/gas/Gas.h"

#include <cmath>

#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/thermo/Composition.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{

namespace
{
// The constructor runs this check while initializing m_mechanism; the initializers after it
// dereference m_mechanism.
const std::shared_ptr<const Mechanism>& checked(const std::shared_ptr<const Mechanism>& m)
{
    if (!m) {
        throw VelkoraError("Gas::Gas", "The mechanism is a null pointer.");
    }
    return m;
}
} // namespace

Gas::Gas(std::shared_ptr<const Mechanism> mechanism)
    : m_mechanism(checked(mechanism)),
      m_mixture(m_mechanism->sharedSpecies(), m_mechanism->compiled()->sharedThermo()),
      m_kinetics(m_mechanism->newKinetics()),
      m_equilibrium(m_mechanism->sharedSpecies(), m_mechanism->compiled()->sharedThermo()),
      m_C(m_mechanism->nSpecies())
{
}

void Gas::setEquivalenceRatio(double phi, const std::string& fuel, const std::string& oxidizer)
{
    const char* procedure = "Gas::setEquivalenceRatio";
    // isfinite also refuses NaN and infinities. Zero is allowed and gives the pure oxidizer.
    if (!std::isfinite(phi) || phi < 0.0) {
        throw VelkoraError(procedure, "The equivalence ratio must be finite and not negative, not {}.", phi);
    }
    const SpeciesSet& set = m_mixture.speciesSet();
    std::vector<double> xf = parseComposition(procedure, fuel, set);
    std::vector<double> xo = parseComposition(procedure, oxidizer, set);
    // Oxygen atoms each mixture needs for complete combustion, per mole:
    // 2 per C, 1/2 per H, 2 per S, less the O it holds.
    const double need[] = {2.0, 0.5, -1.0, 2.0};
    const char* symbols[] = {"C", "H", "O", "S"};
    // Normalises x in place, so xf and xo sum to 1 after the calls, then sums oxygen demand over
    // C, H, O and S.
    auto demand = [&](std::vector<double>& x) {
        double sum = 0.0, d = 0.0;
        for (double v : x) {
            sum += v;
        }
        for (double& v : x) {
            v /= sum;
        }
        for (int e = 0; e < 4; e++) {
            const size_t m = set.elementIndex(symbols[e]);
            // Elements the mechanism lacks contribute nothing instead of failing.
            if (m == SpeciesSet::npos) {
                continue;
            }
            for (size_t k = 0; k < x.size(); k++) {
                d += need[e] * set.atoms(k, m) * x[k];
            }
        }
        return d;
    };
    const double df = demand(xf), dox = demand(xo);
    if (!(df > 0.0)) {
        throw VelkoraError(procedure, "The fuel '{}' needs no oxygen to burn (its oxygen demand is {}).", fuel, df);
    }
    if (!(dox < 0.0)) {
        throw VelkoraError(procedure, "The oxidizer '{}' gives no oxygen (its oxygen demand is {}).", oxidizer, dox);
    }
    // Stoichiometric: a df + b dox = 0; phi scales the fuel.
    const double a = phi * -dox, b = df;
    std::vector<double> X(set.nSpecies());
    for (size_t k = 0; k < X.size(); k++) {
        X[k] = a * xf[k] + b * xo[k];
    }
    // Temperature and pressure are kept; only the composition changes.
    m_mixture.setState_TPX(m_mixture.temperature(), m_mixture.pressure(), X.data());
}

void Gas::equilibrate(EquilibriumPair pair, int loglevel)
{
    m_equilibrium.equilibrate(m_mixture, pair, loglevel);
}

void Gas::getChemPotentials(double* mu) const
{
    const size_t K = m_mixture.nSpecies();
    m_mixture.getGibbs_RT(mu);
    const double RT = GasConstant * m_mixture.temperature();
    const double lnP = std::log(m_mixture.pressure() / OneAtm);
    const std::vector<double>& X = m_mixture.moleFractions();
    for (size_t k = 0; k < K; k++) {
        // This is mu = RT (g/RT + ln X + ln(P/1 atm)). A species with no mole fraction gets
        // -HUGE_VAL instead of a log of zero.
        mu[k] = X[k] > 0.0 ? RT * (mu[k] + std::log(X[k]) + lnP) : -HUGE_VAL;
    }
}

const GasKinetics& Gas::kinetics()
{
    // Concentrations are recomputed from the mixture on each call, so any state change made since
    // the last call is seen.
    m_mixture.getConcentrations(m_C.data());
    m_kinetics->update(m_mixture.temperature(), m_C.data());
    return *m_kinetics;
}

void Gas::getEquilibriumConstants(double* Kc)
{
    // Only the mixture temperature is needed, so no concentration update is made.
    m_kinetics->getEquilibriumConstants(m_mixture.temperature(), Kc);
}

} // namespace Velkora
