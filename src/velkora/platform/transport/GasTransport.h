//! @file GasTransport.h
//! Transport properties of dilute gas mixtures from kinetic theory with
//! Lennard-Jones (and, for polar species, Stockmayer) potentials.
#ifndef VELKORA_PLATFORM_TRANSPORT_GASTRANSPORT_H
#define VELKORA_PLATFORM_TRANSPORT_GASTRANSPORT_H

#include <memory>
#include <string>
#include <vector>

#include "velkora/platform/thermo/Species.h"

#include "velkora/platform/transport/SpeciesData.h"
#include "velkora/platform/transport/GasMixtureTransport.h"

namespace Velkora
{

//! Chapman-Enskog theory of a dilute gas mixture, first approximation, as
//! combustion codes use it (R. J. Kee, G. Dixon-Lewis, J. Warnatz, M. E.
//! Coltrin and J. A. Miller, SAND86-8246, 1986, whose formulas these are
//! unless another source is named).
//!
//! - Pure viscosity mu_k = (5/16) sqrt(pi m_k k T) / (pi s_k^2 Omega(2,2)*),
//!   the collision integrals of the Stockmayer potential for polar species
//!   (collisionIntegrals(): L. Monchick and E. A. Mason, J. Chem. Phys. 35,
//!   1676 (1961)); mixture: Wilke's rule (C. R. Wilke, J. Chem. Phys. 18,
//!   517 (1950)).
//! - Binary diffusion D_jk = (3/16) sqrt(2 pi (kT)^3 / m_jk) / (P pi s_jk^2
//!   Omega(1,1)*), with the combining rules of J. O. Hirschfelder, C. F.
//!   Curtiss and R. B. Bird, Molecular Theory of Gases and Liquids (1954):
//!   eps_jk = sqrt(eps_j eps_k), s_jk = (s_j + s_k)/2, and for a polar-
//!   nonpolar pair the induced-dipole factor xi = 1 + alpha_n* mu_p* sqrt(
//!   eps_p / eps_n) / 4, eps_jk xi^2, s_jk xi^(-1/6).
//! - Pure conductivity by J. Warnatz's method (in Numerical Methods in Laminar
//!   Flame Propagation, Vieweg, 1982): lambda_k = mu_k / M_k (f_trans
//!   cv_trans + f_rot cv_rot + f_vib cv_vib), the rotational part relaxing
//!   with the collision number Z_rot(T) = Z_rot(298) F(298)/F(T) of J. G.
//!   Parker, Phys. Fluids 2, 449 (1959); the internal heat capacity is the
//!   species' own, from its NASA polynomials where they are given (cv_vib =
//!   cp - 5/2 R - cv_rot), otherwise from harmonic vibrations. Mixture: the
//!   average of S. Mathur, P. K. Tondon and S. C. Saxena, Mol. Phys. 12, 569
//!   (1967), (sum X_k l_k + 1 / sum X_k / l_k) / 2.
//! - Mixture-averaged diffusion D_km = (1 - Y_k) / sum_{j != k} X_j / D_jk.
//!   The fluxes of getMassFluxes() are Fick's law with D_km plus a
//!   correction velocity that makes them sum to zero (massFluxes()).
//! - Multicomponent diffusion coefficients (model "multicomponent" only):
//!   those of the Stefan-Maxwell equations with D_kk = 0, so that the mass
//!   flux is j_k = (rho M_k / M^2) sum_j M_j D_kj grad X_j; for a binary
//!   mixture D_12 is the binary coefficient.
//! - Thermal diffusion of the light species (molar mass below 5 g/mol: H,
//!   H2, He), from the first-order thermal diffusion ratios: D_k^T = rho M_k
//!   / M D_km Theta_k, the mass flux -D_k^T grad T / T; zero for the others.
//!
//! Fits. An evaluator made with a temperature range fits ln mu_k and ln(D_jk
//! P) as polynomials of degree fitDegree in ln T over it once, as the
//! field's codes do, and the conductivity's two smooth factors (see
//! speciesTheory()), its heat capacity coming from the polynomials at each
//! state: the NASA polynomials' two ranges meet with a kink in cp, which no
//! polynomial in ln T follows to 0.1 %. Within the range it evaluates the
//! fits, outside it the theory; setFitted(false) evaluates the theory
//! everywhere, to check the fits (fitError()).
//!
//! Everything that depends on the state is computed once by setState(),
//! the binary and thermal-diffusion coefficients on their first request
//! after it;
//! property calls read it. Trace species (mole fraction below 1e-12) are
//! taken at that floor where a mole fraction divides.
class GasTransport : public GasMixtureTransport
{
public:
    //! The two models: the same coefficients, with or without the
    //! multicomponent diffusion matrix.
    static constexpr const char* mixtureAveraged = "mixture-averaged";
    static constexpr const char* multicomponent = "multicomponent";

    //! Throws for no species, a duplicate name, a parameter that is
    //! negative, not finite or (molar mass, well depth, diameter) zero, or an
    //! unknown model; nothing is built then. Starts at 300 K, 101325 Pa and
    //! equal mole fractions.
    GasTransport(std::vector<GasSpecies> species, const std::string& model);
    //! The same with fits over [fitLow, fitHigh] K (0 < fitLow < fitHigh).
    GasTransport(std::vector<GasSpecies> species, const std::string& model, double fitLow, double fitHigh);

    //! Degree of the fits in ln T.
    static constexpr int fitDegree = 6;
    //! Whether properties come from the fits within their range (true,
    //! the default, for an evaluator made with a range); the state is
    //! recomputed either way.
    void setFitted(bool fitted);
    bool fitted() const { return m_fitted; }
    //! The fits' range, K; both 0 for an evaluator without fits.
    double fitLow() const { return m_fitLow; }
    double fitHigh() const { return m_fitHigh; }
    //! The largest relative error of mu_k, lambda_k or D_jk from the fits
    //! against the theory, checked at 200 temperatures over the range at
    //! construction; 0 without fits.
    double fitError() const { return m_fitError; }

    size_t nSpecies() const override { return m_species.size(); }
    double molarMass(size_t k) const override { return m_species[k].molarMass; }
    std::string transportModel() const override { return m_model; }
    std::string speciesName(size_t k) const override;

    //! T from 10 to 1e5 K, P from 1e-3 to 1e10 Pa; X one mole fraction per
    //! species, finite, not negative, with a positive sum (they are
    //! normalised). A refused state leaves the evaluator as it was.
    void setState(double T, double P, const double* X) override;

    double viscosity() override { return m_state.viscosity; }
    void getSpeciesViscosities(double* visc) override;
    double thermalConductivity() override { return m_state.conductivity; }
    double electricalConductivity() override { return 0.0; }
    void getThermalDiffCoeffs(double* dt) override;
    void getBinaryDiffCoeffs(size_t ld, double* d) override;
    void getMultiDiffCoeffs(size_t ld, double* d) override;
    void getMixDiffCoeffs(double* d) override;

    double temperature() const { return m_state.T; }
    double pressure() const { return m_state.P; }

private:
    struct Pair
    {
        double wellDepth;   //!< K
        double diameter;    //!< m
        double delta;       //!< reduced dipole moment
        double reducedMass; //!< kg
    };
    //! Everything that depends on the state.
    struct State
    {
        double T = 0.0, P = 0.0, meanMass = 0.0;
        std::vector<double> X, Y;
        std::vector<double> mu, lambda, mix, thermal, multi;
        //! 1 / (D_jk P) for k >= j, row by row (the upper triangle packed)
        std::vector<double> inverseBinary;
        std::vector<double> binary; //!< D_jk, on request: from inverseBinary
        std::vector<double> work;
        double viscosity = 0.0, conductivity = 0.0;
        bool thermalDone = false, binaryDone = false;
    };
    //! Computes the state into `s` (X already normalised in s.X).
    void compute(State& s) const;
    //! The theory of the pure species at T, from the binary D_jk P: mu_k,
    //! and Warnatz's translational and rotational part of the conductivity
    //! e_k = f_trans cv_trans + f_rot cv_rot (J/mol/K) and f_vib = rho
    //! D_kk / mu_k, both smooth in T, so that lambda_k = mu_k / M_k (e_k +
    //! f_vib cv_vib(T)) follows the heat capacity where its polynomials meet.
    void speciesTheory(double T, double* mu, double* e, double* f, const double* binaryP) const;
    void conductivities(double T, const double* mu, const double* e, const double* f, double* lambda) const;
    void binaryTheory(double T, double* binaryP) const;
    void mixtureProperties(State& s) const;
    void binaryCoefficients(State& s) const;
    void thermalDiffusion(State& s) const;
    void multicomponentCoefficients(State& s) const;
    void makeFits();
    std::string className() const override { return "GasTransport"; }
    //! Fluxes at the evaluator's state, from the gradient of mole fractions
    //! between `X1` and `X2` a distance `delta` apart: mixture-averaged,
    //! Fick's law with D_km and a correction that makes the mass fluxes sum
    //! to 0; multicomponent, the formula above.
    void massFluxes(const std::string& procedure, const double* X1, const double* X2, double delta,
                    std::vector<double>& j) const override;

    std::vector<GasSpecies> m_species;
    std::string m_model;
    std::vector<Pair> m_pairs; //!< pair (j, k) at j * K + k
    //! Fit coefficients in x = (ln T - m_fitCentre) / m_fitScale, highest
    //! power first: ln mu_k, ln e_k, ln f_vib,k (K each), then ln D_jk P for
    //! j <= k, row by row.
    std::vector<double> m_fits;
    double m_fitLow = 0.0, m_fitHigh = 0.0, m_fitCentre = 0.0, m_fitScale = 1.0, m_fitError = 0.0;
    bool m_fitted = false;
    //! Wilke's factors that depend on the molar masses alone: (M_j/M_k)^(1/4)
    //! and 1/sqrt(8 (1 + M_k/M_j)) at k * K + j.
    std::vector<double> m_massRatio4, m_wilkeScale;
    State m_state, m_scratch;
};

//! A kinetic-theory evaluator of the species of `species` with their
//! transport `parameters` (one per species, in order), heat capacities from
//! their NASA polynomials, and fits over the temperatures where all of them
//! have data (the highest low limit to the lowest high limit). Throws for a
//! count that does not match and whatever GasTransport's constructor
//! refuses.
std::shared_ptr<GasTransport> newGasTransport(const SpeciesSet& species,
                                              const std::vector<TransportParameters>& parameters,
                                              const std::string& model);

} // namespace Velkora

#endif
