// The flame module of the C interface; it owns the flame registry.
#include "velkora/platform/flame/flame_capi.h"

#include <algorithm>

#include "velkora/interface/argumentChecks.h"
#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/platform/flame/LaminarFlame.h"
#include "velkora/platform/kinetics/Mechanism.h"
#include "velkora/platform/thermo/Composition.h"

namespace Velkora
{
// Static storage of the flame registry; it starts null.
template <> Cabinet<LaminarFlame>::Storage* Cabinet<LaminarFlame>::s_storage = nullptr;
}

using namespace Velkora;

namespace
{

// Looks up the flame by handle and runs f on it inside guarded, so a bad handle fails like any
// other error thrown by f: -1 for the library's own errors, -999 for anything else, with the
// reason on the error stack.
template <typename F>
int intResult(int flame, F&& f)
{
    return guarded(-1, -999, [&]() -> int {
        return f(*Cabinet<LaminarFlame>::at(flame));
    });
}

template <typename F>
double doubleResult(int flame, F&& f)
{
    // Both failure values are -999.999, so a caller of a double function cannot tell the kinds of
    // failure apart by the result alone and must read the error stack.
    return guarded(-999.999, -999.999, [&]() -> double {
        return f(*Cabinet<LaminarFlame>::at(flame));
    });
}

// Mass fractions of a text of mole fractions.
std::vector<double> massFractionsOf(const char* procedure, const char* composition, const SpeciesSet& species)
{
    // parseComposition turns the "NAME:VALUE" text into mole fractions in the species set's order;
    // checkText refuses a null text first.
    std::vector<double> Y = parseComposition(procedure, checkText(procedure, "composition", composition), species);
    const std::vector<double>& W = species.molarMasses();
    // Scaling each mole fraction by its molar mass gives values proportional to mass fractions
    // whose sum is the mean molar mass. For example, X = {0.5, 0.5} with W = {2, 32} gives {1,
    // 16}, which sum to 17. They are passed on without being divided by that sum.
    for (size_t k = 0; k < Y.size(); k++) {
        Y[k] *= W[k];
    }
    return Y;
}

int newFlame(const char* procedure, LaminarFlame::Kind kind, int mech, int transport, double T, double P,
             const char* composition, double width, double massFlux)
{
    // Shared builder of both flame kinds. The mechanism is looked up before the transport, so a
    // bad mechanism handle is the one reported when both are bad.
    return guarded(-1, -999, [&]() -> int {
        std::shared_ptr<const Mechanism> m = Cabinet<Mechanism>::at(mech);
        // The transport handle may hold any evaluator, so it is checked with a dynamic_cast. Only
        // a GasTransport is accepted, and any other kind ends in the error below, which becomes
        // -1.
        auto* gas = dynamic_cast<GasTransport*>(Cabinet<Transport>::at(transport).get());
        if (gas == nullptr) {
            throw VelkoraError(procedure, "Transport handle {} is not a kinetic-theory gas evaluator.", transport);
        }
        std::vector<double> Y = massFractionsOf(procedure, composition, m->speciesSet());
        // The new flame gets the mechanism's shared pointer and the evaluator by reference; add
        // returns the handle that the caller receives.
        return Cabinet<LaminarFlame>::add(std::make_shared<LaminarFlame>(kind, m, *gas, T, P, Y, width, massFlux));
    });
}

// Copies one value per point into the caller's array.
template <typename F>
int perPoint(const char* procedure, int flame, int n, double* out, F&& value)
{
    // Generic per-point reader. checkOutput is given n, the count the flame needs and the array
    // before anything is written, so a refused call leaves the array untouched.
    return intResult(flame, [&](LaminarFlame& f) {
        checkOutput(procedure, n, f.nPoints(), out);
        for (size_t j = 0; j < f.nPoints(); j++) {
            out[j] = value(f, j);
        }
        return 0;
    });
}

} // namespace

extern "C" {

int flame_newFree(int mech, int transport, double T, double P, const char* composition, double width)
{
    // A free flame has no given mass flux, so 0 is passed; its flux comes out of the solve.
    return newFlame("flame_newFree", LaminarFlame::Kind::Free, mech, transport, T, P, composition, width, 0.0);
}

int flame_newBurner(int mech, int transport, double T, double P, const char* composition, double width,
                    double massFlux)
{
    return newFlame("flame_newBurner", LaminarFlame::Kind::Burner, mech, transport, T, P, composition, width,
                    massFlux);
}

int flame_del(int flame)
{
    return guarded(-1, -999, [&]() -> int {
        Cabinet<LaminarFlame>::del(flame);
        return 0;
    });
}

int flame_cabinetSize(void)
{
    return guarded(-1, -999, [&]() -> int {
        return Cabinet<LaminarFlame>::size();
    });
}

int flame_solve(int flame, int loglevel)
{
    // The comma operator discards solveFlame's result and returns 0. The same form is used by
    // every setter below that returns 0.
    return intResult(flame, [&](LaminarFlame& f) { return f.solveFlame(loglevel), 0; });
}

double flame_burningVelocity(int flame)
{
    return doubleResult(flame, [](LaminarFlame& f) { return f.burningVelocity(); });
}

double flame_massFlux(int flame)
{
    return doubleResult(flame, [](LaminarFlame& f) { return f.massFlux(); });
}

int flame_nPoints(int flame)
{
    return intResult(flame, [](LaminarFlame& f) { return static_cast<int>(f.nPoints()); });
}

int flame_nSpecies(int flame)
{
    return intResult(flame, [](LaminarFlame& f) { return static_cast<int>(f.nSpecies()); });
}

int flame_setInlet(int flame, double T, double P, const char* composition)
{
    return intResult(flame, [&](LaminarFlame& f) {
        // The composition is read against this flame's own mechanism species, so the names must be
        // the mechanism's.
        f.setInlet(T, P, massFractionsOf("flame_setInlet", composition, f.mechanism().speciesSet()));
        return 0;
    });
}

int flame_setMassFlux(int flame, double massFlux)
{
    return intResult(flame, [&](LaminarFlame& f) { return f.setMassFlux(massFlux), 0; });
}

int flame_setFixedTemperature(int flame, double T)
{
    return intResult(flame, [&](LaminarFlame& f) { return f.setFixedTemperature(T), 0; });
}

double flame_fixedTemperature(int flame)
{
    return doubleResult(flame, [](LaminarFlame& f) { return f.fixedTemperature(); });
}

int flame_setRefineCriteria(int flame, double ratio, double slope, double curve, double prune)
{
    return intResult(flame, [&](LaminarFlame& f) { return f.setRefineCriteria(ratio, slope, curve, prune), 0; });
}

int flame_refineCriteria(int flame, int n, double* out)
{
    return intResult(flame, [&](LaminarFlame& f) {
        // Exactly four values are written, in the order ratio, slope, curve, prune.
        checkOutput("flame_refineCriteria", n, 4, out);
        const RefineCriteria& c = f.refineCriteria();
        out[0] = c.ratio;
        out[1] = c.slope;
        out[2] = c.curve;
        out[3] = c.prune;
        return 0;
    });
}

int flame_setMaxPoints(int flame, int n)
{
    return intResult(flame, [&](LaminarFlame& f) {
        // Checked before the cast, because a negative int cast to size_t wraps to a huge limit: -1
        // becomes SIZE_MAX.
        if (n < 0) {
            throw VelkoraError("flame_setMaxPoints", "The limit of points must not be negative, not {}.", n);
        }
        f.setMaxPoints(static_cast<size_t>(n));
        return 0;
    });
}

int flame_maxPoints(int flame)
{
    return intResult(flame, [](LaminarFlame& f) { return static_cast<int>(f.maxPoints()); });
}

int flame_setTolerances(int flame, double rtol, double atol)
{
    return intResult(flame, [&](LaminarFlame& f) { return f.setFlameTolerances(rtol, atol), 0; });
}

int flame_setTransportOptions(int flame, int thermalDiffusion, int multicomponent)
{
    return intResult(flame, [&](LaminarFlame& f) {
        // Any nonzero value means on, so 2 works like 1. If setMulticomponent throws, thermal
        // diffusion is left as it was.
        f.setMulticomponent(multicomponent != 0);
        f.setThermalDiffusion(thermalDiffusion != 0);
        return 0;
    });
}

int flame_setUpwind(int flame, int upwind)
{
    return intResult(flame, [&](LaminarFlame& f) { return f.setUpwind(upwind != 0), 0; });
}

int flame_setEnergy(int flame, int energy)
{
    return intResult(flame, [&](LaminarFlame& f) { return f.setEnergyEnabled(energy != 0), 0; });
}

int flame_energy(int flame)
{
    return intResult(flame, [](LaminarFlame& f) { return f.energyEnabled() ? 1 : 0; });
}

int flame_setTemperatureProfile(int flame, int n, const double* z, const double* T)
{
    return intResult(flame, [&](LaminarFlame& f) {
        const char* procedure = "flame_setTemperatureProfile";
        // Null arrays are refused before n is looked at, and n < 2 is refused before z + n is
        // formed, so a negative n never builds a range.
        if (z == nullptr || T == nullptr) {
            throw VelkoraError(procedure, "An input array is a null pointer.");
        }
        if (n < 2) {
            throw VelkoraError(procedure, "Need at least two points; got {}.", n);
        }
        // The caller's n values of each array are copied into vectors, so the caller's arrays may
        // be freed after the call.
        f.setTemperatureProfile(std::vector<double>(z, z + n), std::vector<double>(T, T + n));
        return 0;
    });
}

int flame_grid(int flame, int n, double* z)
{
    return perPoint("flame_grid", flame, n, z, [](LaminarFlame& f, size_t j) { return f.grid()[j]; });
}

int flame_temperature(int flame, int n, double* out)
{
    return perPoint("flame_temperature", flame, n, out, [](LaminarFlame& f, size_t j) { return f.temperatureAt(j); });
}

int flame_velocity(int flame, int n, double* out)
{
    return perPoint("flame_velocity", flame, n, out, [](LaminarFlame& f, size_t j) { return f.velocityAt(j); });
}

int flame_massFractions(int flame, int n, double* Y)
{
    return intResult(flame, [&](LaminarFlame& f) {
        const size_t K = f.nSpecies();
        // The layout is point-major: with 3 points and 5 species, species 1 of point 2 is at 2 * 5
        // + 1 = 11, and n must be at least 15.
        checkOutput("flame_massFractions", n, f.nPoints() * K, Y);
        for (size_t j = 0; j < f.nPoints(); j++) {
            for (size_t k = 0; k < K; k++) {
                Y[j * K + k] = f.massFractionAt(j, k);
            }
        }
        return 0;
    });
}

int flame_moleFractions(int flame, int n, double* X)
{
    return intResult(flame, [&](LaminarFlame& f) {
        const size_t K = f.nSpecies();
        checkOutput("flame_moleFractions", n, f.nPoints() * K, X);
        for (size_t j = 0; j < f.nPoints(); j++) {
            // moleFractionsAt writes all K values of point j straight into the caller's block at X
            // + j * K.
            f.moleFractionsAt(j, X + j * K);
        }
        return 0;
    });
}

int flame_statistics(int flame, int n, double* out)
{
    return intResult(flame, [&](LaminarFlame& f) {
        checkOutput("flame_statistics", n, 7, out);
        // The four counts are converted to double so that one array can carry them together with
        // the three timings.
        out[0] = static_cast<double>(f.newtonIterations());
        out[1] = static_cast<double>(f.jacobianEvaluations());
        out[2] = static_cast<double>(f.timeSteps());
        out[3] = static_cast<double>(f.gridsSolved());
        out[4] = f.jacobianSeconds();
        out[5] = f.factorSeconds();
        out[6] = f.residualSeconds();
        return 0;
    });
}

int flame_save(int flame, const char* path)
{
    return intResult(flame, [&](LaminarFlame& f) {
        // checkText refuses a null path before the flame is touched.
        f.save(checkText("flame_save", "path", path));
        return 0;
    });
}

int flame_restore(int flame, const char* path)
{
    return intResult(flame, [&](LaminarFlame& f) {
        f.restore(checkText("flame_restore", "path", path));
        return 0;
    });
}

} // extern "C"
