// Premixed flames: burning velocities against measurements, conservation,
// grid independence, burner flames, and bad input.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/ChemistryData.h"
#include "support/ErrorText.h"
#include "velkora/platform/flame/LaminarFlame.h"
#include "velkora/platform/gas/Gas.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/input/ChemkinTransport.h"
#include "velkora/platform/numerics/BlockTridiagonalJacobian.h"
#include "velkora/platform/thermo/Elements.h"

using namespace Velkora;
using Velkora::testing::errorOf;

namespace
{

struct Chemistry
{
    std::shared_ptr<Mechanism> mechanism;
    std::shared_ptr<GasTransport> transport;
};

Chemistry burke()
{
    const std::string path = std::string(VELKORA_DATA_DIR) + "/burke2011-h2.inp";
    Chemistry c;
    c.mechanism = readChemkin(path, "");
    c.transport = newGasTransport(c.mechanism->speciesSet(), transportDataOf(c.mechanism->speciesSet(), path),
                                  "mixture-averaged");
    return c;
}

Chemistry gri()
{
    const std::string dir = Velkora::testing::chemkinCase("gri");
    Chemistry c;
    c.mechanism = readChemkin(dir + "chem.inp", dir + "therm.dat");
    c.transport = newGasTransport(c.mechanism->speciesSet(),
                                  readTransportData(std::string(VELKORA_DATA_DIR) + "/gri30-tran.dat",
                                                    c.mechanism->speciesSet()),
                                  "mixture-averaged");
    return c;
}

// Mass fractions of fuel and air at equivalence ratio phi.
std::vector<double> fuelAir(const Mechanism& m, const std::string& fuel, double phi)
{
    Gas gas(std::shared_ptr<const Mechanism>(&m, [](const Mechanism*) {}));
    gas.setEquivalenceRatio(phi, fuel, "O2:1, N2:3.76");
    return gas.mixture().massFractions();
}

// The adiabatic flame temperature of the inlet state.
double adiabaticTemperature(const Mechanism& m, double T, double P, const std::vector<double>& Y)
{
    Gas gas(std::shared_ptr<const Mechanism>(&m, [](const Mechanism*) {}));
    gas.mixture().setState_TPY(T, P, Y.data());
    gas.equilibrate(EquilibriumPair::HP);
    return gas.mixture().temperature();
}

double outletTemperature(const LaminarFlame& f)
{
    return f.temperatureAt(f.nPoints() - 1);
}

// Moles of element m per kg in mass fractions Y.
double elementPerMass(const Mechanism& mech, const double* Y, size_t m)
{
    const SpeciesSet& s = mech.speciesSet();
    double sum = 0.0;
    for (size_t k = 0; k < s.nSpecies(); k++) {
        sum += s.atoms(k, m) * Y[k] / s.molarMasses()[k];
    }
    return sum;
}

std::unique_ptr<LaminarFlame> freeFlame(const Chemistry& c, const std::string& fuel, double phi, double T,
                                        double width)
{
    return std::make_unique<LaminarFlame>(LaminarFlame::Kind::Free, c.mechanism, *c.transport, T, 101325.0,
                                          fuelAir(*c.mechanism, fuel, phi), width);
}

} // namespace

// Hydrogen-air at 1 atm and 298 K, Burke et al.'s mechanism. The band of
// the measurements: S_L(phi = 1) of 2.0-2.4 m/s and a largest S_L of
// 2.7-3.2 m/s between phi 1.5 and 2.0 (Tse, Zhu and Law, Proc. Combust.
// Inst. 28 (2000) 1793; Kwon and Faeth, Combust. Flame 124 (2001) 590;
// Dowdy, Smith and Taylor, Proc. Combust. Inst. 23 (1990) 325).
TEST(FreeFlame, HydrogenAirBurnsWithinTheMeasuredBandAndPeaksOnTheRichSide)
{
    Chemistry c = burke();
    auto flame = freeFlame(c, "H2:1", 1.0, 298.0, 0.01);
    flame->solveFlame(0);
    const double stoichiometric = flame->burningVelocity();
    EXPECT_GT(stoichiometric, 2.0);
    EXPECT_LT(stoichiometric, 2.4);

    // The curve by continuation, each flame from the last.
    std::vector<double> phis = {1.25, 1.5, 1.75, 2.0, 2.25};
    std::vector<double> speeds;
    for (double phi : phis) {
        flame->setInlet(298.0, 101325.0, fuelAir(*c.mechanism, "H2:1", phi));
        flame->solveFlame(0);
        speeds.push_back(flame->burningVelocity());
    }
    size_t top = std::max_element(speeds.begin(), speeds.end()) - speeds.begin();
    EXPECT_GE(phis[top], 1.5);
    EXPECT_LE(phis[top], 2.0);
    EXPECT_GT(speeds[top], 2.7);
    EXPECT_LT(speeds[top], 3.2);
}

// What goes in comes out: the elements with the flow, the enthalpy.
TEST(FreeFlame, ConservesElementsAndEnthalpyFromInletToOutlet)
{
    Chemistry c = burke();
    auto flame = freeFlame(c, "H2:1", 0.8, 298.0, 0.01);
    flame->solveFlame(0);
    const size_t last = flame->nPoints() - 1;
    std::vector<double> Yout(flame->nSpecies());
    for (size_t k = 0; k < Yout.size(); k++) {
        Yout[k] = flame->massFractionAt(last, k);
    }
    const Mechanism& m = *c.mechanism;
    for (size_t e = 0; e < m.speciesSet().nElements(); e++) {
        double in = elementPerMass(m, flame->inletMassFractions().data(), e);
        double out = elementPerMass(m, Yout.data(), e);
        if (in > 0.0) {
            EXPECT_NEAR(out / in, 1.0, 1e-8) << m.speciesSet().element(e).symbol;
        }
    }
    // mdot (h_b - h_u) against the heat the flame releases, mdot cp (T_b - T_u).
    Gas gas(c.mechanism);
    gas.mixture().setState_TPY(298.0, 101325.0, flame->inletMassFractions().data());
    const double hu = gas.mixture().enthalpyMass();
    const double released = gas.mixture().cpMass() * (outletTemperature(*flame) - 298.0);
    EXPECT_LT(std::abs(flame->enthalpyAt(last) - hu) / released, 1e-6);
}

// Halving the gradient and curvature criteria moves S_L of stoichiometric
// methane-air by less than 1 %, a domain twice as wide by less than 0.5 %.
TEST(FreeFlame, BurningVelocityIsIndependentOfTheGridAndTheDomain)
{
    VELKORA_REQUIRE_CASE("gri");
    Chemistry c = gri();
    auto base = freeFlame(c, "CH4:1", 1.0, 300.0, 0.03);
    base->solveFlame(0);
    auto fine = freeFlame(c, "CH4:1", 1.0, 300.0, 0.03);
    fine->setRefineCriteria(3.0, 0.05, 0.1, 0.0);
    fine->solveFlame(0);
    auto wide = freeFlame(c, "CH4:1", 1.0, 300.0, 0.06);
    wide->solveFlame(0);
    EXPECT_GT(fine->nPoints(), base->nPoints());
    EXPECT_LT(std::abs(fine->burningVelocity() / base->burningVelocity() - 1.0), 0.01);
    EXPECT_LT(std::abs(wide->burningVelocity() / base->burningVelocity() - 1.0), 0.005);
}

// Hydrogen's thin flame converges at first order in the grid with upwind
// convection: each halving of the criteria moves S_L about half as much as
// the one before (1.6 % and then 0.8 % from the defaults). Central
// differences, started from the upwind flame, land on the limit that
// Richardson's extrapolation of the upwind speeds gives, on the default grid.
TEST(FreeFlame, HydrogenBurningVelocityConvergesAtFirstOrderInTheGrid)
{
    Chemistry c = burke();
    std::vector<double> speeds;
    std::unique_ptr<LaminarFlame> coarse;
    for (double slope : {0.1, 0.05, 0.025}) {
        auto flame = freeFlame(c, "H2:1", 1.0, 298.0, 0.01);
        flame->setRefineCriteria(3.0, slope, 2.0 * slope, 0.0);
        flame->solveFlame(0);
        speeds.push_back(flame->burningVelocity());
        if (!coarse) {
            coarse = std::move(flame);
        }
    }
    const double first = speeds[0] - speeds[1], second = speeds[1] - speeds[2];
    EXPECT_GT(first, 0.0);
    EXPECT_NEAR(second / first, 0.5, 0.2);
    EXPECT_LT(std::abs(second) / speeds[2], 0.01);
    const double limit = speeds[2] - second; // first order: the next halving moves it as much again
    coarse->setUpwind(false);
    coarse->solveFlame(0);
    EXPECT_NEAR(coarse->burningVelocity() / limit, 1.0, 0.005);
}

// Methane-air at 1 atm and 300 K, GRI-Mech 3.0, mixture-averaged, against
// the counterflow measurements of Vagelopoulos, Egolfopoulos and Law (1994,
// 1998) as tabulated in data/README.md, interpolated linearly in phi.
TEST(FreeFlame, MethaneAirAgainstMeasuredBurningVelocities)
{
    VELKORA_REQUIRE_CASE("gri");
    Chemistry c = gri();
    struct Case
    {
        double phi, measured, bound;
    };
    // At phi 0.7 GRI-Mech 3.0 runs high: 19.3 cm/s against 16.4; the
    // bound holds the model there, 10 % is not met.
    const Case cases[] = {
        {1.0, 0.37030 + (1.0 - 0.983) / (1.039 - 0.983) * (0.3868 - 0.3703), 0.10},
        {1.3, 0.2595 + (1.3 - 1.270) / (1.325 - 1.270) * (0.2135 - 0.2595), 0.10},
        {0.7, 0.1273 + (0.7 - 0.662) / (0.711 - 0.662) * (0.1741 - 0.1273), 0.20},
    };
    auto flame = freeFlame(c, "CH4:1", 1.0, 300.0, 0.03);
    for (const Case& k : cases) {
        std::vector<double> Y = fuelAir(*c.mechanism, "CH4:1", k.phi);
        flame->setInlet(300.0, 101325.0, Y);
        flame->solveFlame(0);
        EXPECT_LT(std::abs(flame->burningVelocity() / k.measured - 1.0), k.bound) << "phi " << k.phi;
        EXPECT_NEAR(outletTemperature(*flame), adiabaticTemperature(*c.mechanism, 300.0, 101325.0, Y), 10.0)
            << "phi " << k.phi;
    }
}

// A burner flame fed well below the free flame's mass flux stands on the
// burner and loses heat to it: its burned side stays below the adiabatic
// temperature, the more so the lower the flux.
TEST(BurnerFlame, LosesHeatToTheBurnerTheMoreTheLowerTheFlux)
{
    Chemistry c = burke();
    std::vector<double> Y = fuelAir(*c.mechanism, "H2:1", 1.0);
    const double Tad = adiabaticTemperature(*c.mechanism, 298.0, 101325.0, Y);
    auto free = freeFlame(c, "H2:1", 1.0, 298.0, 0.01);
    free->solveFlame(0);
    std::vector<double> burned;
    for (double fraction : {0.3, 0.1}) {
        LaminarFlame flame(LaminarFlame::Kind::Burner, c.mechanism, *c.transport, 298.0, 101325.0, Y, 0.01,
                           fraction * free->massFlux());
        flame.solveFlame(0);
        EXPECT_NEAR(flame.massFlux(), fraction * free->massFlux(), 1e-12 * free->massFlux());
        // The conductive flux into the burner: heat leaves at the inlet.
        EXPECT_GT(flame.temperatureAt(1), flame.temperatureAt(0));
        burned.push_back(outletTemperature(flame));
    }
    EXPECT_LT(burned[0], Tad - 20.0);
    EXPECT_LT(burned[1], burned[0] - 20.0);
}

// With the energy equation off the burner flame holds the given profile,
// and its species follow it.
TEST(BurnerFlame, HoldsAGivenTemperatureProfile)
{
    Chemistry c = burke();
    std::vector<double> Y = fuelAir(*c.mechanism, "H2:1", 1.0);
    LaminarFlame flame(LaminarFlame::Kind::Burner, c.mechanism, *c.transport, 298.0, 101325.0, Y, 0.01, 0.5);
    flame.setTemperatureProfile({0.0, 0.002, 0.004, 0.01}, {298.0, 900.0, 2000.0, 2000.0});
    flame.setEnergyEnabled(false);
    flame.solveFlame(0);
    for (size_t j = 0; j < flame.nPoints(); j++) {
        double z = flame.grid()[j];
        double expected = z <= 0.002   ? 298.0 + (900.0 - 298.0) * z / 0.002
                          : z <= 0.004 ? 900.0 + 1100.0 * (z - 0.002) / 0.002
                                       : 2000.0;
        EXPECT_NEAR(flame.temperatureAt(j), expected, 1e-6);
    }
    size_t h2o = c.mechanism->speciesSet().speciesIndex("H2O");
    EXPECT_GT(flame.massFractionAt(flame.nPoints() - 1, h2o), 0.2);
}

TEST(FreeFlame, SavedSolutionRestoresIntoAnotherFlameAndOthersAreRefused)
{
    Chemistry c = burke();
    auto flame = freeFlame(c, "H2:1", 1.0, 298.0, 0.01);
    flame->solveFlame(0);
    const std::string path = ::testing::TempDir() + "velkora_flame_save.txt";
    flame->save(path);

    auto copy = freeFlame(c, "H2:1", 0.7, 300.0, 0.02);
    copy->restore(path);
    ASSERT_EQ(copy->nPoints(), flame->nPoints());
    EXPECT_EQ(copy->solution(), flame->solution());
    EXPECT_EQ(copy->burningVelocity(), flame->burningVelocity());
    copy->solveFlame(0); // a solution already: one Newton attempt on the same grid
    EXPECT_NEAR(copy->burningVelocity(), flame->burningVelocity(), 1e-6 * flame->burningVelocity());

    LaminarFlame burner(LaminarFlame::Kind::Burner, c.mechanism, *c.transport, 298.0, 101325.0,
                        fuelAir(*c.mechanism, "H2:1", 1.0), 0.01, 1.0);
    EXPECT_EQ(errorOf([&] { burner.restore(path); }),
              "LaminarFlame::restore: " + path + ": it holds a free flame; this flame is burner.");
    EXPECT_EQ(burner.nPoints(), 0u);

    const std::vector<double> before = copy->solution();
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("velkora flame 1\nkind free\n", f);
    std::fclose(f);
    EXPECT_EQ(errorOf([&] { copy->restore(path); }),
              "LaminarFlame::restore: " + path + ": expected 'pressure', found ''.");
    EXPECT_EQ(copy->solution(), before);
    std::remove(path.c_str());
}

TEST(FreeFlame, RefusesBadInputAndStaysAsItWas)
{
    Chemistry c = burke();
    std::vector<double> Y = fuelAir(*c.mechanism, "H2:1", 1.0);
    EXPECT_EQ(errorOf([&] {
                  LaminarFlame(LaminarFlame::Kind::Free, c.mechanism, *c.transport, 298.0, 101325.0, Y, -0.01);
              }),
              "LaminarFlame::LaminarFlame: The width must be positive and finite, not -0.01.");
    auto flame = freeFlame(c, "H2:1", 1.0, 298.0, 0.01);
    EXPECT_EQ(errorOf([&] { flame->setMaxPoints(5); }),
              "LaminarFlame::setMaxPoints: The limit of 5 points is below the 13 points of the starting grid.");
    EXPECT_EQ(flame->maxPoints(), 1000u);
    flame->solveFlame(0);
    const std::vector<double> solution = flame->solution();
    const double Tfix = flame->fixedTemperature();
    EXPECT_EQ(errorOf([&] { flame->setFixedTemperature(5000.0); }).rfind(
                  "LaminarFlame::setFixedTemperature: The fixed temperature 5000 K lies outside the profile", 0),
              0u);
    EXPECT_EQ(flame->fixedTemperature(), Tfix);
    EXPECT_EQ(errorOf([&] { flame->setMaxPoints(10); }),
              "LaminarFlame::setMaxPoints: The limit of 10 points is below the " +
                  std::to_string(flame->nPoints()) + " points of the current grid.");
    // A limit that refinement must exceed fails the solve and keeps the flame.
    flame->setRefineCriteria(3.0, 0.01, 0.02, 0.0);
    flame->setMaxPoints(flame->nPoints() + 5);
    EXPECT_EQ(errorOf([&] { flame->solveFlame(0); }).rfind("LaminarFlame::solve: Refinement needs ", 0), 0u);
    EXPECT_EQ(flame->solution(), solution);
}

// The chemistry's Jacobian columns from the rates' d wdot / dC agree with
// those by differences of the rates, at a converged flame where the
// chemistry is fast.
TEST(FreeFlame, AnalyticChemistryColumnsAgreeWithDifferences)
{
    Chemistry c = burke();
    auto flame = freeFlame(c, "H2:1", 1.0, 298.0, 0.01);
    flame->solveFlame(0);
    std::vector<double> x = flame->solution();
    auto& jac = dynamic_cast<BlockTridiagonalJacobian&>(flame->jacobian());
    const size_t n = flame->nPoints(), m = flame->nComponents();
    std::vector<double> analytic, differences;
    for (bool on : {true, false}) {
        flame->setAnalyticChemistry(on);
        flame->evalJacobian(x.data());
        std::vector<double>& out = on ? analytic : differences;
        for (size_t I = 0; I < n; I++) {
            for (size_t w = 0; w < 3; w++) {
                out.insert(out.end(), jac.block(I, w), jac.block(I, w) + m * m);
            }
        }
    }
    // Row by row, against the row's largest entry.
    double worst = 0.0;
    for (size_t row = 0; row < n * m; row++) {
        const size_t I = row / m, r = row % m;
        double scale = 0.0;
        for (size_t w = 0; w < 3; w++) {
            for (size_t col = 0; col < m; col++) {
                scale = std::max(scale, std::abs(differences[(I * 3 + w) * m * m + r * m + col]));
            }
        }
        for (size_t w = 0; w < 3; w++) {
            for (size_t col = 0; col < m; col++) {
                size_t at = (I * 3 + w) * m * m + r * m + col;
                worst = std::max(worst, std::abs(analytic[at] - differences[at]) / scale);
            }
        }
    }
    EXPECT_LT(worst, 1e-4) << worst;
    EXPECT_GT(worst, 0.0); // two ways, not one
}
