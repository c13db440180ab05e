//! @file Gas.h
//! A gas of a loaded mechanism: its state, properties, rates and
//! equilibrium in one object.
#ifndef VELKORA_PLATFORM_GAS_GAS_H
#define VELKORA_PLATFORM_GAS_GAS_H

#include <memory>
#include <string>

#include "velkora/platform/equilibrium/EquilibriumSolver.h"
#include "velkora/platform/kinetics/GasKinetics.h"
#include "velkora/platform/kinetics/Mechanism.h"
#include "velkora/platform/thermo/IdealGasMixture.h"

namespace Velkora
{

//! An ideal-gas mixture of a mechanism's species (IdealGasMixture), an
//! evaluator of its reactions (GasKinetics) and an EquilibriumSolver, on the
//! mechanism's shared data. Starts at 300 K, 1 atm, pure first species.
class Gas
{
public:
    //! Throws for a null mechanism.
    explicit Gas(std::shared_ptr<const Mechanism> mechanism);

    const Mechanism& mechanism() const { return *m_mechanism; }
    IdealGasMixture& mixture() { return m_mixture; }
    const IdealGasMixture& mixture() const { return m_mixture; }
    EquilibriumSolver& equilibriumSolver() { return m_equilibrium; }

    //! Keeps T and P and sets the mole fractions of fuel and oxidizer mixed at
    //! equivalence ratio `phi`: the ratio of fuel to oxidizer over that ratio
    //! for complete combustion to CO2, H2O and SO2, computed from the
    //! elements C, H, O and S of both (other elements, N and Ar say, are
    //! inert). `fuel` and `oxidizer` are compositions ("CH4:1", "O2:1,
    //! N2:3.76"), normalised each. Throws for a negative or non-finite phi, a
    //! faulty composition, a fuel that needs no oxygen and an oxidizer that
    //! gives none; the gas is then unchanged.
    void setEquivalenceRatio(double phi, const std::string& fuel, const std::string& oxidizer);

    //! Brings the gas to equilibrium at `pair` (EquilibriumSolver).
    void equilibrate(EquilibriumPair pair, int loglevel = 0);

    //! Chemical potentials, J/mol: mu_k = RT (g_k/RT + ln(x_k P / P_atm));
    //! minus infinity for a species that is absent.
    void getChemPotentials(double* mu) const;

    //! The rate evaluator at the gas's state (updated on each call).
    const GasKinetics& kinetics();
    //! Equilibrium constants in concentration units (mol/m^3)^(sum nu) at
    //! the gas's temperature, one per reaction.
    void getEquilibriumConstants(double* Kc);

private:
    std::shared_ptr<const Mechanism> m_mechanism;
    IdealGasMixture m_mixture;
    std::unique_ptr<GasKinetics> m_kinetics;
    EquilibriumSolver m_equilibrium;
    std::vector<double> m_C;
};

} // namespace Velkora

#endif
