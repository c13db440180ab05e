// The gas module of the C interface; it owns the Gas registry.
#include "velkora/platform/gas/gas_capi.h"

#include <algorithm>
#include <cmath>

#include "velkora/interface/argumentChecks.h"
#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/platform/gas/Gas.h"
#include "velkora/platform/thermo/Composition.h"

namespace Velkora
{
// The one definition of the Gas registry's static storage pointer; it is null here until the
// Cabinet code for Gas sets it, and no other translation unit may define it again.
template <> Cabinet<Gas>::Storage* Cabinet<Gas>::s_storage = nullptr;
}

using namespace Velkora;

namespace
{

// Used only inside the lambdas run by guarded, so whatever the handle lookup throws for a bad or
// deleted handle turns into the caller's status value rather than leaving the C function.
Gas& gasAt(int gas)
{
    return *Cabinet<Gas>::at(gas);
}

// The body of an int function: `f(gas)` returns the result.
template <typename F>
int intResult(int gas, F&& f)
{
    // -1 is returned for the library's own errors and -999 for any other exception; the reason
    // goes to the error stack, so `f` must throw rather than return a code.
    return guarded(-1, -999, [&]() -> int {
        return f(gasAt(gas));
    });
}

// Both failure values are -999.999, so a double function alone cannot tell a library error from
// another failure; the caller must read the error stack for the kind.
template <typename F>
double doubleResult(int gas, F&& f)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return f(gasAt(gas));
    });
}

// Copies `values` into the caller's array of `n`.
template <typename F>
int fill(const char* procedure, int gas, int n, double* out, F&& values)
{
    // `procedure` is passed to `values` so that the output-array checks name the C function that
    // was called. The result is 0 once `values` returns without throwing.
    return intResult(gas, [&](Gas& g) {
        values(g, procedure, n, out);
        return 0;
    });
}

// The length and null check comes before the copy, so a short or null array gets nothing. Exactly
// v.size() values are written; with n = 60 and 53 species, the last 7 slots are left as they were.
void copyOut(const char* procedure, const std::vector<double>& v, int n, double* out)
{
    checkOutput(procedure, n, v.size(), out);
    std::copy(v.begin(), v.end(), out);
}

// The name is checked before the lookup, so a null pointer throws instead of reaching
// speciesIndex. npos becomes an error that names both the procedure and the species.
size_t speciesIndex(const char* procedure, const Gas& g, const char* name)
{
    checkText(procedure, "species name", name);
    size_t k = g.mixture().speciesSet().speciesIndex(name);
    if (k == SpeciesSet::npos) {
        throw VelkoraError(procedure, "No species '{}' in the gas.", name);
    }
    return k;
}

// `n` must equal the species count exactly, because setState reads `count` values from the array.
// The sign test comes before the cast: with 53 species, n = 53 passes, while 52, 54 and -1 throw.
void checkInput(const char* procedure, int n, size_t count)
{
    if (n < 0 || static_cast<size_t>(n) != count) {
        throw VelkoraError(procedure, "Got {} values for {} species.", n, count);
    }
}

} // namespace

extern "C" {

// The Gas holds the shared_ptr it is given, which is why the mechanism's data outlives mech_del. A
// null pointer makes the Gas constructor throw, and that throw becomes a status value.
int gas_new(int mech)
{
    return guarded(-1, -999, [&]() -> int {
        std::shared_ptr<const Mechanism> m = Cabinet<Mechanism>::at(mech);
        return Cabinet<Gas>::add(std::make_shared<Gas>(m));
    });
}

// The registry decides which handles are bad; an error from del leaves the count from
// gas_cabinetSize unchanged.
int gas_del(int gas)
{
    return guarded(-1, -999, [&]() -> int {
        Cabinet<Gas>::del(gas);
        return 0;
    });
}

int gas_cabinetSize(void)
{
    return guarded(-1, -999, [&]() -> int {
        return Cabinet<Gas>::size();
    });
}

// The size_t species count is narrowed to int for the C return value.
int gas_nSpecies(int gas)
{
    return intResult(gas, [](Gas& g) { return static_cast<int>(g.mixture().nSpecies()); });
}

int gas_nReactions(int gas)
{
    return intResult(gas, [](Gas& g) { return static_cast<int>(g.mechanism().nReactions()); });
}

// The composition is parsed into one value per species of this gas before the state is touched, so
// a bad string throws and the old state stays.
int gas_setState_TPX(int gas, double T, double P, const char* composition)
{
    return intResult(gas, [&](Gas& g) {
        const char* procedure = "gas_setState_TPX";
        std::vector<double> X =
            parseComposition(procedure, checkText(procedure, "composition", composition), g.mixture().speciesSet());
        g.mixture().setState_TPX(T, P, X.data());
        return 0;
    });
}

int gas_setState_TPY(int gas, double T, double P, const char* composition)
{
    return intResult(gas, [&](Gas& g) {
        const char* procedure = "gas_setState_TPY";
        std::vector<double> Y =
            parseComposition(procedure, checkText(procedure, "composition", composition), g.mixture().speciesSet());
        g.mixture().setState_TPY(T, P, Y.data());
        return 0;
    });
}

// The count is checked before the array is read. The array pointer itself is passed on as given.
int gas_setState_TPXArray(int gas, double T, double P, int n, const double* X)
{
    return intResult(gas, [&](Gas& g) {
        checkInput("gas_setState_TPXArray", n, g.mixture().nSpecies());
        g.mixture().setState_TPX(T, P, X);
        return 0;
    });
}

int gas_setState_TPYArray(int gas, double T, double P, int n, const double* Y)
{
    return intResult(gas, [&](Gas& g) {
        checkInput("gas_setState_TPYArray", n, g.mixture().nSpecies());
        g.mixture().setState_TPY(T, P, Y);
        return 0;
    });
}

// The comma expression runs the setter and then yields 0, so intResult returns 0 only when the
// setter did not throw.
int gas_setState_HP(int gas, double h, double P)
{
    return intResult(gas, [&](Gas& g) { return g.mixture().setState_HP(h, P), 0; });
}

int gas_setState_SP(int gas, double s, double P)
{
    return intResult(gas, [&](Gas& g) { return g.mixture().setState_SP(s, P), 0; });
}

int gas_setState_UV(int gas, double u, double v)
{
    return intResult(gas, [&](Gas& g) { return g.mixture().setState_UV(u, v), 0; });
}

int gas_setState_SV(int gas, double s, double v)
{
    return intResult(gas, [&](Gas& g) { return g.mixture().setState_SV(s, v), 0; });
}

int gas_setState_TV(int gas, double T, double v)
{
    return intResult(gas, [&](Gas& g) { return g.mixture().setState_TV(T, v), 0; });
}

int gas_setEquivalenceRatio(int gas, double phi, const char* fuel, const char* oxidizer)
{
    return intResult(gas, [&](Gas& g) {
        const char* procedure = "gas_setEquivalenceRatio";
        g.setEquivalenceRatio(phi, checkText(procedure, "fuel", fuel), checkText(procedure, "oxidizer", oxidizer));
        return 0;
    });
}

// Both entry points pass the same procedure name, so messages say gas_equilibrate even when
// gas_equilibrateLog was called.
int gas_equilibrateLog(int gas, const char* pair, int loglevel)
{
    return intResult(gas, [&](Gas& g) {
        const char* procedure = "gas_equilibrate";
        g.equilibrate(equilibriumPairFromName(procedure, checkText(procedure, "pair", pair)), loglevel);
        return 0;
    });
}

// Forwards with loglevel 0, which writes no log.
int gas_equilibrate(int gas, const char* pair)
{
    return gas_equilibrateLog(gas, pair, 0);
}

// Reads the statistics the solver kept from its most recent run; no solve is started here.
int gas_equilibriumIterations(int gas)
{
    return intResult(gas, [](Gas& g) { return g.equilibriumSolver().statistics().iterations; });
}

int gas_equilibriumTemperatureIterations(int gas)
{
    return intResult(gas, [](Gas& g) { return g.equilibriumSolver().statistics().temperatureIterations; });
}

// The residual is read through doubleResult, so a failure shows as -999.999, not as a residual.
double gas_equilibriumResidual(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.equilibriumSolver().statistics().elementResidual; });
}

// Range checks on `n` belong to setMaxIterations; an exception from it becomes -1 or -999.
int gas_setEquilibriumMaxIterations(int gas, int n)
{
    return intResult(gas, [&](Gas& g) { return g.equilibriumSolver().setMaxIterations(n), 0; });
}

int gas_equilibriumMaxIterations(int gas)
{
    return intResult(gas, [](Gas& g) { return g.equilibriumSolver().maxIterations(); });
}

int gas_setEquilibriumTolerance(int gas, double tol)
{
    return intResult(gas, [&](Gas& g) { return g.equilibriumSolver().setTolerance(tol), 0; });
}

double gas_equilibriumTolerance(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.equilibriumSolver().tolerance(); });
}

double gas_temperature(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().temperature(); });
}

double gas_pressure(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().pressure(); });
}

double gas_density(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().density(); });
}

double gas_meanMolarMass(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().meanMolarMass(); });
}

// The name is resolved inside the lambda, so an unknown or null name returns -999.999, the same
// value as for a bad handle.
double gas_moleFraction(int gas, const char* species)
{
    return doubleResult(gas, [&](Gas& g) {
        return g.mixture().moleFractions()[speciesIndex("gas_moleFraction", g, species)];
    });
}

double gas_massFraction(int gas, const char* species)
{
    return doubleResult(gas, [&](Gas& g) {
        return g.mixture().massFractions()[speciesIndex("gas_massFraction", g, species)];
    });
}

// The fractions are copied from the mixture's vector, whose size sets how many values are written.
int gas_getMoleFractions(int gas, int n, double* X)
{
    return fill("gas_getMoleFractions", gas, n, X, [](Gas& g, const char* p, int len, double* out) {
        copyOut(p, g.mixture().moleFractions(), len, out);
    });
}

int gas_getMassFractions(int gas, int n, double* Y)
{
    return fill("gas_getMassFractions", gas, n, Y, [](Gas& g, const char* p, int len, double* out) {
        copyOut(p, g.mixture().massFractions(), len, out);
    });
}

// getConcentrations writes straight into `out` and has no length of its own, so the check against
// the species count must come first.
int gas_getConcentrations(int gas, int n, double* C)
{
    return fill("gas_getConcentrations", gas, n, C, [](Gas& g, const char* p, int len, double* out) {
        checkOutput(p, len, g.mixture().nSpecies(), out);
        g.mixture().getConcentrations(out);
    });
}

// Gas::getChemPotentials also writes straight into `out`; absent species receive minus infinity
// there, not an error.
int gas_getChemPotentials(int gas, int n, double* mu)
{
    return fill("gas_getChemPotentials", gas, n, mu, [](Gas& g, const char* p, int len, double* out) {
        checkOutput(p, len, g.mixture().nSpecies(), out);
        g.getChemPotentials(out);
    });
}

double gas_cp_mass(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().cpMass(); });
}

double gas_cp_mole(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().cpMole(); });
}

double gas_cv_mass(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().cvMass(); });
}

double gas_cv_mole(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().cvMole(); });
}

double gas_enthalpy_mass(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().enthalpyMass(); });
}

double gas_enthalpy_mole(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().enthalpyMole(); });
}

double gas_intEnergy_mass(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().intEnergyMass(); });
}

double gas_intEnergy_mole(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().intEnergyMole(); });
}

double gas_entropy_mass(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().entropyMass(); });
}

double gas_entropy_mole(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().entropyMole(); });
}

double gas_gibbs_mass(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().gibbsMass(); });
}

double gas_gibbs_mole(int gas)
{
    return doubleResult(gas, [](Gas& g) { return g.mixture().gibbsMole(); });
}

// kinetics() brings the evaluator to the gas's current state on each call, so the rates follow the
// latest setState or equilibrate.
int gas_getNetProductionRates(int gas, int n, double* wdot)
{
    return fill("gas_getNetProductionRates", gas, n, wdot, [](Gas& g, const char* p, int len, double* out) {
        checkOutput(p, len, g.mixture().nSpecies(), out);
        g.kinetics().getNetProductionRates(out);
    });
}

// The length comes from the rate vector, which holds one value per reaction.
int gas_getFwdRatesOfProgress(int gas, int n, double* q)
{
    return fill("gas_getFwdRatesOfProgress", gas, n, q, [](Gas& g, const char* p, int len, double* out) {
        copyOut(p, g.kinetics().forwardRatesOfProgress(), len, out);
    });
}

int gas_getRevRatesOfProgress(int gas, int n, double* q)
{
    return fill("gas_getRevRatesOfProgress", gas, n, q, [](Gas& g, const char* p, int len, double* out) {
        copyOut(p, g.kinetics().reverseRatesOfProgress(), len, out);
    });
}

// getNetRatesOfProgress writes straight into `out`, so the array is checked against the
// mechanism's reaction count first.
int gas_getNetRatesOfProgress(int gas, int n, double* q)
{
    return fill("gas_getNetRatesOfProgress", gas, n, q, [](Gas& g, const char* p, int len, double* out) {
        checkOutput(p, len, g.mechanism().nReactions(), out);
        g.kinetics().getNetRatesOfProgress(out);
    });
}

int gas_getFwdRateConstants(int gas, int n, double* k)
{
    return fill("gas_getFwdRateConstants", gas, n, k, [](Gas& g, const char* p, int len, double* out) {
        copyOut(p, g.kinetics().forwardRateConstants(), len, out);
    });
}

int gas_getRevRateConstants(int gas, int n, double* k)
{
    return fill("gas_getRevRateConstants", gas, n, k, [](Gas& g, const char* p, int len, double* out) {
        copyOut(p, g.kinetics().reverseRateConstants(), len, out);
    });
}

// Computed at the gas's temperature into `out`, after the same reaction-count check, because
// Gas::getEquilibriumConstants takes no length.
int gas_getEquilibriumConstants(int gas, int n, double* Kc)
{
    return fill("gas_getEquilibriumConstants", gas, n, Kc, [](Gas& g, const char* p, int len, double* out) {
        checkOutput(p, len, g.mechanism().nReactions(), out);
        g.getEquilibriumConstants(out);
    });
}

} // extern "C"
