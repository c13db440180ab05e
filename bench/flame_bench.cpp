// Premixed flames from the default start to the final refined grid: the
// stoichiometric methane-air free flame (GRI-Mech 3.0 with its transport
// data, mixture-averaged, gradient 0.1, curvature 0.2, 300 K, 1 atm), the
// stoichiometric hydrogen-air flame (Burke et al., 298 K), and the methane
// curve of 10 equivalence ratios (0.6-1.5) by continuation from phi = 1, as
// the example computes it. Interleaved repetitions, medians of CPU time.
// Then, on the methane flame's final grid: where a solve's time goes, and
// one Jacobian against the factorizations: the block-tridiagonal one the
// flame uses and a band LU of the same matrix's band (half-bandwidth
// 2 nv - 1), the floor of a banded solver; and the methane flame with the
// chemistry's Jacobian columns by differences instead of analytic.
//
//   flame_bench [--reps=3]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ChemistryData.h"
#include "velkora/platform/app/Logger.h"
#include "velkora/platform/flame/LaminarFlame.h"
#include "velkora/platform/gas/Gas.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/input/ChemkinTransport.h"
#include "velkora/platform/numerics/BandLU.h"
#include "velkora/platform/thermo/PhysicalConstants.h"
#include "velkora/platform/thermo/SpeciesThermo.h"

using namespace Velkora;

namespace
{

// Reads the calling thread's CPU clock, so time other threads or other processes take is not
// counted; the timespec becomes seconds, e.g. 2 s and 500000000 ns give 2.5.
double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

// Sorts its own copy and takes the element at size/2, which for an even count is the upper of the
// two middle values: {1, 3, 2, 4} sorts to {1, 2, 3, 4} and gives 3. Every caller passes at least
// one timing, since reps is at least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One fuel's data for the flames; transport is filled in after construction, because building it
// needs the mechanism's species set.
struct Chemistry
{
    std::shared_ptr<Mechanism> mechanism;
    std::shared_ptr<GasTransport> transport;
    std::string fuel;
    double T;
};

// A fresh Gas for each call, so the ratio is set on nothing left over from earlier calls; the
// flame takes the resulting mass fractions as its inlet.
std::vector<double> fuelAir(const Chemistry& c, double phi)
{
    Gas gas(c.mechanism);
    gas.setEquivalenceRatio(phi, c.fuel, "O2:1, N2:3.76");
    return gas.mixture().massFractions();
}

// A free flame at 101325 Pa from the inlet temperature of c; analytic false makes the chemistry's
// Jacobian columns come from differences instead.
std::unique_ptr<LaminarFlame> solveFlame(const Chemistry& c, double phi, double width, bool analytic = true)
{
    auto f = std::make_unique<LaminarFlame>(LaminarFlame::Kind::Free, c.mechanism, *c.transport, c.T, 101325.0,
                                            fuelAir(c, phi), width);
    f->setAnalyticChemistry(analytic);
    f->solveFlame(0);
    return f;
}

// Continuation: phi 1 is solved and saved, then each lean ratio starts from the one before; the -1
// entry restores the phi 1 solution so that 1.1 starts from it, not from 0.6. With phi 1 that
// makes the 10 ratios.
void solveCurve(const Chemistry& c)
{
    auto f = solveFlame(c, 1.0, 0.03);
    const std::string saved = "flame_bench_start.tmp";
    f->save(saved);
    for (double phi : {0.9, 0.8, 0.7, 0.6, -1.0, 1.1, 1.2, 1.3, 1.4, 1.5}) {
        if (phi < 0.0) {
            f->restore(saved);
            continue;
        }
        f->setInlet(c.T, 101325.0, fuelAir(c, phi));
        f->solveFlame(0);
    }
    // The saved start is only needed within one curve; each curve writes it anew.
    std::remove(saved.c_str());
}

void report(const char* name, const LaminarFlame& f)
{
    // The counters and section times are those the flame accumulated over its whole solve,
    // including every grid.
    std::printf("%s: S_L %.4f m/s, %zu points, %ld Newton iterations, %ld Jacobians, %ld time steps, %ld grids;\n"
                "    residuals %.2f s, Jacobians %.2f s, factorizations %.2f s\n",
                name, f.burningVelocity(), f.nPoints(), f.newtonIterations(), f.jacobianEvaluations(), f.timeSteps(),
                f.gridsSolved(), f.residualSeconds(), f.jacobianSeconds(), f.factorSeconds());
}

// Seconds per call of `f`, the median of 5 timings of enough calls for 0.2 s.
double perCall(const std::function<void()>& f)
{
    // The first call measures one call and warms caches; once is floored at 1e-7 s so n stays
    // finite. Once 2 ms gives n = 100 calls per timing.
    double t0 = cpuSeconds();
    f();
    double once = std::max(cpuSeconds() - t0, 1e-7);
    int n = std::max(1, int(0.2 / once));
    std::vector<double> times;
    for (int r = 0; r < 5; r++) {
        t0 = cpuSeconds();
        for (int i = 0; i < n; i++) {
            f();
        }
        times.push_back((cpuSeconds() - t0) / n);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    int reps = 3;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--reps=", 7) == 0) {
            reps = std::max(1, std::atoi(argv[i] + 7));
        }
    }
    // Without the gri data nothing here can run, so the program ends with success rather than
    // failing.
    if (!Velkora::testing::haveCase("gri")) {
        std::printf("flame_bench: no reference data (scripts/fetch-chemistry.sh); skipped\n");
        return 0;
    }
    // Silences the log so its output does not mix with the report.
    setLogLevel(0);
    const std::string dir = Velkora::testing::chemkinCase("gri");
    const std::string data = VELKORA_DATA_DIR;
    // The transport is left null here and built just below from the mechanism's species set.
    Chemistry ch4{readChemkin(dir + "chem.inp", dir + "therm.dat"), nullptr, "CH4:1", 300.0};
    ch4.transport = newGasTransport(ch4.mechanism->speciesSet(),
                                    readTransportData(data + "/gri30-tran.dat", ch4.mechanism->speciesSet()),
                                    "mixture-averaged");
    Chemistry h2{readChemkin(data + "/burke2011-h2.inp", ""), nullptr, "H2:1", 298.0};
    // The hydrogen transport data come from the same input file as the mechanism.
    h2.transport = newGasTransport(h2.mechanism->speciesSet(),
                                   transportDataOf(h2.mechanism->speciesSet(), data + "/burke2011-h2.inp"),
                                   "mixture-averaged");

    std::map<std::string, std::vector<double>> times;
    std::unique_ptr<LaminarFlame> methane, hydrogen;
    // A fixed seed makes the shuffled order the same on every run; each repetition runs the four
    // jobs in a new order.
    std::mt19937 shuffle(7);
    for (int r = 0; r < reps; r++) {
        std::vector<int> order = {0, 1, 2, 3};
        std::shuffle(order.begin(), order.end(), shuffle);
        for (int which : order) {
            double t0 = cpuSeconds();
            if (which == 0) {
                // Kept from the last repetition for the report and for the measurements on its
                // final grid.
                methane = solveFlame(ch4, 1.0, 0.03);
                times["CH4 flame"].push_back(cpuSeconds() - t0);
            } else if (which == 1) {
                hydrogen = solveFlame(h2, 1.0, 0.01);
                times["H2 flame"].push_back(cpuSeconds() - t0);
            } else if (which == 2) {
                solveCurve(ch4);
                times["CH4 curve"].push_back(cpuSeconds() - t0);
            } else {
                // Only its time is wanted; the flame is discarded.
                solveFlame(ch4, 1.0, 0.03, false);
                times["CH4 flame, chemistry by differences"].push_back(cpuSeconds() - t0);
            }
        }
    }
    const double one = median(times["CH4 flame"]), curve = median(times["CH4 curve"]);
    std::printf("medians of %d interleaved repetitions, CPU seconds:\n", reps);
    std::printf("  CH4-air free flame, phi 1:        %7.3f s (goal 5 s)\n", one);
    std::printf("  H2-air free flame, phi 1:         %7.3f s (goal 0.5 s)\n", median(times["H2 flame"]));
    std::printf("  CH4-air curve, 10 ratios:         %7.3f s = %.2f times one flame (goal 4)\n", curve, curve / one);
    std::printf("  CH4-air flame, chemistry's Jacobian columns by differences: %7.3f s = %.2f times the analytic\n",
                median(times["CH4 flame, chemistry by differences"]),
                median(times["CH4 flame, chemistry by differences"]) / one);
    // Both pointers are set, since every repetition runs jobs 0 and 1 and reps is at least 1.
    report("CH4 flame (last repetition)", *methane);
    report("H2 flame (last repetition)", *hydrogen);

    // One Jacobian and the factorizations on the methane flame's final grid.
    std::vector<double> x = methane->solution();
    // All zeros, handed to the block refactorization below.
    std::vector<int> mask(x.size(), 0);
    std::vector<double> r(x.size());
    const double residual = perCall([&] { methane->evalResidual(x.data(), r.data(), 0.0, 0); });
    const double jacobian = perCall([&] { methane->evalJacobian(x.data()); });
    // Timed with the chemistry by differences, then the flag is set back to analytic.
    methane->setAnalyticChemistry(false);
    const double jacobianDifferences = perCall([&] { methane->evalJacobian(x.data()); });
    methane->setAnalyticChemistry(true);
    const double block = perCall([&] { methane->jacobian().refactorTransient(0.0, mask.data()); });
    // Half-bandwidth 2 nv - 1 on each side: nComponents 10 would give bw 19, so up to 39 entries
    // per column.
    const size_t n = x.size(), bw = 2 * methane->nComponents() - 1;
    BandLU band;
    band.resize(n, bw, bw);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // The fill is inside the timing. The diagonal 4 bw outweighs the at most 2 bw off-diagonal
    // entries of a row, each under 1 in size, so the matrix is diagonally dominant; gen advances,
    // so every call factors new values.
    const double bandLU = perCall([&] {
        band.clear();
        for (size_t j = 0; j < n; j++) {
            // The test j > bw keeps the unsigned j - bw from wrapping below zero.
            for (size_t i = j > bw ? j - bw : 0; i <= std::min(n - 1, j + bw); i++) {
                band(i, j) = (i == j ? 4.0 * bw : 0.0) + u(gen);
            }
        }
        band.factor();
    });
    // The two parts of a residual that cost: the rates at every point, the
    // transport properties at every interval's midpoint.
    const size_t K = methane->nSpecies(), N = methane->nPoints();
    auto kinetics = ch4.mechanism->newKinetics();
    const SpeciesThermo& thermo = ch4.mechanism->compiled()->thermo();
    SpeciesThermoState state;
    std::vector<double> C(K), X(K), Xm(K), D(K);
    const std::vector<double>& W = ch4.mechanism->speciesSet().molarMasses();
    // Per point, concentrations C_k = rho Y_k / W_k, then all net production rates: rho 1, Y 0.1
    // and W 0.016 give C 6.25.
    const double rates = perCall([&] {
        for (size_t j = 0; j < N; j++) {
            thermo.update(methane->temperatureAt(j), state);
            const double rho = methane->densityAt(j);
            for (size_t k = 0; k < K; k++) {
                C[k] = rho * methane->massFractionAt(j, k) / W[k];
            }
            kinetics->update(state, C.data());
            kinetics->getNetProductionRates(D.data());
        }
    });
    // A separate object from ch4.transport, so setting its state leaves the flame's transport
    // alone.
    GasTransport transport(*ch4.transport);
    const double properties = perCall([&] {
        // Written j + 1 < N so that N of 0 cannot wrap; the loop covers N - 1 midpoints.
        for (size_t j = 0; j + 1 < N; j++) {
            methane->moleFractionsAt(j, X.data());
            methane->moleFractionsAt(j + 1, Xm.data());
            for (size_t k = 0; k < K; k++) {
                // The mean of the two points' mole fractions, clipped at zero so a slightly
                // negative value on the grid cannot enter the transport properties.
                Xm[k] = std::max(0.5 * (X[k] + Xm[k]), 0.0);
            }
            transport.setState(0.5 * (methane->temperatureAt(j) + methane->temperatureAt(j + 1)), 101325.0, Xm.data());
            transport.getMixDiffCoeffs(D.data());
            benchmark::DoNotOptimize(transport.thermalConductivity());
        }
    });
    std::printf("one residual on the final grid: %.2f ms, of which the rates at %zu points %.2f ms, the transport "
                "properties at %zu midpoints %.2f ms\n",
                1e3 * residual, N, 1e3 * rates, N - 1, 1e3 * properties);
    // The ratios set one Jacobian against residuals and against the block factorization, and the
    // band LU against the block one.
    std::printf("on the final grid (%zu points, %zu unknowns): one residual %.2f ms; one Jacobian %.2f ms = %.1f "
                "residuals;\n    block factorization %.2f ms (the Jacobian %.2f times it); band LU %.2f ms "
                "(filled and factored; %.2f times the block one)\n",
                methane->nPoints(), n, 1e3 * residual, 1e3 * jacobian, jacobian / residual, 1e3 * block,
                jacobian / block, 1e3 * bandLU, bandLU / block);
    std::printf("    one Jacobian with the chemistry's columns by differences %.2f ms (%.2f times the analytic)\n",
                1e3 * jacobianDifferences, jacobianDifferences / jacobian);
    return 0;
}
