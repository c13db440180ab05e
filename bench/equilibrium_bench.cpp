// Chemical equilibrium and mixture properties. First, robustness: TP and HP
// equilibria of random states over gri's elements (10^4 each) and
// ic8h18's (10^3 each), with the distribution of their Newton iterations
// and every failure counted. Then the times: the HP equilibrium of
// stoichiometric fuel-air (methane on gri, iso-octane on ic8h18) from
// 298.15 K and 1 atm, and the mixture's cp, h and s at a new temperature
// beside one pass over the species' NASA polynomials (the floor of any
// property at a new temperature), interleaved, five repetitions.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "InterleavedMain.h"

#include "support/ChemistryData.h"
#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/app/Logger.h"
#include "velkora/platform/gas/Gas.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

using namespace Velkora;

namespace
{

bool have(const std::string& name)
{
    return Velkora::testing::haveCase(name);
}

std::shared_ptr<Mechanism> load(const std::string& name)
{
    static std::map<std::string, std::shared_ptr<Mechanism>> cache;
    auto& m = cache[name];
    if (!m) {
        // The ic8h18 thermo file repeats species; its warnings are not news.
        setLogSink([](int, const std::string&) {});
        m = readChemkin(Velkora::testing::chemkinCase(name) + "chem.inp", Velkora::testing::chemkinCase(name) + "therm.dat");
        setLogSink(nullptr);
    }
    return m;
}

const char* fuelOf(const std::string& name)
{
    return name == "gri" ? "CH4:1" : "IC8H18:1";
}

// An HP equilibrium may lie above every species' data: a random mixture of
// radicals at 2500 K recombines to far more than 6000 K. The solver refuses
// those; this confirms a refusal independently: at the highest data
// temperature of the species that can form, the TP equilibrium still holds
// less enthalpy than the state did.
bool beyondDataRange(Gas& gas, const std::vector<double>& X, double T, double P)
{
    const SpeciesSet& set = gas.mechanism().speciesSet();
    std::vector<bool> present(set.nElements(), false);
    for (size_t k = 0; k < set.nSpecies(); k++) {
        for (size_t e = 0; e < set.nElements(); e++) {
            present[e] = present[e] || (X[k] > 0.0 && set.atoms(k, e) > 0.0);
        }
    }
    double top = 0.0;
    for (size_t k = 0; k < set.nSpecies(); k++) {
        bool forms = true;
        for (size_t e = 0; e < set.nElements(); e++) {
            forms = forms && (present[e] || set.atoms(k, e) == 0.0);
        }
        if (forms) {
            top = std::max(top, set.species(k).thermo.maxTemp());
        }
    }
    IdealGasMixture& m = gas.mixture();
    m.setState_TPX(T, P, X.data());
    const double h = m.enthalpyMass();
    m.setState_TPX(top, P, X.data());
    try {
        gas.equilibrate(EquilibriumPair::TP);
    } catch (const VelkoraError&) {
        return false;
    }
    return m.enthalpyMass() < h;
}

// Random states: T 300-4000 K, P 0.01-100 atm (log-uniform), one to six
// species of the mechanism with amounts spread over six decades.
void robustness(const std::string& name, int states)
{
    if (!have(name)) {
        std::printf("%s: no reference data (scripts/fetch-chemistry.sh)\n", name.c_str());
        return;
    }
    Gas gas(load(name));
    const size_t K = gas.mixture().nSpecies();
    std::mt19937 rng(20261211);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (EquilibriumPair pair : {EquilibriumPair::TP, EquilibriumPair::HP}) {
        std::vector<int> iterations, temperatures;
        int failures = 0, beyond = 0, cold = 0;
        double worstResidual = 0.0;
        auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < states; s++) {
            std::vector<double> X(K, 0.0);
            const int picks = 1 + static_cast<int>(rng() % 6);
            for (int p = 0; p < picks; p++) {
                X[rng() % K] = std::pow(10.0, -6.0 * unit(rng));
            }
            const double T = 300.0 + 3700.0 * unit(rng), P = OneAtm * std::pow(10.0, -2.0 + 4.0 * unit(rng));
            gas.mixture().setState_TPX(T, P, X.data());
            try {
                gas.equilibrate(pair);
                const EquilibriumStatistics& st = gas.equilibriumSolver().statistics();
                iterations.push_back(st.iterations);
                temperatures.push_back(st.temperatureIterations);
                cold += st.coldStarts;
                worstResidual = std::max(worstResidual, st.elementResidual);
            } catch (const VelkoraError& e) {
                if (pair == EquilibriumPair::HP && beyondDataRange(gas, X, T, P)) {
                    beyond++;
                } else if (failures++ < 3) {
                    std::printf("  failure at T %.1f K, P %.4g Pa: %s\n", T, P, e.what());
                }
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::sort(iterations.begin(), iterations.end());
        std::sort(temperatures.begin(), temperatures.end());
        auto at = [&](const std::vector<int>& v, double q) {
            return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
        };
        const int over = static_cast<int>(iterations.end() - std::upper_bound(iterations.begin(), iterations.end(), 100));
        std::printf("%-7s %s: %d states, %d failed, %d refused with the equilibrium beyond the data range "
                    "(checked); iterations min %d, median %d, 90%% %d, 99%% %d, max %d, "
                    "above 100: %d; temperatures median %d, max %d; %d cold starts; worst element residual "
                    "%.1e; %.3f ms per state\n",
                    name.c_str(), equilibriumPairName(pair), states, failures, beyond, at(iterations, 0.0),
                    at(iterations, 0.5), at(iterations, 0.9), at(iterations, 0.99),
                    iterations.empty() ? 0 : iterations.back(), over, at(temperatures, 0.5),
                    temperatures.empty() ? 0 : temperatures.back(), cold, worstResidual, 1e3 * seconds / states);
    }
}

void BM_AdiabaticFlame(benchmark::State& state, const std::string& name)
{
    if (!have(name)) {
        state.SkipWithError("no reference data (scripts/fetch-chemistry.sh)");
        return;
    }
    Gas gas(load(name));
    gas.mixture().setState_TPX(298.15, OneAtm, gas.mixture().moleFractions().data());
    gas.setEquivalenceRatio(1.0, fuelOf(name), "O2:1, N2:3.76");
    const std::vector<double> X = gas.mixture().moleFractions();
    for (auto _ : state) {
        gas.mixture().setState_TPX(298.15, OneAtm, X.data());
        gas.equilibrate(EquilibriumPair::HP);
        benchmark::DoNotOptimize(gas.mixture().temperature());
    }
    state.counters["T_ad"] = gas.mixture().temperature();
    state.counters["iterations"] = gas.equilibriumSolver().statistics().iterations;
}

// cp, h and s at a new temperature, the composition kept.
void BM_MixtureProperties(benchmark::State& state)
{
    if (!have("gri")) {
        state.SkipWithError("no reference data (scripts/fetch-chemistry.sh)");
        return;
    }
    Gas gas(load("gri"));
    IdealGasMixture& m = gas.mixture();
    gas.setEquivalenceRatio(1.0, "CH4:1", "O2:1, N2:3.76");
    m.setState_TPX(1500.0, OneAtm, m.moleFractions().data());
    gas.equilibrate(EquilibriumPair::TP); // every species present
    double T = 1500.0;
    for (auto _ : state) {
        T = T > 1600.0 ? 1500.0 : T + 0.1;
        m.setTemperature(T);
        benchmark::DoNotOptimize(m.cpMass());
        benchmark::DoNotOptimize(m.enthalpyMass());
        benchmark::DoNotOptimize(m.entropyMass());
    }
}

// The floor: cp/R, h/RT and g/RT of every species at a new temperature.
void BM_PolynomialPass(benchmark::State& state)
{
    if (!have("gri")) {
        state.SkipWithError("no reference data (scripts/fetch-chemistry.sh)");
        return;
    }
    auto mech = load("gri");
    const SpeciesThermo& thermo = mech->compiled()->thermo();
    const size_t K = thermo.nSpecies();
    std::vector<double> cp(K), h(K), g(K);
    double T = 1500.0;
    for (auto _ : state) {
        T = T > 1600.0 ? 1500.0 : T + 0.1;
        thermo.evaluate(T, cp.data(), h.data(), g.data());
        benchmark::DoNotOptimize(g.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_AdiabaticFlame, gri, std::string("gri"))->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_AdiabaticFlame, ic8h18, std::string("ic8h18"))->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MixtureProperties)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PolynomialPass)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // --times-only skips the robustness runs (for profiling the times).
    std::vector<char*> args(argv, argv + argc);
    auto timesOnly = std::find_if(args.begin(), args.end(), [](const char* a) { return std::string(a) == "--times-only"; });
    if (timesOnly == args.end()) {
        robustness("gri", 10000);
        robustness("ic8h18", 1000);
    } else {
        args.erase(timesOnly);
    }
    return runInterleaved(args);
}
