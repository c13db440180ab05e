// The mechanism module of the C interface; it owns the Mechanism registry.
#include "velkora/platform/kinetics/mechanism_capi.h"

#include <cmath>

#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/interface/stringResult.h"
#include "velkora/platform/input/ChemkinReader.h"
#include "velkora/platform/kinetics/Mechanism.h"
#include "velkora/platform/kinetics/parseReaction.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{
// Each Cabinet specialisation keeps its own static storage pointer; this file defines the one for
// Mechanism, which starts as null.
template <> Cabinet<Mechanism>::Storage* Cabinet<Mechanism>::s_storage = nullptr;
}

using namespace Velkora;

namespace
{

// Returns species k of mechanism mech; a k outside [0, nSpecies) throws a VelkoraError that names
// the calling C function, so with 5 species both -1 and 5 fail.
const Species& speciesOf(const char* procedure, int mech, int k)
{
    const auto& m = Cabinet<Mechanism>::at(mech);
    if (k < 0 || static_cast<size_t>(k) >= m->nSpecies()) {
        throw VelkoraError(procedure, "Species index {} out of range (the mechanism has {} species).", k,
                           m->nSpecies());
    }
    return m->species(static_cast<size_t>(k));
}

// The species' polynomials, checked to cover T.
const NasaPolynomial& thermoAt(const char* procedure, int mech, int k, double T)
{
    // The data range is checked here so that each thermodynamic function below evaluates the
    // polynomials only at a temperature they cover; the error quotes the species' minTemp and
    // maxTemp.
    const Species& s = speciesOf(procedure, mech, k);
    if (!s.thermo.inRange(T)) {
        throw VelkoraError(procedure, "The temperature {} K lies outside the data range of species '{}', {} to {} K.",
                           T, s.name, s.thermo.minTemp(), s.thermo.maxTemp());
    }
    return s.thermo;
}

} // namespace

extern "C" {

int mech_newReaction(const char* equation, double forward, double reverse)
{
    // Every entry point runs its body inside guarded, passing -1 and -999 as the two fallback
    // results of the integer functions; the double-valued ones pass -999.999 for both.
    return guarded(-1, -999, [&]() -> int {
        if (equation == nullptr) {
            throw VelkoraError("mech_newReaction", "The equation is a null pointer.");
        }
        // The reaction is added to the Reaction registry and its handle returned; a bad equation
        // or coefficient throws inside parseReaction before anything is added.
        return Cabinet<Reaction>::add(parseReaction(equation, forward, reverse));
    });
}

int mech_load(const char* mechanismFile, const char* thermoFile)
{
    return guarded(-1, -999, [&]() -> int {
        // Only the mechanism file is required: a null thermo file name is passed on to readChemkin
        // as an empty string.
        if (mechanismFile == nullptr) {
            throw VelkoraError("mech_load", "The mechanism file name is a null pointer.");
        }
        // Everything is built before anything is registered.
        auto mechanism = readChemkin(mechanismFile, thermoFile ? thermoFile : "");
        return Cabinet<Mechanism>::add(mechanism);
    });
}

int mech_nSpecies(int mech)
{
    return guarded(-1, -999, [&]() -> int {
        return static_cast<int>(Cabinet<Mechanism>::at(mech)->nSpecies());
    });
}

int mech_nReactions(int mech)
{
    return guarded(-1, -999, [&]() -> int {
        return static_cast<int>(Cabinet<Mechanism>::at(mech)->nReactions());
    });
}

int mech_speciesName(int mech, int k, int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        return deliverString("mech_speciesName", speciesOf("mech_speciesName", mech, k).name, buflen, buf);
    });
}

int mech_speciesIndex(int mech, const char* name)
{
    return guarded(-1, -999, [&]() -> int {
        // The handle is resolved before the name is checked, so a bad handle is reported even when
        // the name is null as well.
        const auto& m = Cabinet<Mechanism>::at(mech);
        if (name == nullptr) {
            throw VelkoraError("mech_speciesIndex", "The species name is a null pointer.");
        }
        size_t k = m->speciesSet().speciesIndex(name);
        // speciesIndex signals an unknown name with SpeciesSet::npos, which becomes an error here
        // rather than being returned as an index.
        if (k == SpeciesSet::npos) {
            throw VelkoraError("mech_speciesIndex", "No species '{}' in the mechanism.", name);
        }
        return static_cast<int>(k);
    });
}

double mech_speciesCp(int mech, int k, double T)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        // The polynomial values are dimensionless and are scaled by GasConstant here; the enthalpy
        // below is scaled by T as well, the entropy, like cp, by GasConstant alone.
        return GasConstant * thermoAt("mech_speciesCp", mech, k, T).cp_R(T);
    });
}

double mech_speciesEnthalpy(int mech, int k, double T)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return GasConstant * T * thermoAt("mech_speciesEnthalpy", mech, k, T).h_RT(T);
    });
}

double mech_speciesEntropy(int mech, int k, double T)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return GasConstant * thermoAt("mech_speciesEntropy", mech, k, T).s_R(T);
    });
}

int mech_reaction(int mech, int i)
{
    return guarded(-1, -999, [&]() -> int {
        const auto& m = Cabinet<Mechanism>::at(mech);
        if (i < 0 || static_cast<size_t>(i) >= m->nReactions()) {
            throw VelkoraError("mech_reaction", "Reaction index {} out of range (the mechanism has {} reactions).", i,
                               m->nReactions());
        }
        // Each call registers the reaction again through Cabinet<Reaction>::add and returns the
        // handle from that call.
        return Cabinet<Reaction>::add(m->reaction(static_cast<size_t>(i)));
    });
}

int mech_del(int mech)
{
    return guarded(-1, -999, [&]() -> int {
        Cabinet<Mechanism>::del(mech);
        // Returns 0 once del has returned without throwing.
        return 0;
    });
}

int mech_cabinetSize(void)
{
    return guarded(-1, -999, [&]() -> int {
        return Cabinet<Mechanism>::size();
    });
}

} // extern "C"
