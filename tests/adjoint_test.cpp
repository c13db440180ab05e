// Adjoint sensitivities of ignition delays to every rate multiplier, against
// central differences of two ignitions with one multiplier scaled by 1 +- 1e-3
// for the ten reactions of largest sensitivity; and what is refused.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChemistryData.h"
#include "support/ErrorText.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/reactors/IdealGasReactor.h"
#include "velkora/platform/reactors/ReactorNet.h"
#include "velkora/platform/thermo/Composition.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{
namespace
{

using namespace testing;

// One reference case: the mechanism directory's name, the reactor kind, the initial temperature in
// K and pressure in atmospheres, and a composition string parsed against the mechanism's species.
struct Case
{
    const char* name;
    IdealGasReactor::Kind kind;
    double T, P_atm;
    const char* composition;
};

// Builds a fresh one-reactor network for a case, converting the pressure from atmospheres with
// OneAtm; the tight tolerances keep integration error well below the small changes in delay that
// the central differences below measure.
std::unique_ptr<ReactorNet> network(const std::shared_ptr<Mechanism>& m, const Case& c)
{
    std::vector<double> X = parseComposition("test", c.composition, m->speciesSet());
    auto r = std::make_shared<IdealGasReactor>(m, c.kind, c.T, c.P_atm * OneAtm, X.data());
    auto net = std::make_unique<ReactorNet>(std::vector<std::shared_ptr<ReactorBase>>{r});
    net->setTolerances(1e-10, 1e-16);
    return net;
}

// Each case computes every d ln tau / d ln k in one adjoint call, then checks the ten largest
// against central differences, each from two more ignitions.
TEST(IgnitionAdjoint, EveryReactionAtOnceAsDifferencesOfTwoIgnitionsGiveIt)
{
    const Case cases[] = {
        {"h2", IdealGasReactor::ConstantPressure, 1000.0, 2.0, "H2:1, O2:1, N2:3.76"},
        {"gri", IdealGasReactor::ConstantPressure, 1000.0, 13.5, "CH4:0.5, O2:1, N2:3.76"},
        {"gri", IdealGasReactor::ConstantVolume, 1100.0, 10.0, "CH4:0.5, O2:1, N2:3.76"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.kind == IdealGasReactor::ConstantPressure ? " at constant pressure"
                                                                                      : " at constant volume"));
        VELKORA_REQUIRE_CASE(c.name);
        auto m = readChemkin(chemkinCase(c.name) + "chem.inp", chemkinCase(c.name) + "therm.dat");
        auto net = network(m, c);
        std::vector<double> s(net->nParameters());
        // Ignition is the time component 0 reaches its initial value plus the rise; the error text
        // of the next test shows 1000 + 400 = 1400 K for the h2 case. The call returns tau and
        // fills s.
        const double tau = net->ignitionSensitivities(0, 400.0, s.data(), s.size());
        EXPECT_GT(tau, 0.0);
        EXPECT_GT(net->adjointStatistics().forwardSteps, 0);
        EXPECT_GT(net->adjointStatistics().backwardSteps, 0);
        EXPECT_EQ(net->time(), 0.0); // the network's own integration untouched
        // The ten largest |d ln tau / d ln k|.
        std::vector<size_t> order(s.size());
        // Fills order with 0..n-1, and the sort reorders these reaction indices by decreasing |s|.
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return std::fabs(s[a]) > std::fabs(s[b]); });
        const double e = 1e-3;
        for (size_t rank = 0; rank < 10; rank++) {
            const size_t i = order[rank];
            // Each delay builds a new network so that one multiplier change affects only that run;
            // the sensitivity buffer must be passed but its contents are ignored.
            auto delay = [&](double scale) {
                auto other = network(m, c);
                other->setRateMultiplier(i, scale);
                std::vector<double> unused(other->nParameters());
                return other->ignitionSensitivities(0, 400.0, unused.data(), unused.size());
            };
            // A central difference in log space: ln(1.001) - ln(0.999) is about 0.002, so delays
            // of tau * 1.0005 and tau * 0.9995 give fd of about 0.001 / 0.002 = 0.5.
            const double fd = (std::log(delay(1.0 + e)) - std::log(delay(1.0 - e))) / (std::log1p(e) - std::log1p(-e));
            // The bound is 1 % of fd, with a floor of 1e-3 so that an fd near zero is not held to
            // a vanishing bound.
            EXPECT_NEAR(s[i], fd, std::max(0.01 * std::fabs(fd), 1e-3))
                << "reaction " << i << ": " << m->reaction(i)->equation();
        }
    }
}

TEST(IgnitionAdjoint, RefusesWhatItCannotDo)
{
    VELKORA_REQUIRE_CASE("h2");
    auto m = readChemkin(chemkinCase("h2") + "chem.inp", chemkinCase("h2") + "therm.dat");
    const Case h2 = {"h2", IdealGasReactor::ConstantPressure, 1000.0, 2.0, "H2:1, O2:1, N2:3.76"};
    auto net = network(m, h2);
    std::vector<double> s(net->nParameters());
    // With an end time of 1e-4 s the rise is never reached, so the call must fail.
    net->setEndTime(1e-4); // ignition comes at 2.2e-4 s
    const std::string notReached = errorOf([&] { net->ignitionSensitivities(0, 400.0, s.data(), s.size()); });
    // rfind(prefix, 0) == 0 tests only the start of the message, because the text goes on with the
    // temperature the component reached.
    EXPECT_EQ(notReached.rfind("ReactorNet::ignitionSensitivities: Component 0 does not reach 1400 before the end "
                               "time 0.0001 s (it is at ",
                               0),
              0u)
        << notReached;
    // One slot short: the h2 mechanism has 27 reactions, so 26 values are refused.
    EXPECT_EQ(errorOf([&] { net->ignitionSensitivities(0, 400.0, s.data(), 26); }),
              "ReactorNet::ignitionSensitivities: The buffer holds 26 values; the network has 27 reactions.");
    EXPECT_EQ(errorOf([&] { net->ignitionSensitivities(0, -1.0, s.data(), s.size()); }),
              "ReactorNet::ignitionSensitivities: The temperature rise must be positive and finite, not -1.");
    // Two reactors in one network.
    std::vector<double> X = parseComposition("test", h2.composition, m->speciesSet());
    auto a = std::make_shared<IdealGasReactor>(m, h2.kind, 1000.0, 2 * OneAtm, X.data());
    auto b = std::make_shared<IdealGasReactor>(m, h2.kind, 1100.0, 2 * OneAtm, X.data());
    ReactorNet two({a, b});
    std::vector<double> s2(two.nParameters());
    EXPECT_EQ(errorOf([&] { two.ignitionSensitivities(0, 400.0, s2.data(), s2.size()); }),
              "ReactorNet::ignitionSensitivities: Ignition sensitivities need a network of a single ideal-gas "
              "reactor; this one has 2 reactors, the first a IdealGasReactor.");
    // Parameters count from 0, so 27 is one past the last of the 27 reactions.
    EXPECT_EQ(errorOf([&] { net->setRateMultiplier(27, 2.0); }),
              "ReactorNet::setRateMultiplier: Parameter 27 out of range (the network has 27).");
}

} // namespace
} // namespace Velkora

namespace Velkora
{
namespace
{

// A state component at a fixed time: the adjoint's d ln y / d ln k of every
// reaction against the forward sensitivities of the same network, late in
// the h2 case's induction, for the temperature and OH.
TEST(ComponentAdjoint, AgreesWithTheForwardSensitivities)
{
    VELKORA_REQUIRE_CASE("h2");
    auto m = readChemkin(chemkinCase("h2") + "chem.inp", chemkinCase("h2") + "therm.dat");
    const Case h2 = {"h2", IdealGasReactor::ConstantPressure, 1000.0, 2.0, "H2:1, O2:1, N2:3.76"};
    const double time = 2.0e-4;
    for (const char* name : {"temperature", "OH"}) {
        SCOPED_TRACE(name);
        auto adjoint = network(m, h2);
        std::vector<double> s(adjoint->nParameters());
        // The index of the named component of reactor 0; the comparison below treats index 0 as
        // the temperature.
        const size_t c = adjoint->globalComponentIndex(name, 0);
        // Returns the component's value at time and fills s, while the network's own time stays at
        // 0.
        const double value = adjoint->componentSensitivities(c, time, s.data(), s.size());
        EXPECT_EQ(adjoint->time(), 0.0);

        std::vector<double> X = parseComposition("test", h2.composition, m->speciesSet());
        auto r = std::make_shared<IdealGasReactor>(m, h2.kind, h2.T, h2.P_atm * OneAtm, X.data());
        // The reference network integrates the forward sensitivities alongside the state, with
        // tolerances of their own for the sensitivities.
        r->setSensitivitiesEnabled(true);
        ReactorNet forward({r});
        forward.setTolerances(1e-10, 1e-16);
        forward.setSensitivityTolerances(1e-8, 1e-12);
        forward.advance(time);
        // The two integrations take their own steps: the values agree to
        // their tolerances.
        EXPECT_NEAR(value, c == 0 ? r->temperature() : r->massFraction(name), 1e-5 * std::fabs(value));
        // The bound is 1e-3 of the largest |s|, so small sensitivities are compared in absolute
        // terms, not relative to their own size.
        double largest = 0.0;
        for (size_t i = 0; i < s.size(); i++) {
            largest = std::max(largest, std::fabs(s[i]));
        }
        for (size_t i = 0; i < s.size(); i++) {
            EXPECT_NEAR(s[i], forward.sensitivity(c, i), 1e-3 * largest) << "reaction " << i;
        }
    }
}

} // namespace
} // namespace Velkora
