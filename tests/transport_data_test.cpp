// Transport from a mechanism's species: the CHEMKIN transport data reader,
// evaluators built from it, their fits, and their accuracy against
// reference data of the literature.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChemistryData.h"
#include "support/ErrorStack.h"
#include "support/ErrorText.h"
#include "support/LogCapture.h"
#include "support/TransportReferences.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/input/ChemkinTransport.h"
#include "velkora/platform/thermo/PhysicalConstants.h"
#include "velkora/platform/transport/GasTransport.h"
#include "velkora/platform/transport/MixingRules.h"
#include "velkora/velkora.h"

namespace Velkora
{
namespace
{

using namespace testing;

// The directory of the data files, set at build time through the VELKORA_DATA_DIR macro.
const std::string dataDir = VELKORA_DATA_DIR;

// The static local parses the GRI files on the first call only, and every later test shares the
// same mechanism.
std::shared_ptr<Mechanism> gri()
{
    static std::shared_ptr<Mechanism> m =
        readChemkin(chemkinCase("gri") + "chem.inp", chemkinCase("gri") + "therm.dat");
    return m;
}

std::shared_ptr<Mechanism> burke()
{
    static std::shared_ptr<Mechanism> m = readChemkin(dataDir + "/burke2011-h2.inp", "");
    return m;
}

// Every evaluator in these tests uses the mixture-averaged model.
std::shared_ptr<GasTransport> evaluator(const Mechanism& m, const std::vector<TransportParameters>& p)
{
    return newGasTransport(m.speciesSet(), p, GasTransport::mixtureAveraged);
}

// A pure species' viscosity (micro Pa s) or conductivity (mW/m/K) at T.
double pureProperty(GasTransport& gas, size_t k, double T, bool conductivity)
{
    // Mole fraction 1 for species k and 0 for the rest, at 1 atm, so the mixture properties are
    // the pure species' own; the factors 1e6 and 1e3 convert Pa s and W/m/K to the units the
    // references use.
    std::vector<double> X(gas.nSpecies(), 0.0);
    X[k] = 1.0;
    gas.setState(T, 101325.0, X.data());
    return conductivity ? 1e3 * gas.thermalConductivity() : 1e6 * gas.viscosity();
}

// A mechanism of three species whose thermo is inline: what the reader
// tests read their transport data against.
std::shared_ptr<Mechanism> three(const std::string& trans = "")
{
    // Inline thermo for H2, O2 and H2O; it is placed after the caller's text, so each test chooses
    // what transport section, if any, the mechanism carries.
    static const std::string thermo = R"(THERMO
   300.000  1000.000  5000.000
H2                TPIS78H   2               G   200.000  3500.000  1000.000    1
 3.33727920E+00-4.94024731E-05 4.99456778E-07-1.79566394E-10 2.00255376E-14    2
-9.50158922E+02-3.20502331E+00 2.34433112E+00 7.98052075E-03-1.94781510E-05    3
 2.01572094E-08-7.37611761E-12-9.17935173E+02 6.83010238E-01                   4
O2                TPIS89O   2               G   200.000  3500.000  1000.000    1
 3.28253784E+00 1.48308754E-03-7.57966669E-07 2.09470555E-10-2.16717794E-14    2
-1.08845772E+03 5.45323129E+00 3.78245636E+00-2.99673416E-03 9.84730201E-06    3
-9.68129509E-09 3.24372837E-12-1.06394356E+03 3.65767573E+00                   4
H2O               L 8/89H   2O   1          G   200.000  3500.000  1000.000    1
 3.03399249E+00 2.17691804E-03-1.64072518E-07-9.70419870E-11 1.68200992E-14    2
-3.00042971E+04 4.96677010E+00 4.19864056E+00-2.03643410E-03 6.52040211E-06    3
-5.48797062E-09 1.77197817E-12-3.02937267E+04-8.49032208E-01                   4
END
)";
    return parseChemkin("three.inp", "ELEMENTS H O END\nSPECIES H2 O2 H2O END\n" + trans + thermo +
                                         "REACTIONS\n2H2+O2=>2H2O 1.0E10 0.0 0.0\nEND\n",
                        "", nullptr);
}

// Units as stored: the diameter is in m (2.605 becomes 2.605e-10), the dipole in C m (1.844 times
// 3.33564095e-30), and the polarizability in m^3 (0.79 becomes 0.79e-30).
TEST(TransportData, TheMechanismsTransSectionGivesItsSpeciesTheirParameters)
{
    // The Burke mechanism has its TRANS section before THERMO.
    const SpeciesSet& set = burke()->speciesSet();
    ASSERT_EQ(set.nSpecies(), 13u);
    std::vector<TransportParameters> p = transportDataOf(set, "burke");
    const TransportParameters& water = p[set.speciesIndex("H2O")];
    EXPECT_EQ(water.geometry, 2);
    EXPECT_DOUBLE_EQ(water.wellDepth, 572.4);
    EXPECT_DOUBLE_EQ(water.diameter, 2.605e-10);
    EXPECT_DOUBLE_EQ(water.dipole, 1.844 * 3.33564095e-30);
    EXPECT_DOUBLE_EQ(p[set.speciesIndex("H2")].polarizability, 0.79e-30);
    EXPECT_DOUBLE_EQ(p[set.speciesIndex("H2")].rotationalRelaxation, 280.0);

    // Lines of species the mechanism lacks, and free text, are skipped; an
    // entry of a declared species is read at the load, faults and all.
    auto m = three("TRANS ALL\nGRI-Mech transport data, as distributed\nH2 1 38.0 2.92 0.0 0.79 280.0\n"
                   "CH4 2 141.4 3.746 0.0 2.6 13.0\nO2 1 107.4 3.458 0.0 1.6 3.8 ! oxygen\n"
                   "H2O 2 572.4 2.605 1.844 0.0 4.0\nEND\n");
    // The comment after the O2 entry does not spoil it, and the free-text and CH4 lines leave
    // three entries for the three species.
    EXPECT_EQ(transportDataOf(m->speciesSet(), "three.inp").size(), 3u);
    EXPECT_EQ(errorOf([] { three("TRANS\nH2 1 38.0 2.92 0.0 0.79 2.8.0\nEND\n"); }),
              "ChemkinReader::read: three.inp, line 4, column 25: malformed rotational relaxation number '2.8.0' "
              "of 'H2'.");
}

// Each case parses standalone text against the three-species set; the column is where the bad
// field starts, or one past the end of a short line (24 for a 23-character line).
TEST(TransportData, FaultsNameTheFileTheLineAndTheField)
{
    auto m = three();
    const SpeciesSet& set = m->speciesSet();
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"H2 1 38.0 2.92 0.0 0.79 280.0\nO2 1 107.4 3.4x8 0.0 1.6 3.8\nH2O 2 572.4 2.605 1.844 0.0 4.0\n",
         "ChemkinReader::read: tran.dat, line 2, column 12: malformed collision diameter '3.4x8' of 'O2'."},
        {"H2 1 38.0 2.92 0.0 0.79 280.0\nO2 3 107.4 3.458 0.0 1.6 3.8\nH2O 2 572.4 2.605 1.844 0.0 4.0\n",
         "ChemkinReader::read: tran.dat, line 2, column 4: the geometry of 'O2' must be 0 (atom), 1 (linear) or "
         "2 (nonlinear), not 3."},
        {"H2 1 38.0 2.92 0.0 0.79 280.0\nO2 1 -107.4 3.458 0.0 1.6 3.8\nH2O 2 572.4 2.605 1.844 0.0 4.0\n",
         "ChemkinReader::read: tran.dat, line 2, column 6: the well depth of 'O2' must be positive, not -107.4."},
        {"H2 1 38.0 2.92 0.0 0.79\nO2 1 107.4 3.458 0.0 1.6 3.8\nH2O 2 572.4 2.605 1.844 0.0 4.0\n",
         "ChemkinReader::read: tran.dat, line 1, column 24: the transport data of 'H2' end before its "
         "rotational relaxation number."},
        {"H2 1 38.0 2.92 0.0 0.79 280.0 7\nO2 1 107.4 3.458 0.0 1.6 3.8\nH2O 2 572.4 2.605 1.844 0.0 4.0\n",
         "ChemkinReader::read: tran.dat, line 1, column 31: unexpected '7' after the transport data of 'H2'."},
        {"TRANS ALL\nH2 1 38.0 2.92 0.0 0.79 280.0\nCH4 2 141.4 3.746 0.0 2.6 13.0\nEND\n",
         "ChemkinReader::read: tran.dat: no transport data for 2 of the 3 species: O2, H2O."},
    };
    for (const Case& c : cases) {
        // The last case shows that standalone text also accepts a TRANS ALL header, and that
        // missing species are listed in the set's order.
        EXPECT_EQ(errorOf([&] { parseTransportData("tran.dat", c.text, set); }), c.message);
    }
    // The three-species mechanism has no TRANS section, so all three species are missing.
    EXPECT_EQ(errorOf([&] { transportDataOf(set, "three.inp"); }),
              "ChemkinReader::read: three.inp: no transport data for 3 of the 3 species: H2, O2, H2O.");
    // The system's error text follows the file name.
    EXPECT_EQ(errorOf([&] { readTransportData("/nonexistent/tran.dat", set); }),
              "ChemkinReader::read: Cannot open the transport data file '/nonexistent/tran.dat': No such file or "
              "directory.");

    // A species given twice: the first entry, and a warning naming both lines.
    LogCapture log;
    std::vector<TransportParameters> p = parseTransportData(
        "tran.dat", "H2 1 38.0 2.92 0.0 0.79 280.0\nO2 1 107.4 3.458 0.0 1.6 3.8\nH2 1 40.0 3.0 0.0 0.0 1.0\n"
                    "H2O 2 572.4 2.605 1.844 0.0 4.0\n", set);
    EXPECT_DOUBLE_EQ(p[0].wellDepth, 38.0);
    EXPECT_EQ(log.text(), "Warning: tran.dat, line 3: transport data for species 'H2' given again; the entry of "
                          "line 1 is used.\n");
}

// The fits against the theory they were made from, within 0.1 %, over the
// mechanisms' ranges; outside the range the theory itself.
TEST(TransportFits, FollowTheTheoryWithinATenthOfAPercent)
{
    VELKORA_REQUIRE_CASE("gri");
    VELKORA_REQUIRE_CASE("h2");
    auto h2 = readChemkin(chemkinCase("h2") + "chem.inp", chemkinCase("h2") + "therm.dat");
    // Three sources of parameters: the standalone GRI file for two mechanisms, and the Burke
    // mechanism's own TRANS section.
    struct
    {
        std::shared_ptr<Mechanism> mechanism;
        std::vector<TransportParameters> parameters;
    } cases[] = {{gri(), readTransportData(dataDir + "/gri30-tran.dat", gri()->speciesSet())},
                 {h2, readTransportData(dataDir + "/gri30-tran.dat", h2->speciesSet())},
                 {burke(), transportDataOf(burke()->speciesSet(), "burke")}};
    for (auto& c : cases) {
        auto gas = evaluator(*c.mechanism, c.parameters);
        SCOPED_TRACE(c.mechanism->source());
        EXPECT_GT(gas->fitError(), 0.0);
        // The fit error must be positive and at most 1e-3, and the fitted range must cover at
        // least 300 to 3000 K.
        EXPECT_LE(gas->fitError(), 1e-3);
        EXPECT_LE(gas->fitLow(), 300.0);
        EXPECT_GE(gas->fitHigh(), 3000.0);
        // A flame's mixture at temperatures off the fits' sample points.
        const size_t K = gas->nSpecies();
        std::vector<double> X(K), a(K), b(K);
        for (size_t k = 0; k < K; k++) {
            // X_k = 1/(1+k): 1, 0.5, 0.333 and so on, passed without normalizing.
            X[k] = 1.0 / (1.0 + static_cast<double>(k));
        }
        // The first three temperatures avoid round numbers that could fall on sample points; 6000
        // K is above fitHigh whenever fitHigh is below it.
        for (double T : {333.3, 1234.5, 2718.3, 6000.0}) {
            SCOPED_TRACE(T);
            // The same state is evaluated with the fits on and then off, so each ratio compares
            // fit and theory at identical conditions.
            gas->setFitted(true);
            gas->setState(T, 2e5, X.data());
            const double mu = gas->viscosity(), lambda = gas->thermalConductivity();
            gas->getMixDiffCoeffs(a.data());
            gas->setFitted(false);
            gas->setState(T, 2e5, X.data());
            gas->getMixDiffCoeffs(b.data());
            // A tolerance of 0 makes EXPECT_NEAR demand exact equality, meaning the fits are not
            // used above fitHigh.
            const double tolerance = T <= gas->fitHigh() ? 1e-3 : 0.0; // beyond the range: the theory
            EXPECT_NEAR(mu / gas->viscosity(), 1.0, tolerance);
            EXPECT_NEAR(lambda / gas->thermalConductivity(), 1.0, tolerance);
            for (size_t k = 0; k < K; k++) {
                EXPECT_NEAR(a[k] / b[k], 1.0, tolerance) << k;
            }
        }
    }
}

// D_km = (1 - Y_k) / sum_{j != k} X_j / D_jk, by hand for N2, O2, H2O at
// 1500 K from the binary coefficients the evaluator gives.
TEST(TransportMixing, MixtureAveragedDiffusionIsTheFormulaByHand)
{
    auto m = burke();
    auto gas = evaluator(*m, transportDataOf(m->speciesSet(), "burke"));
    const SpeciesSet& set = m->speciesSet();
    const size_t K = set.nSpecies(), n2 = set.speciesIndex("N2"), o2 = set.speciesIndex("O2"),
                 h2o = set.speciesIndex("H2O");
    std::vector<double> X(K, 0.0), D(K * K), mix(K);
    X[n2] = 0.7;
    X[o2] = 0.1;
    X[h2o] = 0.2;
    gas->setState(1500.0, OneAtm, X.data());
    gas->getBinaryDiffCoeffs(K, D.data());
    gas->getMixDiffCoeffs(mix.data());
    // Binary coefficients are stored row-major, D[j * K + k].
    const double dNO = D[n2 * K + o2], dNW = D[n2 * K + h2o], dOW = D[o2 * K + h2o];
    // Mass fractions from the mechanism's molar masses (about 28.013, 31.999
    // and 18.015 g/mol).
    const std::vector<double>& W = set.molarMasses();
    // M is the mean molar mass, and Y_k = X_k M_k / M.
    const double Mn = W[n2], Mo = W[o2], Mw = W[h2o], M = 0.7 * Mn + 0.1 * Mo + 0.2 * Mw;
    // For N2 the sum leaves out j = N2: X_O2 / D_NO + X_H2O / D_NW; each check uses a relative
    // tolerance of 1e-12.
    EXPECT_NEAR(mix[n2], (1.0 - 0.7 * Mn / M) / (0.1 / dNO + 0.2 / dNW), 1e-12 * mix[n2]);
    EXPECT_NEAR(mix[o2], (1.0 - 0.1 * Mo / M) / (0.7 / dNO + 0.2 / dOW), 1e-12 * mix[o2]);
    EXPECT_NEAR(mix[h2o], (1.0 - 0.2 * Mw / M) / (0.7 / dNW + 0.1 / dOW), 1e-12 * mix[h2o]);
    // Species absent from the mixture diffuse into it at their binary rate.
    const size_t h = set.speciesIndex("H");
    // With X_H = 0, Y_H is 0, so the numerator is 1 and every other species enters the sum.
    EXPECT_NEAR(mix[h], 1.0 / (0.7 / D[h * K + n2] + 0.1 / D[h * K + o2] + 0.2 / D[h * K + h2o]), 1e-12 * mix[h]);
    // Wilke's viscosity as the shared rule computes it.
    std::vector<double> mu(K), Mk(set.molarMasses());
    gas->getSpeciesViscosities(mu.data());
    // The absolute tolerance 1e-13 is in Pa s, the unit viscosity() returns.
    EXPECT_NEAR(gas->viscosity(), wilkeAverage(K, X.data(), mu.data(), mu.data(), Mk.data()), 1e-13);
}

// Every property of the standard model from the GRI-Mech 3.0 data base
// (helium from the Burke mechanism's TRANS section) against a reference of
// the literature. The bound is the reference's uncertainty, at most 3 %;
// where the model cannot reach it, the row says by how much it misses and
// why, and the test holds it to that (a guard against changes, not a pass).
TEST(TransportAccuracy, EveryPropertyAgainstItsReference)
{
    VELKORA_REQUIRE_CASE("gri");
    // GRI data serves every species but helium, which uses a second evaluator built on the Burke
    // mechanism.
    auto gas = evaluator(*gri(), readTransportData(dataDir + "/gri30-tran.dat", gri()->speciesSet()));
    auto h2 = evaluator(*burke(), transportDataOf(burke()->speciesSet(), "burke"));
    enum Property { Viscosity, Conductivity, Diffusion };
    struct Row
    {
        const char* species;  // a pair "A-B" for diffusion
        Property property;
        double T;
        double reference;     // micro Pa s, mW/m/K, cm^2/s at 1 atm
        const char* source;
        double bound;         // relative
        double reached;       // what the model reaches where it misses the bound; 0 where it does not
        const char* why;
    };
    const char* lj = "Lemmon and Jacobsen 2004";
    const char* vibration = "Warnatz's vibrational conduction (f_vib = rho D/mu) at high T";
    const char* steam = "the Stockmayer model of water (fixed orientation, the data base's parameters)";
    const char* resonance = "polar steam exchanges rotational energy resonantly, which the model leaves out";
    const char* hydrogen = "the data base's Lennard-Jones hydrogen (38 K, 2.92 A) at high T";
    // Each reference is computed at T by a correlation from the support header, except the two
    // viscosities at 298.15 K given as numbers; the diffusion references convert m^2/s to cm^2/s
    // with the factor 1e4.
    const Row rows[] = {
        {"N2", Viscosity, 300, nitrogenViscosity(300), lj, 0.02, 0, ""},
        {"N2", Viscosity, 1000, nitrogenViscosity(1000), lj, 0.02, 0, ""},
        {"N2", Viscosity, 2000, nitrogenViscosity(2000), lj, 0.02, 0, ""},
        {"N2", Conductivity, 300, nitrogenConductivity(300), lj, 0.02, 0, ""},
        {"N2", Conductivity, 1000, nitrogenConductivity(1000), lj, 0.02, 0.06, vibration},
        {"N2", Conductivity, 2000, nitrogenConductivity(2000), lj, 0.02, 0.095, vibration},
        {"O2", Viscosity, 300, oxygenViscosity(300), lj, 0.02, 0, ""},
        {"O2", Viscosity, 1000, oxygenViscosity(1000), lj, 0.02, 0.026, "the data base's O2 (107.4 K, 3.458 A)"},
        {"O2", Viscosity, 2000, oxygenViscosity(2000), lj, 0.02, 0.028, "the data base's O2 (107.4 K, 3.458 A)"},
        {"O2", Conductivity, 300, oxygenConductivity(300), lj, 0.02, 0, ""},
        {"O2", Conductivity, 1000, oxygenConductivity(1000), lj, 0.02, 0.035, vibration},
        {"O2", Conductivity, 2000, oxygenConductivity(2000), lj, 0.02, 0.025, vibration},
        {"AR", Viscosity, 300, argonViscosity(300), lj, 0.02, 0, ""},
        {"AR", Viscosity, 1000, argonViscosity(1000), lj, 0.02, 0, ""},
        {"AR", Viscosity, 2000, argonViscosity(2000), lj, 0.02, 0, ""},
        {"AR", Conductivity, 300, argonConductivity(300), lj, 0.02, 0, ""},
        {"AR", Conductivity, 1000, argonConductivity(1000), lj, 0.02, 0, ""},
        {"AR", Conductivity, 2000, argonConductivity(2000), lj, 0.02, 0, ""},
        {"H2O", Viscosity, 300, steamViscosity(300), "IAPWS R12-08", 0.01, 0.065, steam},
        {"H2O", Viscosity, 600, steamViscosity(600), "IAPWS R12-08", 0.01, 0, ""},
        {"H2O", Viscosity, 1100, steamViscosity(1100), "IAPWS R12-08", 0.01, 0.042, steam},
        {"H2O", Conductivity, 300, steamConductivity(300), "IAPWS R15-11", 0.02, 0.45, resonance},
        {"H2O", Conductivity, 600, steamConductivity(600), "IAPWS R15-11", 0.02, 0.33, resonance},
        {"H2O", Conductivity, 1100, steamConductivity(1100), "IAPWS R15-11", 0.02, 0.22, resonance},
        {"CO2", Viscosity, 300, carbonDioxideViscosity(300), "Fenghour et al. 1998", 0.015, 0, ""},
        {"CO2", Viscosity, 1000, carbonDioxideViscosity(1000), "Fenghour et al. 1998", 0.015, 0, ""},
        {"CO2", Viscosity, 1500, carbonDioxideViscosity(1500), "Fenghour et al. 1998", 0.015, 0, ""},
        {"H2", Viscosity, 300, hydrogenViscosity(300), "Muzny et al. 2013", 0.01, 0, ""},
        {"H2", Viscosity, 600, hydrogenViscosity(600), "Muzny et al. 2013", 0.01, 0.025, hydrogen},
        {"H2", Viscosity, 1000, hydrogenViscosity(1000), "Muzny et al. 2013", 0.01, 0.055, hydrogen},
        {"CH4", Viscosity, 298.15, 11.0676, "Berg and Moldover 2012", 0.001, 0.04, "the data base's CH4 (141.4 K, 3.746 A)"},
        {"HE", Viscosity, 298.15, 19.8253, "Berg and Moldover 2012", 0.001, 0.005, "the data base's He (10.2 K, 2.576 A)"},
        {"N2-O2", Diffusion, 300, 1e4 * nitrogenOxygenDiffusion(300), "Marrero and Mason 1972", 0.03, 0, ""},
        {"N2-O2", Diffusion, 600, 1e4 * nitrogenOxygenDiffusion(600), "Marrero and Mason 1972", 0.03, 0, ""},
        {"N2-O2", Diffusion, 1000, 1e4 * nitrogenOxygenDiffusion(1000), "Marrero and Mason 1972", 0.03, 0, ""},
    };
    // Prints a Markdown table of every row to standard output, next to the checks.
    std::printf("| Property | T (K) | Reference | Ours | Difference | Bound | Source |\n|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        const std::string label = std::string(r.species) +
                                  (r.property == Viscosity ? " viscosity" : r.property == Conductivity ? " conductivity" : " diffusion");
        SCOPED_TRACE(label + " at " + std::to_string(r.T) + " K");
        // Helium rows use the Burke evaluator and species set, and all other rows use GRI.
        GasTransport& evaluatorOf = std::string(r.species) == "HE" ? *h2 : *gas;
        const SpeciesSet& set = std::string(r.species) == "HE" ? burke()->speciesSet() : gri()->speciesSet();
        double ours = 0.0;
        if (r.property == Diffusion) {
            const std::string pair = r.species;
            // Splits 'A-B' at the hyphen: 'N2-O2' gives N2 and O2.
            const size_t a = set.speciesIndex(pair.substr(0, pair.find('-')));
            const size_t b = set.speciesIndex(pair.substr(pair.find('-') + 1));
            const size_t K = evaluatorOf.nSpecies();
            std::vector<double> X(K, 0.0), D(K * K);
            // An equimolar pair at 1 atm; D[b * K + a] is the pair's coefficient, scaled by 1e4 to
            // cm^2/s.
            X[a] = X[b] = 0.5;
            evaluatorOf.setState(r.T, OneAtm, X.data());
            evaluatorOf.getBinaryDiffCoeffs(K, D.data());
            ours = 1e4 * D[b * K + a];
        } else {
            ours = pureProperty(evaluatorOf, set.speciesIndex(r.species), r.T, r.property == Conductivity);
        }
        // Relative error: a result 1.02 times the reference gives 0.02, which meets a bound of
        // 0.02.
        const double error = ours / r.reference - 1.0;
        std::printf("| %s | %g | %.4g | %.4g | %+.1f %% | %.1f %% | %s |\n", label.c_str(), r.T, r.reference, ours,
                    100.0 * error, 100.0 * r.bound, r.source);
        // A reached value of 0 means the model must meet the bound.
        if (r.reached == 0.0) {
            EXPECT_LE(std::fabs(error), r.bound) << ours << " against " << r.reference;
        } else {
            // A miss, measured: the row's reason explains it, and the model
            // must not drift further.
            EXPECT_GT(std::fabs(error), r.bound) << "no longer a miss: drop its allowance";
            EXPECT_LE(std::fabs(error), r.reached) << ours << " against " << r.reference << ": " << r.why;
        }
    }
}

} // namespace
} // namespace Velkora
