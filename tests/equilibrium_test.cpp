// Chemical equilibrium of gas mixtures: flame temperatures against published
// values, the kinetics' equilibrium constants, conservation, the minimum of
// G, the fixed properties, the end of an ignition, and refused input.
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChemistryData.h"
#include "support/ErrorStack.h"
#include "support/LogCapture.h"
#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/gas/Gas.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/reactors/IdealGasReactor.h"
#include "velkora/platform/reactors/ReactorNet.h"
#include "velkora/platform/thermo/Composition.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{
namespace
{

using testing::chemkinCase;

std::shared_ptr<Mechanism> load(const std::string& name)
{
    static std::shared_ptr<Mechanism> gri, h2; // read once per process: gri takes a while
    auto& m = name == "gri" ? gri : h2;
    if (!m) {
        m = readChemkin(chemkinCase(name) + "chem.inp", chemkinCase(name) + "therm.dat");
    }
    return m;
}

//! Element moles per kg of the mixture.
std::vector<double> elementsPerMass(const IdealGasMixture& g)
{
    const SpeciesSet& set = g.speciesSet();
    std::vector<double> e(set.nElements(), 0.0);
    for (size_t k = 0; k < set.nSpecies(); k++) {
        for (size_t m = 0; m < set.nElements(); m++) {
            e[m] += g.massFractions()[k] / set.molarMasses()[k] * set.atoms(k, m);
        }
    }
    return e;
}

//! What every equilibrium must satisfy, checked against the state before
//! (`elements0`): every reversible reaction at Q = K_c by the kinetics' own
//! constants, the elements conserved, and G larger after a small step along
//! any reaction (at the equilibrium's T and P).
void expectEquilibrium(Gas& gas, const std::vector<double>& elements0)
{
    const IdealGasMixture& mix = gas.mixture();
    const SpeciesSet& set = mix.speciesSet();
    const size_t K = set.nSpecies();
    std::vector<double> e = elementsPerMass(mix);
    for (size_t m = 0; m < e.size(); m++) {
        EXPECT_NEAR(e[m], elements0[m], 1e-12 * elements0[m]) << set.element(m).symbol;
    }
    const GasKinetics& kin = gas.kinetics();
    std::vector<double> Kc(kin.nReactions()), C(K), mu(K);
    gas.getEquilibriumConstants(Kc.data());
    mix.getConcentrations(C.data());
    mix.getGibbs_RT(mu.data());
    const double lnP = std::log(mix.pressure() / OneAtm);
    const std::vector<double>& X = mix.moleFractions();
    double N = 1.0; // moles in the basis; the step is relative to the species' amounts
    int checked = 0;
    for (size_t i = 0; i < kin.nReactions(); i++) {
        if (!kin.model().info[i].reversible) {
            continue;
        }
        double lnQ = 0.0, dN = 0.0, smallest = HUGE_VAL, firstOrder = 0.0;
        bool present = true;
        for (uint32_t p = kin.stoichOffsets()[i]; p < kin.stoichOffsets()[i + 1]; p++) {
            const size_t k = kin.stoichSpecies()[p];
            const double nu = kin.stoichCoefficients()[p];
            present = present && C[k] > 1e-280;
            if (!present) {
                break;
            }
            lnQ += nu * std::log(C[k]);
            dN += nu;
            smallest = std::min(smallest, X[k]);
            firstOrder += nu * (mu[k] + std::log(X[k]) + lnP);
        }
        if (!present) {
            continue;
        }
        checked++;
        EXPECT_LE(std::fabs(lnQ - std::log(Kc[i])), 1e-6) << "reaction " << i;
        // G/RT after moving eps along the reaction, less G/RT, without the
        // cancellation of differencing two totals: eps sum nu mu +
        // sum n' ln(n'/n) - N' ln(N'/N).
        for (double sign : {1.0, -1.0}) {
            const double eps = sign * 1e-3 * smallest;
            double change = eps * firstOrder;
            for (uint32_t p = kin.stoichOffsets()[i]; p < kin.stoichOffsets()[i + 1]; p++) {
                const size_t k = kin.stoichSpecies()[p];
                const double step = eps * kin.stoichCoefficients()[p];
                change += (X[k] + step) * std::log1p(step / X[k]);
            }
            change -= (N + eps * dN) * std::log1p(eps * dN / N);
            EXPECT_GT(change, 0.0) << "reaction " << i << ", step " << eps;
        }
    }
    EXPECT_GT(checked, 0);
}

// Stoichiometric fuel-air at 298.15 K and 1 atm: the adiabatic flame
// temperatures that NASA's equilibrium program of S. Gordon and B. J.
// McBride (NASA RP-1311, 1994), on its own thermodynamic data of the same
// NASA polynomial family, gives and combustion texts cite: 2226 K for
// methane, 2390 K for hydrogen.
TEST(Equilibrium, AdiabaticFlameTemperaturesMatchThePublishedValues)
{
    struct
    {
        const char* mechanism;
        const char* fuel;
        double published;
    } cases[] = {{"gri", "CH4:1", 2226.0}, {"h2", "H2:1", 2390.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mechanism);
        VELKORA_REQUIRE_CASE(c.mechanism);
        Gas gas(load(c.mechanism));
        gas.mixture().setState_TPX(298.15, OneAtm, gas.mixture().moleFractions().data());
        gas.setEquivalenceRatio(1.0, c.fuel, "O2:1, N2:3.76");
        const double h0 = gas.mixture().enthalpyMass();
        const std::vector<double> e0 = elementsPerMass(gas.mixture());
        gas.equilibrate(EquilibriumPair::HP);
        EXPECT_NEAR(gas.mixture().temperature(), c.published, 2.0);
        // h to 1e-10 of its change over the temperature range (cp T).
        EXPECT_NEAR(gas.mixture().enthalpyMass(), h0, 1e-10 * (std::fabs(h0) + gas.mixture().cpMass() * 2000.0));
        EXPECT_DOUBLE_EQ(gas.mixture().pressure(), OneAtm);
        expectEquilibrium(gas, e0);
        const EquilibriumStatistics& s = gas.equilibriumSolver().statistics();
        EXPECT_LE(s.elementResidual, 1e-12);
        EXPECT_GT(s.iterations, 0);
    }
}

// Each pair from states that stress the solver: pure fuel, a rich mixture at
// low temperature (trace species far below 1e-100), dissociation at 4000 K,
// fixed volumes. After the solve the two fixed properties are what they were.
TEST(Equilibrium, EveryPairHoldsItsPropertiesAndReachesTheMinimum)
{
    VELKORA_REQUIRE_CASE("gri");
    struct
    {
        const char* pair;
        double T, P;
        const char* composition;
    } cases[] = {
        {"TP", 1000.0, OneAtm, "CH4:1"},
        {"TP", 300.0, OneAtm, "CH4:1, O2:1, N2:3.76"},
        {"TP", 4000.0, 0.01 * OneAtm, "H2O:1, CO2:1, N2:2"},
        {"HP", 300.0, 20 * OneAtm, "CH4:1, O2:1, N2:3.76"},
        {"SP", 2500.0, OneAtm, "CO2:1, H2O:2, N2:7.52"},
        {"TV", 1800.0, 5 * OneAtm, "H2:2, O2:1, AR:3"},
        {"UV", 1000.0, 13.5 * OneAtm, "CH4:0.5, O2:1, N2:3.76"},
        {"SV", 3000.0, OneAtm, "CO:1, O2:0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pair) + " from " + c.composition + " at " + std::to_string(c.T) + " K");
        Gas gas(load("gri"));
        std::vector<double> X = parseComposition("test", c.composition, gas.mixture().speciesSet());
        gas.mixture().setState_TPX(c.T, c.P, X.data());
        const IdealGasMixture& m = gas.mixture();
        const double before[] = {m.temperature(), m.pressure(), m.enthalpyMass(), m.entropyMass(),
                                 1.0 / m.density(), m.intEnergyMass()};
        const std::vector<double> e0 = elementsPerMass(m);
        const EquilibriumPair pair = equilibriumPairFromName("test", c.pair);
        gas.equilibrate(pair);
        const double after[] = {m.temperature(), m.pressure(), m.enthalpyMass(), m.entropyMass(),
                                1.0 / m.density(), m.intEnergyMass()};
        // Which of T, P, h, s, v, u the pair holds.
        const std::string held = std::string(c.pair) == "TP"   ? "TP"
                                 : std::string(c.pair) == "HP" ? "HP"
                                 : std::string(c.pair) == "SP" ? "SP"
                                 : std::string(c.pair) == "TV" ? "TV"
                                 : std::string(c.pair) == "UV" ? "UV"
                                                               : "SV";
        // Each to 1e-10 of its magnitude, h and u besides of cp T, s of cp.
        const char* names = "TPHSVU";
        const double cpT = m.cpMass() * m.temperature();
        const double scale[] = {0.0, 0.0, cpT, m.cpMass(), 0.0, cpT};
        for (int q = 0; q < 6; q++) {
            if (held.find(names[q]) != std::string::npos) {
                EXPECT_NEAR(after[q], before[q], 1e-10 * (std::fabs(before[q]) + scale[q])) << names[q];
            }
        }
        expectEquilibrium(gas, e0);
        EXPECT_LE(gas.equilibriumSolver().statistics().iterations, 100);
    }
}

// A TP equilibrium from random compositions of gri's elements: every one
// converges and is a minimum.
TEST(Equilibrium, ConvergesFromRandomStates)
{
    VELKORA_REQUIRE_CASE("gri");
    Gas gas(load("gri"));
    const size_t K = gas.mixture().nSpecies();
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 40; trial++) {
        std::vector<double> X(K, 0.0);
        for (int pick = 0; pick < 4; pick++) {
            X[rng() % K] = std::pow(10.0, -6.0 * unit(rng));
        }
        const double T = 300.0 + 3700.0 * unit(rng), P = OneAtm * std::pow(10.0, -2.0 + 4.0 * unit(rng));
        SCOPED_TRACE("trial " + std::to_string(trial) + ", T " + std::to_string(T));
        gas.mixture().setState_TPX(T, P, X.data());
        const std::vector<double> e0 = elementsPerMass(gas.mixture());
        gas.equilibrate(trial % 2 ? EquilibriumPair::HP : EquilibriumPair::TP);
        expectEquilibrium(gas, e0);
    }
}

// The constant-pressure ignitions of the reference cases end at the HP
// equilibrium of their initial states. The hydrogen case still recombines at
// its reference end time, 1 ms (SENKIN prints 2220.5 K there, 2.8 K short of
// the equilibrium), so it runs to 10 ms; methane's SENKIN end state at 70 ms,
// 2660.0 K, is its equilibrium.
TEST(Equilibrium, IgnitionsEndAtTheEquilibriumOfTheirInitialState)
{
    struct
    {
        const char* name;
        double P_atm, end, senkin; // senkin: 0 where its end state is not the equilibrium
        const char* composition;
    } cases[] = {{"h2", 2.0, 1e-2, 0.0, "H2:1, O2:1, N2:3.76"},
                 {"gri", 13.5, 0.07, 2660.0, "CH4:0.5, O2:1, N2:3.76"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VELKORA_REQUIRE_CASE(c.name);
        auto m = load(c.name);
        std::vector<double> X = parseComposition("test", c.composition, m->speciesSet());
        auto reactor =
            std::make_shared<IdealGasReactor>(m, IdealGasReactor::ConstantPressure, 1000.0, c.P_atm * OneAtm, X.data());
        std::vector<std::shared_ptr<ReactorBase>> list = {reactor};
        ReactorNet net(list);
        net.setTolerances(1e-9, 1e-15);
        net.advance(c.end);
        Gas gas(m);
        gas.mixture().setState_TPX(1000.0, c.P_atm * OneAtm, X.data());
        gas.equilibrate(EquilibriumPair::HP);
        EXPECT_NEAR(reactor->temperature(), gas.mixture().temperature(), 0.5);
        if (c.senkin > 0.0) {
            EXPECT_NEAR(gas.mixture().temperature(), c.senkin, 1.0);
        }
    }
}

// The frozen-composition pairs give back the temperature they were read at,
// and cp is the derivative of h.
TEST(GasMixture, PropertyPairsGiveBackTheTemperatureAndCpIsTheSlopeOfH)
{
    VELKORA_REQUIRE_CASE("gri");
    Gas gas(load("gri"));
    IdealGasMixture& m = gas.mixture();
    std::vector<double> X = parseComposition("test", "CH4:1, O2:2, N2:7.52, H2O:0.1", m.speciesSet());
    for (double T : {300.0, 1234.5, 2800.0}) {
        SCOPED_TRACE(T);
        m.setState_TPX(T, 3e5, X.data());
        const double P = m.pressure(), h = m.enthalpyMass(), s = m.entropyMass(), u = m.intEnergyMass();
        const double v = 1.0 / m.density();
        const std::vector<std::pair<const char*, std::function<void()>>> setters = {
            {"HP", [&] { m.setState_HP(h, P); }}, {"SP", [&] { m.setState_SP(s, P); }},
            {"UV", [&] { m.setState_UV(u, v); }}, {"SV", [&] { m.setState_SV(s, v); }},
            {"TV", [&] { m.setState_TV(T, v); }}};
        for (const auto& [name, set] : setters) {
            m.setState_TPX(T < 1000.0 ? 2000.0 : 600.0, 1e5, X.data());
            set();
            EXPECT_NEAR(m.temperature(), T, 1e-9 * T) << name;
            EXPECT_NEAR(m.pressure(), P, 1e-9 * P) << name;
        }
        const double dT = 1e-3 * T;
        m.setState_TPX(T + dT, P, X.data());
        const double hp = m.enthalpyMass();
        m.setState_TPX(T - dT, P, X.data());
        const double hm = m.enthalpyMass();
        m.setState_TPX(T, P, X.data());
        EXPECT_NEAR(m.cpMass(), (hp - hm) / (2.0 * dT), 1e-6 * m.cpMass());
    }
}

TEST(GasMixture, EquivalenceRatioFollowsTheOxygenDemand)
{
    VELKORA_REQUIRE_CASE("gri");
    Gas gas(load("gri"));
    struct
    {
        double phi;
        const char* fuel;
        const char* oxidizer;
        const char* species;
        double expected; // mole fraction of `species`
    } cases[] = {
        {1.0, "CH4:1", "O2:1, N2:3.76", "CH4", 1.0 / (1.0 + 2.0 * 4.76)},
        {0.5, "CH4:1", "O2:1, N2:3.76", "CH4", 0.5 / (0.5 + 2.0 * 4.76)},
        {2.0, "H2:1", "O2:1, N2:3.76", "H2", 2.0 * 2.0 / (2.0 * 2.0 + 4.76)},
        // Methanol brings an O of its own: CH3OH + 1.5 O2.
        {1.0, "CH3OH:1", "O2:1", "CH3OH", 1.0 / 2.5},
        // A fuel blend with an inert, and CO's oxygen: 2 CO + O2 at phi 1.
        {1.0, "CO:1, N2:1", "O2:1", "O2", 0.25 / (1.0 + 0.25)},
        {0.0, "CH4:1", "O2:1, N2:3.76", "O2", 1.0 / 4.76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fuel) + " at " + std::to_string(c.phi));
        gas.setEquivalenceRatio(c.phi, c.fuel, c.oxidizer);
        const size_t k = gas.mixture().speciesSet().speciesIndex(c.species);
        EXPECT_NEAR(gas.mixture().moleFractions()[k], c.expected, 1e-14);
    }
    const std::vector<double> X = gas.mixture().moleFractions();
    for (auto [phi, fuel, oxidizer] : {std::tuple{-1.0, "CH4:1", "O2:1"}, std::tuple{1.0, "N2:1", "O2:1"},
                                       std::tuple{1.0, "CH4:1", "N2:1"}, std::tuple{1.0, "XX:1", "O2:1"}}) {
        EXPECT_THROW(gas.setEquivalenceRatio(phi, fuel, oxidizer), VelkoraError);
        EXPECT_EQ(gas.mixture().moleFractions(), X);
    }
}

// The log at level 1: the state, the statistics, the species split into
// major and minor by the solver's labels; nothing at level 0.
TEST(Equilibrium, LogsTheCompositionByMajorAndMinorSpecies)
{
    VELKORA_REQUIRE_CASE("h2");
    Gas gas(load("h2"));
    std::vector<double> X = parseComposition("test", "H2:2, O2:1", gas.mixture().speciesSet());
    gas.mixture().setState_TPX(1500.0, OneAtm, X.data());
    {
        testing::LogCapture quiet;
        gas.equilibrate(EquilibriumPair::TP, 0);
        EXPECT_EQ(quiet.text(), "");
    }
    testing::LogCapture log;
    gas.equilibrate(EquilibriumPair::TP, 1);
    // Water's dissociation H2O = H2 + O2/2 at 1500 K: K_p = exp(dfG/RT) with
    // NIST-JANAF's dfG(H2O, g, 1500 K) = -164.376 kJ/mol, 1.888e-6.
    const SpeciesSet& set = gas.mixture().speciesSet();
    const std::vector<double>& x = gas.mixture().moleFractions();
    const double Kp = x[set.speciesIndex("H2")] * std::sqrt(x[set.speciesIndex("O2")]) / x[set.speciesIndex("H2O")];
    EXPECT_NEAR(Kp, std::exp(-164376.0 / (GasConstant * 1500.0)), 0.02 * 1.888e-6);
    std::string text = log.text();
    // The statistics line holds rounding-level figures: its form only (the
    // count of iterations, then a residual in e-notation).
    const std::string middle = " iterations at 1 temperatures (1 from the uniform estimate), element residual ";
    const size_t at = text.find(middle);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t begin = text.rfind('\n', at) + 1, end = text.find('\n', at) + 1;
    const std::string count = text.substr(begin + 2, at - begin - 2);
    const std::string residual = text.substr(at + middle.size(), end - 1 - at - middle.size());
    EXPECT_EQ(text.substr(begin, 2), "  ");
    EXPECT_FALSE(count.empty());
    EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << count;
    EXPECT_NE(residual.find("e-"), std::string::npos) << residual;
    EXPECT_LE(std::stod(residual), 1e-12);
    text.erase(begin, end - begin);
    EXPECT_EQ(text, "\nEquilibrium at fixed TP: T = 1500.000000 K, P = 1.013250e+05 Pa\n"
                    "  Major Species\n"
                    "    H2               1.977529e-04\n"
                    "    H                2.462772e-07\n"
                    "    O2               8.980135e-05\n"
                    "    O                3.804698e-08\n"
                    "    OH               3.646026e-05\n"
                    "    H2O              9.996757e-01\n"
                    "  Minor Species\n"
                    "    HO2              2.180431e-09\n"
                    "    H2O2             1.922674e-09\n"
                    "  2 species held at zero: the mixture lacks one of their elements\n");
}

TEST(Equilibrium, RefusesWhatHasNoEquilibriumAndLeavesTheGasAsItWas)
{
    VELKORA_REQUIRE_CASE("h2");
    Gas gas(load("h2"));
    IdealGasMixture& m = gas.mixture();
    std::vector<double> X = parseComposition("test", "H2:2, O2:1", m.speciesSet());
    m.setState_TPX(500.0, OneAtm, X.data());
    X = m.moleFractions();
    const double T = m.temperature(), P = m.pressure();
    // An enthalpy no temperature of the data reaches: the message names the range.
    EXPECT_THROW(m.setState_HP(1e9, P), VelkoraError);
    EXPECT_THROW(m.setState_UV(-1e9, 1.0), VelkoraError);
    EXPECT_THROW(m.setState_SP(NAN, P), VelkoraError);
    EXPECT_THROW(m.setState_HP(0.0, -1.0), VelkoraError);
    EXPECT_THROW(m.setState_TV(T, 0.0), VelkoraError);
    EXPECT_EQ(m.temperature(), T);
    EXPECT_EQ(m.pressure(), P);
    EXPECT_EQ(m.moleFractions(), X);
    EXPECT_THROW(equilibriumPairFromName("test", "XY"), VelkoraError);
    EXPECT_THROW(equilibriumPairFromName("test", "hp"), VelkoraError);
    EquilibriumSolver& solver = gas.equilibriumSolver();
    EXPECT_THROW(solver.setMaxIterations(0), VelkoraError);
    EXPECT_THROW(solver.setTolerance(0.0), VelkoraError);
    EXPECT_THROW(solver.setTolerance(NAN), VelkoraError);
    EXPECT_EQ(solver.maxIterations(), 200);
    EXPECT_EQ(solver.tolerance(), 1e-13);
    // One iteration is not enough for a cold start: the gas stays as it was.
    solver.setMaxIterations(1);
    EXPECT_THROW(gas.equilibrate(EquilibriumPair::TP), VelkoraError);
    EXPECT_EQ(m.temperature(), T);
    EXPECT_EQ(m.moleFractions(), X);
}

} // namespace
} // namespace Velkora
