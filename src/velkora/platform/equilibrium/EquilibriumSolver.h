//! @file EquilibriumSolver.h
//! Chemical equilibrium of an ideal-gas mixture at two fixed properties.
#ifndef VELKORA_PLATFORM_EQUILIBRIUM_EQUILIBRIUMSOLVER_H
#define VELKORA_PLATFORM_EQUILIBRIUM_EQUILIBRIUMSOLVER_H

#include <memory>
#include <string>
#include <vector>

#include "velkora/platform/thermo/IdealGasMixture.h"
#include "velkora/platform/thermo/Species.h"
#include "velkora/platform/thermo/SpeciesThermo.h"

namespace Velkora
{

//! The two properties an equilibrium holds fixed.
enum class EquilibriumPair { TP, HP, SP, TV, UV, SV };

//! "TP", "HP", "SP", "TV", "UV" or "SV" (upper case) as a pair; throws
//! VelkoraError naming `procedure` for any other text.
EquilibriumPair equilibriumPairFromName(const char* procedure, const std::string& name);
const char* equilibriumPairName(EquilibriumPair pair);

//! What the last solve did.
struct EquilibriumStatistics
{
    int iterations = 0;            //!< Newton iterations on the composition, all temperatures together
    int temperatureIterations = 0; //!< temperatures tried (1 for TP and TV)
    int coldStarts = 0;            //!< solves started from the uniform estimate
    //! The largest |sum_j a_ij n_j - b_i| / b_i over the elements present,
    //! at the final state.
    double elementResidual = 0.0;
};

//! Minimises the Gibbs function of an ideal-gas mixture of one phase at fixed
//! temperature and pressure (or the Helmholtz function at fixed temperature
//! and volume) under conservation of the elements, and finds the temperature
//! at which the equilibrium has a given enthalpy, entropy or internal
//! energy.
//!
//! Method. The composition follows from the element potentials pi_i: at
//! equilibrium ln x_j = -g_j/RT - ln(P/P_atm) + sum_i a_ij pi_i for every
//! species j, so every reaction that conserves the elements satisfies
//! Q = K exactly, and trace species are represented in logarithms down to the
//! smallest double. A solve from no estimate first runs the iteration of S.
//! Gordon and B. J. McBride, NASA RP-1311 (1994), sections 2.5 and 2.6
//! (equations 2.24 to 2.28) with the control factors of section 3.3
//! (equations 3.1 and 3.2), on the logarithms of the amounts from the
//! uniform estimate 0.1/m mol of each of m species, at fixed enthalpy or
//! entropy with the temperature among the unknowns (from RP-1311's 3800
//! K); it stops at RP-1311's test, once no species above 1e-22 still rises
//! by more than a factor e. Then Newton's method on the element potentials
//! and the total amount (W. C. Reynolds, The element potential method for
//! chemical equilibrium analysis: implementation in the interactive program
//! STANJAN, Stanford University, 1986) conserves the elements to
//! `tolerance()`. At fixed volume the amounts are n_j = (V P_atm / RT)
//! exp(-g_j/RT + a_j.pi), a strictly concave dual whose Newton iteration
//! with a backtracking line search converges from any start. The
//! temperatures of HP, SP, UV and SV are then refined by monotoneRoot() on
//! the equilibrium's property, with its exact derivative (the equilibrium
//! heat capacity) from the same Jacobian, each temperature from the last
//! one's potentials (from the uniform estimate again where that fails).
//!
//! Species with an element the mixture lacks are held at zero. Elements
//! whose conservation follows from the others' (rows of the element matrix
//! that are combinations of others) are dropped. Polynomials are evaluated
//! outside their ranges as they stand; the temperatures for HP, SP, UV and
//! SV are sought from the lowest to the highest data temperature of the
//! species that take part.
//!
//! The solver holds no state but its settings and last statistics; one
//! solver per thread.
class EquilibriumSolver
{
public:
    EquilibriumSolver(std::shared_ptr<const SpeciesSet> species, std::shared_ptr<const SpeciesThermo> thermo);

    //! Brings `mixture` (of this solver's species) to equilibrium at `pair`,
    //! its current values of the two properties held. On failure throws
    //! VelkoraError and leaves `mixture` as it was. `loglevel` 1 writes a
    //! summary and the composition (species split into "Major Species",
    //! mole fraction of 1e-8 and above, and "Minor Species"); 2 and more a
    //! line per iteration.
    void equilibrate(IdealGasMixture& mixture, EquilibriumPair pair, int loglevel = 0);

    //! Newton iterations allowed per composition solve; default 200,
    //! at least 1.
    void setMaxIterations(int n);
    int maxIterations() const { return m_maxIterations; }
    //! Relative element residual at which a composition is converged;
    //! default 1e-13, from 1e-15 to 1e-3.
    void setTolerance(double tol);
    double tolerance() const { return m_tolerance; }

    const EquilibriumStatistics& statistics() const { return m_stats; }

private:
    struct Problem;
    bool solveFixedP(Problem& p, double T, double lnP, int loglevel);
    bool solveFixedV(Problem& p, double T, double V, int loglevel);
    //! RP-1311's iteration at T and ln(P/P_atm) from the uniform estimate;
    //! false where it does not converge.
    bool estimate(Problem& p, double T, double lnP, int loglevel);
    //! The same with the temperature unknown too, at fixed enthalpy or
    //! entropy `target` (h/R or s/R of the basis, K mol or mol), from T.
    bool estimateWithTemperature(Problem& p, double& T, double lnP, bool entropy, double target, int loglevel);
    bool polishFixedP(Problem& p, double lnP, int limit, int loglevel);
    bool polishFixedV(Problem& p, double lnC, int limit, int loglevel);

    std::shared_ptr<const SpeciesSet> m_species;
    std::shared_ptr<const SpeciesThermo> m_thermo;
    int m_maxIterations = 200;
    double m_tolerance = 1e-13;
    EquilibriumStatistics m_stats;
};

} // namespace Velkora

#endif
