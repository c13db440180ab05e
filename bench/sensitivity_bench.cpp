// The cost of forward sensitivities to every rate multiplier at tight
// tolerances: the h2 case (10 species, 27 reactions; constant pressure, 1000
// K, 2 atm) integrated to 1 ms at rtol 1e-10, atol 1e-16, with the
// sensitivities' tolerances at 1e-8 and 1e-10, beside the same run without
// sensitivities. Interleaved, five repetitions, medians; the goal is at most
// 20 times the run without.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "InterleavedMain.h"

#include "support/ChemistryData.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/reactors/IdealGasReactor.h"
#include "velkora/platform/reactors/ReactorNet.h"
#include "velkora/platform/thermo/Composition.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

using namespace Velkora;

namespace
{

void BM_H2Ignition(benchmark::State& state, bool sensitivities)
{
    if (!Velkora::testing::haveCase("h2")) {
        state.SkipWithError("no reference data (scripts/fetch-chemistry.sh)");
        return;
    }
    const std::string dir = Velkora::testing::chemkinCase("h2");
    auto mech = readChemkin(dir + "chem.inp", dir + "therm.dat");
    std::vector<double> X = parseComposition("bench", "H2:1, O2:1, N2:3.76", mech->speciesSet());
    long steps = 0;
    for (auto _ : state) {
        auto r = std::make_shared<IdealGasReactor>(mech, IdealGasReactor::ConstantPressure, 1000.0, 2 * OneAtm,
                                                   X.data());
        r->setSensitivitiesEnabled(sensitivities);
        std::vector<std::shared_ptr<ReactorBase>> list = {r};
        ReactorNet net(list);
        net.setTolerances(1e-10, 1e-16);
        net.setSensitivityTolerances(1e-8, 1e-10);
        net.advance(1e-3);
        benchmark::DoNotOptimize(r->temperature());
        steps = net.statistics().steps;
    }
    state.counters["steps"] = double(steps);
    state.counters["parameters"] = sensitivities ? double(mech->nReactions()) : 0.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_H2Ignition, without_sensitivities, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_H2Ignition, with_27_sensitivities, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return runInterleaved(std::vector<char*>(argv, argv + argc));
}
