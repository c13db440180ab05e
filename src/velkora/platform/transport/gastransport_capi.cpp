/*
 * Exposes the creation of gas transport evaluators, their state and their species names as C
 * functions. Each body runs inside guarded with -1 and -999, the status values the header
 * documents. Each body checks counts and pointers, copies the caller's data into vectors or
 * species records, builds an evaluator and adds it to the Transport cabinet, whose handle it
 * returns. The later functions look the evaluator up again by that handle.
 */
#include "velkora/platform/transport/gastransport_capi.h"

#include <cmath>
#include <memory>
#include <vector>

#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/interface/stringResult.h"
#include "velkora/platform/input/ChemkinTransport.h"
#include "velkora/platform/kinetics/Mechanism.h"
#include "velkora/platform/thermo/PhysicalConstants.h"
#include "velkora/platform/transport/GasTransport.h"
#include "velkora/platform/transport/HardSphereGas.h"

using namespace Velkora;

namespace
{
constexpr double monatomicCp = 2.5 * GasConstant; // J/mol/K

// The evaluators that take a state of temperature, pressure and mole fractions.
GasMixtureTransport& gasEvaluator(const char* procedure, int handle)
{
    // The cast refuses a handle of a transport evaluator that does not take a temperature,
    // pressure and mole-fraction state, instead of calling it through the wrong type.
    auto* gas = dynamic_cast<GasMixtureTransport*>(Cabinet<Transport>::at(handle).get());
    if (gas == nullptr) {
        throw VelkoraError(procedure, "Handle {} is not a gas transport evaluator.", handle);
    }
    return *gas;
}

void requireCount(const char* procedure, int n)
{
    if (n < 1) {
        throw VelkoraError(procedure, "The species count must be at least 1, not {}.", n);
    }
}

std::string requireText(const char* procedure, const char* what, const char* text)
{
    if (text == nullptr) {
        throw VelkoraError(procedure, "The {} is a null pointer.", what);
    }
    return text;
}

template <class T>
const T* requireArray(const char* procedure, const char* what, const T* array)
{
    if (array == nullptr) {
        throw VelkoraError(procedure, "The {} are a null pointer.", what);
    }
    // The pointer comes back unchanged; callers use the function only for its throw on NULL.
    return array;
}
} // namespace

extern "C" {

int gastrans_new(int n, const double* molarMass, const double* diameter, const double* molarCp)
{
    return guarded(-1, -999, [&]() -> int {
        if (n < 1) {
            throw VelkoraError("gastrans_new", "The species count must be at least 1, not {}.", n);
        }
        if (molarMass == nullptr || diameter == nullptr) {
            throw VelkoraError("gastrans_new", "The molar masses or diameters are a null pointer.");
        }
        // n is at least 1 here, so the cast to size_t cannot wrap.
        std::vector<double> cp = molarCp ? std::vector<double>(molarCp, molarCp + n)
                                         : std::vector<double>(static_cast<size_t>(n), monatomicCp);
        auto gas = std::make_shared<HardSphereGas>(std::vector<double>(molarMass, molarMass + n),
                                                   std::vector<double>(diameter, diameter + n), cp);
        return Cabinet<Transport>::add(gas);
    });
}

int gastrans_newFromMechanism(int mech, const char* transportFile, const char* model)
{
    return guarded(-1, -999, [&]() -> int {
        const char* procedure = "gastrans_newFromMechanism";
        // The model name is read before the mechanism handle is looked up, so a NULL model fails
        // first.
        const std::string modelName = requireText(procedure, "model", model);
        std::shared_ptr<const Mechanism> m = Cabinet<Mechanism>::at(mech);
        const SpeciesSet& species = m->speciesSet();
        // With a file, its entries are matched to the mechanism's species; without one, the data
        // come from the mechanism's own source. Either result goes to newGasTransport with the
        // same species set.
        std::vector<TransportParameters> parameters = transportFile ? readTransportData(transportFile, species)
                                                                    : transportDataOf(species, m->source());
        return Cabinet<Transport>::add(newGasTransport(species, parameters, modelName));
    });
}

int gastrans_newFromSpecies(int n, const char* const* species, const char* model)
{
    return guarded(-1, -999, [&]() -> int {
        const char* procedure = "gastrans_newFromSpecies";
        requireCount(procedure, n);
        requireArray(procedure, "species names", species);
        std::string modelName = requireText(procedure, "model name", model);
        std::vector<GasSpecies> list;
        for (int k = 0; k < n; k++) {
            std::string name = requireText(procedure, "species name", species[k]);
            // An unknown name fails here with its index; a repeated name passes this loop and is
            // refused by the GasTransport constructor.
            const GasSpecies* data = findGasSpecies(name);
            if (data == nullptr) {
                throw VelkoraError(procedure, "Species {}: no data for '{}'.", k, name);
            }
            // The library record is copied into the list.
            list.push_back(*data);
        }
        return Cabinet<Transport>::add(std::make_shared<GasTransport>(std::move(list), modelName));
    });
}

int gastrans_newFromParameters(int n, const char* const* names, const double* molarMass, const int* geometry,
                               const double* wellDepth, const double* diameter, const double* dipole,
                               const double* polarizability, const double* rotRelax, const double* molarCp,
                               const char* model)
{
    return guarded(-1, -999, [&]() -> int {
        const char* procedure = "gastrans_newFromParameters";
        requireCount(procedure, n);
        requireArray(procedure, "species names", names);
        requireArray(procedure, "molar masses", molarMass);
        requireArray(procedure, "geometries", geometry);
        requireArray(procedure, "well depths", wellDepth);
        requireArray(procedure, "diameters", diameter);
        std::string modelName = requireText(procedure, "model name", model);
        // Molar mass, geometry, well depth and diameter are stored unchecked here; the
        // GasTransport constructor refuses those out of range.
        std::vector<GasSpecies> list(static_cast<size_t>(n));
        for (int k = 0; k < n; k++) {
            GasSpecies& s = list[k];
            s.name = requireText(procedure, "species name", names[k]);
            s.molarMass = molarMass[k];
            s.geometry = geometry[k];
            s.wellDepth = wellDepth[k];
            s.diameter = diameter[k];
            // Optional arrays fall back per species to no dipole, no polarizability and Z_rot(298)
            // = 1.
            s.dipole = dipole ? dipole[k] : 0.0;
            s.polarizability = polarizability ? polarizability[k] : 0.0;
            s.rotationalRelaxation = rotRelax ? rotRelax[k] : 1.0;
            if (molarCp) {
                // Checked here because fixedCp = 0 means none: a given zero would otherwise fall
                // back to rigid-rotor heat capacities without an error.
                if (!std::isfinite(molarCp[k]) || molarCp[k] <= 0.0) {
                    throw VelkoraError(procedure, "Species {} ({}): the heat capacity must be positive and finite, not {}.",
                                       k, s.name, molarCp[k]);
                }
                s.fixedCp = molarCp[k];
            }
        }
        return Cabinet<Transport>::add(std::make_shared<GasTransport>(std::move(list), modelName));
    });
}

int gastrans_setState(int handle, double T, double P, int n, const double* X)
{
    return guarded(-1, -999, [&]() -> int {
        GasMixtureTransport& gas = gasEvaluator("gastrans_setState", handle);
        // A negative n is refused before the cast to size_t, which would turn it into a huge
        // count.
        if (n < 0 || static_cast<size_t>(n) != gas.nSpecies()) {
            throw VelkoraError("gastrans_setState", "Got {} mole fractions for {} species.", n, gas.nSpecies());
        }
        gas.setState(T, P, X);
        return 0;
    });
}

int gastrans_nSpecies(int handle)
{
    return guarded(-1, -999, [&]() -> int {
        // Goes through the Transport base without a cast, so any transport handle gives its count,
        // not only a gas evaluator's.
        return static_cast<int>(Cabinet<Transport>::at(handle)->nSpecies());
    });
}

int gastrans_speciesName(int handle, int k, int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        auto& tr = Cabinet<Transport>::at(handle);
        // A negative k is refused before the cast to size_t, which would wrap it to a huge index.
        if (k < 0) {
            throw VelkoraError("gastrans_speciesName", "Species index {} is negative.", k);
        }
        return deliverString("gastrans_speciesName", tr->speciesName(static_cast<size_t>(k)), buflen, buf);
    });
}

} // extern "C"
