// Two flames of one mechanism and one transport evaluator, solved in two
// threads at once, give exactly what each gives alone: a flame shares only
// the mechanism's read-only data.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "velkora/platform/flame/LaminarFlame.h"
#include "velkora/platform/gas/Gas.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/input/ChemkinTransport.h"

namespace Velkora
{
namespace
{

TEST(LaminarFlame, TwoFlamesInTwoThreadsMatchTheirSerialSolutions)
{
    const std::string path = std::string(VELKORA_DATA_DIR) + "/burke2011-h2.inp";
    std::shared_ptr<Mechanism> mech = readChemkin(path, "");
    auto transport = newGasTransport(mech->speciesSet(), transportDataOf(mech->speciesSet(), path), "mixture-averaged");
    auto inlet = [&](double phi) {
        Gas gas(mech);
        gas.setEquivalenceRatio(phi, "H2:1", "O2:1, N2:3.76");
        return gas.mixture().massFractions();
    };
    auto solve = [&](double phi, std::vector<double>* solution) {
        LaminarFlame flame(LaminarFlame::Kind::Free, mech, *transport, 298.0, 101325.0, inlet(phi), 0.01);
        flame.solveFlame(0);
        *solution = flame.solution();
    };
    std::vector<double> serialA, serialB, parallelA, parallelB;
    solve(0.8, &serialA);
    solve(1.5, &serialB);
    std::thread a(solve, 0.8, &parallelA);
    std::thread b(solve, 1.5, &parallelB);
    a.join();
    b.join();
    EXPECT_EQ(parallelA, serialA);
    EXPECT_EQ(parallelB, serialB);
    EXPECT_NE(serialA, serialB);
}

} // namespace
} // namespace Velkora
