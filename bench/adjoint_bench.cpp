// Sensitivities of an ignition delay to every reaction: the adjoint (one
// forward pass with checkpoints, one backward pass) beside one ignition
// without sensitivities to the same time, and beside the forward
// sensitivities of every reaction, on GRI-Mech 3.0 (325 reactions) and, where
// the forward way is out of reach, iso-octane (3796). Constant pressure; the
// chemFoam cases' initial states; rtol 1e-7, atol 1e-14, sensitivities at
// rtol 1e-6, atol 1e-8. Interleaved repetitions, medians of CPU time.
//
//   adjoint_bench [--reps=3] [--cases=gri,ic8h18] [--no-forward]
//
// --no-forward leaves the forward sensitivities out (for profiles).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/ChemistryData.h"
#include "velkora/platform/app/Logger.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/reactors/IdealGasReactor.h"
#include "velkora/platform/reactors/ReactorNet.h"
#include "velkora/platform/thermo/Composition.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

using namespace Velkora;

namespace
{

struct Case
{
    std::string name;
    double T, P_atm;
    const char* composition;
};

double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

std::unique_ptr<ReactorNet> network(const std::shared_ptr<Mechanism>& m, const Case& c, bool sensitivities,
                                    std::shared_ptr<IdealGasReactor>* reactor = nullptr)
{
    std::vector<double> X = parseComposition("bench", c.composition, m->speciesSet());
    auto r = std::make_shared<IdealGasReactor>(m, IdealGasReactor::ConstantPressure, c.T, c.P_atm * OneAtm, X.data());
    r->setSensitivitiesEnabled(sensitivities);
    if (reactor) {
        *reactor = r;
    }
    auto net = std::make_unique<ReactorNet>(std::vector<std::shared_ptr<ReactorBase>>{r});
    net->setTolerances(1e-7, 1e-14);
    net->setSensitivityTolerances(1e-6, 1e-8); // the defaults; the adjoint's backward pass takes them too
    return net;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int reps = 3;
    std::string which = "gri,ic8h18";
    bool forwardWanted = true;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--reps=", 7) == 0) {
            reps = std::max(1, std::atoi(argv[i] + 7));
        } else if (std::strcmp(argv[i], "--no-forward") == 0) {
            forwardWanted = false;
        } else if (std::strncmp(argv[i], "--cases=", 8) == 0) {
            which = argv[i] + 8;
        }
    }
    const Case all[] = {{"gri", 1000.0, 13.5, "CH4:0.5, O2:1, N2:3.76"},
                        {"ic8h18", 800.0, 50.0, "IC8H18:1, O2:12.5, N2:47"}};
    setLogSink([](int, const std::string&) {}); // the large thermo file repeats species
    std::printf("Ignition-delay sensitivities to every reaction, CPU seconds, median of %d interleaved repetitions "
                "(rtol 1e-7, atol 1e-14)\n",
                reps);
    std::printf("%-8s %10s %12s %12s %14s %10s %10s %12s %11s %10s\n", "case", "reactions", "ignition", "adjoint",
                "forward sens", "adj/ign", "fwd/adj", "checkpoints", "back steps", "memory MB");
    for (const Case& c : all) {
        if (which.find(c.name) == std::string::npos) {
            continue;
        }
        if (!Velkora::testing::haveCase(c.name)) {
            std::printf("%-8s no reference data (scripts/fetch-chemistry.sh)\n", c.name.c_str());
            continue;
        }
        const std::string dir = Velkora::testing::chemkinCase(c.name);
        auto m = readChemkin(dir + "chem.inp", dir + "therm.dat");
        // 3796 forward systems of 875 components each: out of reach.
        const bool forward = forwardWanted && c.name == "gri";
        std::vector<double> ign, adj, fwd;
        double tau = 0.0;
        ReactorNet::AdjointStatistics stats;
        for (int r = 0; r < reps; r++) {
            {
                auto net = network(m, c, false);
                std::vector<double> s(net->nParameters());
                double t0 = cpuSeconds();
                tau = net->ignitionSensitivities(0, 400.0, s.data(), s.size());
                adj.push_back(cpuSeconds() - t0);
                stats = net->adjointStatistics();
            }
            {
                auto net = network(m, c, false);
                double t0 = cpuSeconds();
                net->advance(tau);
                ign.push_back(cpuSeconds() - t0);
            }
            if (forward) {
                auto net = network(m, c, true);
                double t0 = cpuSeconds();
                net->advance(tau);
                fwd.push_back(cpuSeconds() - t0);
            }
        }
        const size_t n = m->speciesSet().nSpecies() + 1;
        // A checkpoint keeps the Nordsieck history (up to 6 vectors); the
        // Hermite interpolation two vectors per forward step.
        const double memory = (double(stats.checkpoints) * 6.0 + 2.0 * double(stats.forwardSteps)) * double(n) * 8.0 / 1e6;
        const double i = median(ign), a = median(adj);
        if (forward) {
            const double f = median(fwd);
            std::printf("%-8s %10zu %12.4f %12.4f %14.4f %10.2f %10.1f %12d %11ld %10.2f\n", c.name.c_str(),
                        m->nReactions(), i, a, f, a / i, f / a, stats.checkpoints, stats.backwardSteps, memory);
        } else {
            std::printf("%-8s %10zu %12.4f %12.4f %14s %10.2f %10s %12d %11ld %10.2f\n", c.name.c_str(),
                        m->nReactions(), i, a, "-", a / i, "-", stats.checkpoints, stats.backwardSteps, memory);
        }
        std::printf("         tau %.6e s, forward steps %ld\n", tau, stats.forwardSteps);
    }
    return 0;
}
