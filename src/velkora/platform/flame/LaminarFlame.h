//! @file LaminarFlame.h
//! One-dimensional premixed laminar flames: freely propagating and
//! burner-stabilised, on the steady solver, with adaptive grids.
#ifndef VELKORA_PLATFORM_FLAME_LAMINARFLAME_H
#define VELKORA_PLATFORM_FLAME_LAMINARFLAME_H

#include <memory>
#include <string>
#include <vector>

#include "velkora/platform/flame/GridRefiner.h"
#include "velkora/platform/kinetics/GasKinetics.h"
#include "velkora/platform/kinetics/Mechanism.h"
#include "velkora/platform/thermo/SpeciesThermo.h"
#include "velkora/platform/transport/GasTransport.h"
#include "velkora/steady/PseudoTransientProblem.h"

namespace Velkora
{

class TimedBandJacobian;

//! A premixed flame at constant pressure: the isobaric, low-Mach-number
//! equations of R. J. Kee, J. F. Grcar, M. D. Smooke and J. A. Miller, "A
//! Fortran program for modeling steady laminar one-dimensional premixed
//! flames", SAND85-8240 (1985), on a grid z_0 < ... < z_{N-1}:
//!
//!   continuity   d mdot / dz = 0
//!   species      mdot dY_k/dz + d j_k/dz - omega_k W_k = 0
//!   energy       d/dz (mdot h + sum_k h_k j_k - lambda dT/dz) = 0
//!
//! The energy equation is written for the total enthalpy flux, so that the
//! discrete flame conserves enthalpy exactly, and both balances are taken
//! over control volumes [z_{j-1/2}, z_{j+1/2}], so that element and
//! enthalpy fluxes telescope from inlet to outlet. Convection is upwind by
//! default (the face takes the upstream point's value) or central.
//! Diffusive fluxes live at the interval midpoints, with the properties of
//! the midpoint's mean state:
//! - mixture-averaged (default): j_k = -rho (W_k / W) D_km dX_k/dz;
//! - multicomponent: j_k = (rho W_k / W^2) sum_l W_l D_kl dX_l/dz;
//! - with thermal diffusion (an option; the light species of GasTransport):
//!   j_k -= D_k^T (dT/dz) / T;
//! - then the correction velocity: j_k -= Y_k sum_l j_l, so that the fluxes
//!   sum to zero.
//!
//! Unknowns, interleaved per point (so the Jacobian is banded with half-
//! bandwidth 2 nv - 1, nv = K + 2): T, mdot, Y_1 ... Y_K. Boundaries: at the
//! inlet T = T_in and mdot Y_k,in = mdot Y_k + j_k (flux conditions); at
//! the outlet zero gradients. The mass flux is an unknown per point held
//! constant by mdot_j = mdot_{j-1}:
//! - burner-stabilised: mdot_0 is given;
//! - freely propagating: the eigenvalue mdot is fixed by one interior
//!   point of given temperature (the equation of its mdot is T_j = T_fix),
//!   and the burning velocity is S_L = mdot / rho_in.
//! A burner flame may also be solved with a given temperature profile in
//! place of the energy equation.
//!
//! Pseudo-time: the species rows of interior points are dY_k/dt = (their
//! balance) / rho, the energy rows dT/dt from rho c_p dT/dt = -(the enthalpy
//! flux's divergence) - sum_k h_k rho dY_k/dt, the physical transient; the
//! boundary rows and those of the mass flux are algebraic. The fixed point's
//! condition T_j = T_fix reaches mdot only through T's own time derivative,
//! so each time step is solved to convergence (newton().setTransientSteps(0)).
//!
//! @par Solving
//! solve() starts, the first time, from a ramp between the inlet state and
//! its adiabatic (HP) equilibrium over a tenth of the width (from 0.2 to 0.3
//! of it), and solves first with the temperature held at that ramp, refining
//! a few passes (setStartPasses()), then with the energy equation, as the
//! field's codes do; each later solve starts from the current solution
//! (continuation: change the inlet with setInlet() and solve again). After
//! each converged solve the grid is refined (RefineCriteria) until nothing is
//! marked, then widened where the solution is not flat at an end, and solved
//! again. The steady solver's Newton attempts and time stepping do the
//! solving: first step 1e-5 s, phases of 2, 5, 10 and then 20 steps, steps
//! of at most 1e-2 s, Jacobian ages 10 (steady) and 20 (time steps).
//!
//! @par Jacobian
//! Block-tridiagonal (BlockTridiagonalJacobian: block LU, the band LU where
//! a diagonal block has no pivot), evaluated with the transport properties
//! of the unperturbed state: the chemistry's columns of each point from the
//! rates' analytic d wdot / dC (setAnalyticChemistry(); the temperature's
//! column by a difference), convection and diffusion by difference columns
//! grouped every third point. See jacobianSeconds() and factorSeconds() for
//! its cost.
class LaminarFlame : public PseudoTransientProblem
{
public:
    enum class Kind { Free, Burner };

    //! A flame of `mechanism`'s species with the transport evaluator
    //! `transport` (copied; its species must be the mechanism's, in order),
    //! the inlet at T (K), P (Pa) and mass fractions Y (K values, normalised
    //! here), on a domain of `width` metres. A burner flame takes its mass
    //! flux (kg/m^2/s) from `massFlux`; a free flame ignores it. Throws for
    //! null pointers, species that do not match, a state that is not
    //! finite and positive, a width that is not, or a non-positive mass flux
    //! of a burner flame.
    LaminarFlame(Kind kind, std::shared_ptr<const Mechanism> mechanism, const GasTransport& transport, double T,
                 double P, const std::vector<double>& Y, double width, double massFlux = 0.0);

    Kind kind() const { return m_kind; }
    size_t nSpecies() const { return m_K; }
    //! Unknowns per grid point: K + 2.
    size_t nComponents() const { return m_nv; }
    const Mechanism& mechanism() const { return *m_mechanism; }

    //! Solves (see the class documentation). On failure the flame keeps the
    //! grid and solution it had before, and the error propagates.
    //! @param loglevel  0 silent; 1 a line per grid; 2 and more adds the
    //!                  steady solver's log at loglevel - 1
    void solveFlame(int loglevel);
    //! Whether the flame has a converged solution on its current grid.
    bool solved() const { return m_solved; }

    // ---- the inlet and the domain --------------------------------------------

    //! New inlet state for the next solve (continuation): the current
    //! profiles are its start, mapped onto the new inlet: each point keeps
    //! its progress (T - T_in) / (T_ad - T_in) between the unburned and the
    //! adiabatic burned state (HP equilibrium), and so does the fixed point
    //! of a free flame, whose temperature moves with it. Same checks as the
    //! constructor, and a mixture that does not burn is refused; the flame
    //! is then unchanged.
    void setInlet(double T, double P, const std::vector<double>& Y);
    double inletTemperature() const { return m_Tin; }
    double pressure() const { return m_P; }
    const std::vector<double>& inletMassFractions() const { return m_Yin; }
    //! Inlet density, kg/m^3.
    double inletDensity() const;
    //! Burner flames: the mass flux, kg/m^2/s, positive and finite.
    void setMassFlux(double mdot);
    //! The mass flux of the solution (the given one for a burner flame).
    double massFlux() const;
    //! S_L = mdot / rho_in, m/s.
    double burningVelocity() const { return massFlux() / inletDensity(); }

    //! Free flames: the temperature of the fixed point, strictly between
    //! the inlet temperature and the highest temperature of the current
    //! profile; the point is placed where the profile first reaches it.
    //! Throws otherwise, the flame unchanged. [chosen on the first
    //! solve: T_in + 0.25 (T_ad - T_in)]
    void setFixedTemperature(double T);
    double fixedTemperature() const { return m_Tfix; }
    //! Position of the fixed point, m (0 before the first solve).
    double fixedPosition() const;

    //! Burner flames: solve the energy equation (true, default) or hold T at
    //! the profile given by setTemperatureProfile() (false).
    void setEnergyEnabled(bool on);
    bool energyEnabled() const { return m_energy; }
    //! The temperature profile of a burner flame without energy equation:
    //! `z` increasing from 0 to at most the width, `T` positive; linear in
    //! between and constant beyond its ends. Throws for sizes that differ,
    //! fewer than two points, or values out of order.
    void setTemperatureProfile(const std::vector<double>& z, const std::vector<double>& T);

    // ---- options -------------------------------------------------------------

    //! Upwind (true, default) or central differences for convection.
    //! Central differences are second order but not dissipative: start them
    //! from a converged upwind solution (from the ramp they do not converge).
    void setUpwind(bool upwind) { m_upwind = upwind; }
    bool upwind() const { return m_upwind; }
    //! Thermal diffusion of the light species [false].
    void setThermalDiffusion(bool on) { m_thermalDiffusion = on; }
    bool thermalDiffusion() const { return m_thermalDiffusion; }
    //! Multicomponent diffusion; needs an evaluator of model
    //! "multicomponent" [false].
    void setMulticomponent(bool on);
    bool multicomponent() const { return m_multicomponent; }
    //! The chemistry's part of the Jacobian: analytic, from the rates'
    //! d wdot / dC (true, default: one rate evaluation and its Jacobian per
    //! point, the temperature column by a difference), or by differences of
    //! every column (false: a rate evaluation per unknown of each point).
    void setAnalyticChemistry(bool on) { m_analyticChemistry = on; }
    bool analyticChemistry() const { return m_analyticChemistry; }
    //! Tolerances of a converged steady Newton step, per component: |dx|
    //! <= rtol |x| + atol in the root mean square [1e-5 and 1e-9].
    void setFlameTolerances(double rtol, double atol);
    double relativeTolerance() const { return m_rtol; }
    double absoluteTolerance() const { return m_atol; }
    //! The same for the Newton solve of each pseudo-time step, which only
    //! needs to be on the way [1e-4 and 1e-9].
    void setTransientTolerances(double rtol, double atol);
    double transientRelativeTolerance() const { return m_transientRtol; }
    double transientAbsoluteTolerance() const { return m_transientAtol; }

    // ---- the grid --------------------------------------------------------------

    //! Refinement criteria: ratio > 1 [3], slope in (0, 1] [0.1], curve in
    //! (0, 1] [0.2], prune in [0, 1) [0: off].
    void setRefineCriteria(double ratio, double slope, double curve, double prune);
    const RefineCriteria& refineCriteria() const { return m_criteria; }
    //! Largest number of grid points; refinement that would exceed it stops
    //! with an error [1000]. At least the current number of points.
    void setMaxPoints(size_t n);
    size_t maxPoints() const { return m_maxPoints; }
    //! Largest number of points one pass inserts [100]; at least 1.
    void setMaxPointsPerPass(size_t n);
    size_t maxPointsPerPass() const { return m_maxPerPass; }
    //! Whether refinement is on (true) or the flame is solved on its grid [true].
    void setRefining(bool on) { m_refining = on; }
    bool refining() const { return m_refining; }
    //! The domain is widened, up to `factor` times the initial width, where
    //! the solution is not flat at an end [4]; 1 never widens.
    void setMaxWidthFactor(double factor);
    double maxWidthFactor() const { return m_maxWidthFactor; }
    //! Refinement passes of the first stage, at the starting temperature
    //! profile [4]; at least 0.
    void setStartPasses(int n);
    int startPasses() const { return m_startPasses; }
    //! Points of the first grid, uniform over the width [12]; at least 5.
    //! Only before the first solve.
    void setInitialPoints(size_t n);
    size_t initialPoints() const { return m_initialPoints; }

    // ---- the solution -------------------------------------------------------------

    size_t nPoints() const { return m_z.size(); }
    const std::vector<double>& grid() const { return m_z; }
    //! The solution, nComponents() values per point.
    const std::vector<double>& solution() const { return *m_state; }
    double temperatureAt(size_t j) const { return (*m_state)[j * m_nv]; }
    double massFractionAt(size_t j, size_t k) const { return (*m_state)[j * m_nv + 2 + k]; }
    //! Mole fractions at point j into `X` (K values).
    void moleFractionsAt(size_t j, double* X) const;
    //! Flow velocity at point j, m/s.
    double velocityAt(size_t j) const;
    //! Density at point j, kg/m^3.
    double densityAt(size_t j) const;
    //! Mass-specific enthalpy at point j, J/kg.
    double enthalpyAt(size_t j) const;

    //! Replaces grid and solution (save/restore, a start of one's own):
    //! `z` increasing, `x` nComponents() values per point, all finite, T
    //! within the species' data, the mass flux positive. The flame then
    //! counts as started (solve() continues from it). Throws otherwise,
    //! unchanged.
    void setSolution(const std::vector<double>& z, const std::vector<double>& x);
    //! Writes grid, settings, species names and solution to `path` as text.
    void save(const std::string& path) const;
    //! Reads what save() wrote; refuses (throws, unchanged) a file that is
    //! not one, another kind of flame, or other species.
    void restore(const std::string& path);

    // ---- statistics ---------------------------------------------------------------

    //! Seconds spent in Jacobian evaluations, factorizations and residuals
    //! since construction.
    double jacobianSeconds() const { return m_jacobianSeconds; }
    double factorSeconds() const;
    double residualSeconds() const { return m_residualSeconds; }
    //! Grids solved (one per refinement pass) since construction.
    long gridsSolved() const { return m_gridsSolved; }
    //! Newton iterations (steady and in time steps) since construction.
    long newtonIterations() const;

    // ---- the steady solver's interface -------------------------------------------

    void evalResidual(double* x, double* r, double rdt, int flag) override;
    void evalJacobian(double* x) override;
    double weightedNorm(const double* step) const override;
    double upperBound(size_t i) const override;
    double lowerBound(size_t i) const override;
    void initTimeInteg(double dt, double* x) override;
    void resetBadValues(double* x) override;
    std::string componentName(size_t i) const override;

private:
    // Per point: properties of the state and the chemistry.
    struct Points
    {
        std::vector<double> rho, Wbar, cp, h;   // per point
        std::vector<double> X, cpk, hk, src;    // per point and species: X, cp_k and h_k (J/kg/K, J/kg), omega_k W_k
        void resize(size_t n, size_t K);
        void copyPoint(const Points& from, size_t j, size_t K);
    };
    // Per interval: frozen transport coefficients and the fluxes.
    struct Faces
    {
        std::vector<double> dfac, thermal, multi, lambda; // coefficients
        std::vector<double> J, E;                          // species and enthalpy fluxes
    };

    void checkState(const char* procedure, double T, double P, const std::vector<double>& Y, double width) const;
    void resizeProblem();
    void start(int loglevel);
    void solveGrid(int loglevel);
    bool refine(int loglevel);
    //! Refines (and widens) and solves until the grid stays.
    void refineAndSolve(int loglevel, bool widening);
    bool widen(int loglevel);
    void placeFixedPoint(double Tfix);
    //! The HP equilibrium of an inlet state: its temperature and mass fractions.
    void adiabaticState(double T, double P, const std::vector<double>& Y, double& Tad, std::vector<double>& Yeq) const;
    double profileTemperature(double z) const;

    void pointProperties(const double* x, size_t j, Points& p, bool newT);
    void pointChemistry(const double* x, size_t j, Points& p);
    //! The perturbed sources of point j's composition columns from d wdot / dC.
    void analyticChemistryColumns(const double* x, size_t j);
    void updateTransport(const double* x);
    void faceFlux(const double* x, size_t i, const Points& p, Faces& f) const;
    //! Steady residual rows of point j (nv values at r).
    void pointResidual(const double* x, size_t j, const Points& p, const Faces& f, double* r) const;
    void steadyResidual(const double* x, double* r);
    bool algebraic(size_t j, size_t c) const;

    Kind m_kind;
    std::shared_ptr<const Mechanism> m_mechanism;
    std::shared_ptr<const SpeciesThermo> m_thermo;
    std::unique_ptr<GasKinetics> m_kinetics;
    std::shared_ptr<GasTransport> m_transport;
    size_t m_K, m_nv;
    std::vector<double> m_W; // molar masses

    double m_Tin, m_P;
    std::vector<double> m_Yin;
    double m_width, m_initialWidth;
    double m_mdot; // burner: given; free: the start's guess
    double m_Tfix = 0.0;
    bool m_relaxedFixedPoint = false; // the index-1 form of the fixed point, for a retry
    double m_fixedPointGain = 1.0;     // kg/m^2/s^2/K of that form
    double m_relaxationTime = 1e-5;    // s: mdot's response in that form
    size_t m_fixedPoint = 0;
    bool m_energy = true;
    bool m_fixedTemperatureStage = false; // T held at the profile while true
    std::vector<double> m_profileZ, m_profileT;

    bool m_upwind = true, m_thermalDiffusion = false, m_multicomponent = false;
    double m_rtol = 1e-5, m_atol = 1e-9;
    double m_transientRtol = 1e-4, m_transientAtol = 1e-9;
    RefineCriteria m_criteria;
    size_t m_maxPoints = 1000, m_maxPerPass = 100, m_initialPoints = 12;
    int m_startPasses = 4;
    bool m_refining = true;
    double m_maxWidthFactor = 4.0;

    bool m_started = false, m_solved = false;
    std::vector<double> m_z;
    std::vector<double> m_old;        // x_old of the current time step
    std::vector<double> m_heldT;      // the held temperatures of the fixed-temperature stage
    std::shared_ptr<TimedBandJacobian> m_band;
    double m_relativeStep = 1.4901161193847656e-08, m_absoluteStep = 1e-10; // difference steps of the Jacobian

    Points m_points, m_base;
    Faces m_faces, m_baseFaces;
    std::vector<double> m_chemPert;   // per point, component and species: perturbed omega W
    std::vector<double> m_steps;      // per point: the difference step of the current column
    std::vector<double> m_row;        // residual rows of one point
    std::vector<double> m_r0;
    SpeciesThermoState m_thermoState;
    std::vector<double> m_C, m_wdot, m_X, m_D;
    std::vector<double> m_kinJac, m_uniform, m_JC; // d wdot / dC of one point
    bool m_analyticChemistry = true;

    double m_jacobianSeconds = 0.0, m_residualSeconds = 0.0;
    long m_gridsSolved = 0;
};

} // namespace Velkora

#endif
