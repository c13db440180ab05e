// The reactor module of the C interface; it owns the ReactorBase registry.
#include "velkora/platform/reactors/reactor_capi.h"

#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/interface/stringResult.h"
#include "velkora/platform/kinetics/Mechanism.h"
#include "velkora/platform/reactors/BatchReactor.h"
#include "velkora/platform/reactors/IdealGasReactor.h"
#include "velkora/platform/reactors/ReactorNet.h"
#include "velkora/platform/thermo/Composition.h"

namespace Velkora
{
// C entry points for reactors and reactor networks. Each one checks the arguments that C++ cannot
// check for it, such as null pointers and negative ints, and fetches objects by handle from the
// Cabinet registries. It then calls the C++ object inside guarded(), whose two leading values are
// what the function returns on failure, as the header documents. Reactors are stored as shared
// pointers, so a network and its handle keep a reactor alive independently. This line defines the
// storage of the ReactorBase registry, which starts null.
template <> Cabinet<ReactorBase>::Storage* Cabinet<ReactorBase>::s_storage = nullptr;
}

using namespace Velkora;

namespace
{
// Building a std::string from a null pointer is undefined behaviour, so a null name is rejected
// here. The error message carries the caller's procedure name.
const char* checkedName(const char* procedure, const char* name)
{
    if (name == nullptr) {
        throw VelkoraError(procedure, "The species name is a null pointer.");
    }
    return name;
}
// at() rejects a bad handle first. The dynamic_cast then returns null for any other kind of
// reactor, such as a BatchReactor, which becomes a named error instead of a call the reactor does
// not support.
IdealGasReactor& idealGas(const char* procedure, int reactor)
{
    auto* r = dynamic_cast<IdealGasReactor*>(Cabinet<ReactorBase>::at(reactor).get());
    if (r == nullptr) {
        throw VelkoraError(procedure, "Reactor {} is no ideal-gas reactor.", reactor);
    }
    return *r;
}
} // namespace

extern "C" {

int reactor_new(int n, const int* reactions)
{
    return guarded(-1, -999, [&]() -> int {
        // collect() turns the C array of reaction handles into C++ reactions and raises the errors
        // the header lists for a bad count, a null array or a bad handle.
        auto list = Cabinet<Reaction>::collect("reactor_new", n, reactions);
        return Cabinet<ReactorBase>::add(std::make_shared<BatchReactor>(list));
    });
}

int reactor_nSpecies(int reactor)
{
    return guarded(-1, -999, [&]() -> int {
        return static_cast<int>(Cabinet<ReactorBase>::at(reactor)->nSpecies());
    });
}

int reactor_speciesName(int reactor, int k, int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        auto& r = Cabinet<ReactorBase>::at(reactor);
        if (k < 0) {
            throw VelkoraError("reactor_speciesName", "Species index {} is negative.", k);
        }
        // The species index was checked to be non-negative above, so the cast to size_t cannot
        // wrap. deliverString returns the size needed for the whole name, so a caller can call
        // once with buflen 0 and then again with a buffer of that size.
        return deliverString("reactor_speciesName", r->speciesName(static_cast<size_t>(k)), buflen, buf);
    });
}

int reactor_setConcentration(int reactor, const char* species, double value)
{
    return guarded(-1, -999, [&]() -> int {
        auto& r = Cabinet<ReactorBase>::at(reactor);
        r->setConcentration(checkedName("reactor_setConcentration", species), value);
        return 0;
    });
}

double reactor_concentration(int reactor, const char* species)
{
    // A double result has no separate code for handle errors, so both failure values are -999.999.
    return guarded(-999.999, -999.999, [&]() -> double {
        auto& r = Cabinet<ReactorBase>::at(reactor);
        return r->concentration(checkedName("reactor_concentration", species));
    });
}

int reactor_newIdealGas(int mech, const char* type, double T, double P, const char* composition)
{
    return guarded(-1, -999, [&]() -> int {
        const char* procedure = "reactor_newIdealGas";
        auto mechanism = Cabinet<Mechanism>::at(mech);
        if (type == nullptr) {
            throw VelkoraError(procedure, "The reactor type is a null pointer.");
        }
        if (composition == nullptr) {
            throw VelkoraError(procedure, "The composition is a null pointer.");
        }
        // The type is parsed before the composition, so an unknown type is reported even when the
        // composition is also bad. Every species the string leaves out becomes 0 in X, which is
        // indexed by the mechanism's species set and stays alive until the constructor has read
        // it.
        IdealGasReactor::Kind kind = IdealGasReactor::kindFromName(type);
        std::vector<double> X = parseComposition(procedure, composition, mechanism->speciesSet());
        return Cabinet<ReactorBase>::add(std::make_shared<IdealGasReactor>(mechanism, kind, T, P, X.data()));
    });
}

double reactor_temperature(int reactor)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return idealGas("reactor_temperature", reactor).temperature();
    });
}

double reactor_pressure(int reactor)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return idealGas("reactor_pressure", reactor).pressure();
    });
}

double reactor_density(int reactor)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return idealGas("reactor_density", reactor).density();
    });
}

double reactor_moleFraction(int reactor, const char* species)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        IdealGasReactor& r = idealGas("reactor_moleFraction", reactor);
        return r.moleFraction(checkedName("reactor_moleFraction", species));
    });
}

double reactor_massFraction(int reactor, const char* species)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        IdealGasReactor& r = idealGas("reactor_massFraction", reactor);
        return r.massFraction(checkedName("reactor_massFraction", species));
    });
}

int reactor_setSensitivities(int reactor, int enabled)
{
    return guarded(-1, -999, [&]() -> int {
        // Any non-zero C int counts as true, not just 1.
        idealGas("reactor_setSensitivities", reactor).setSensitivitiesEnabled(enabled != 0);
        return 0;
    });
}

double reactornet_ignitionSensitivities(int net, int reactor, double rise, int n, double* buf)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        const char* procedure = "reactornet_ignitionSensitivities";
        // A negative int cast to size_t would become a huge index, and its range error would show
        // the wrapped number. Rejecting it here reports the value the caller actually passed.
        if (reactor < 0) {
            throw VelkoraError(procedure, "Reactor index {} out of range.", reactor);
        }
        if (n < 0) {
            throw VelkoraError(procedure, "The buffer length {} is negative.", n);
        }
        return Cabinet<ReactorNet>::at(net)->ignitionSensitivities(static_cast<size_t>(reactor), rise, buf,
                                                                  static_cast<size_t>(n));
    });
}

double reactornet_componentSensitivities(int net, const char* component, int reactor, double time, int n,
                                         double* buf)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        const char* procedure = "reactornet_componentSensitivities";
        if (component == nullptr) {
            throw VelkoraError(procedure, "The component name is a null pointer.");
        }
        if (reactor < 0) {
            throw VelkoraError(procedure, "Reactor index {} out of range.", reactor);
        }
        if (n < 0) {
            throw VelkoraError(procedure, "The buffer length {} is negative.", n);
        }
        ReactorNet& network = *Cabinet<ReactorNet>::at(net);
        // The name is resolved to a network-wide component index before any integration, so an
        // unknown component or reactor fails without any integration being run.
        const size_t c = network.globalComponentIndex(component, static_cast<size_t>(reactor));
        return network.componentSensitivities(c, time, buf, static_cast<size_t>(n));
    });
}

int reactornet_setEndTime(int net, double t)
{
    return guarded(-1, -999, [&]() -> int {
        Cabinet<ReactorNet>::at(net)->setEndTime(t);
        return 0;
    });
}

int reactornet_setRateMultiplier(int net, int parameter, double value)
{
    return guarded(-1, -999, [&]() -> int {
        // The sign check happens before the cast to size_t for the same reason as in
        // reactornet_ignitionSensitivities.
        if (parameter < 0) {
            throw VelkoraError("reactornet_setRateMultiplier", "Parameter {} out of range.", parameter);
        }
        Cabinet<ReactorNet>::at(net)->setRateMultiplier(static_cast<size_t>(parameter), value);
        return 0;
    });
}

int reactor_del(int reactor)
{
    return guarded(-1, -999, [&]() -> int {
        // Only the handle is released. A network still holding the reactor's shared pointer keeps
        // using it.
        Cabinet<ReactorBase>::del(reactor);
        return 0;
    });
}

int reactor_cabinetSize(void)
{
    return guarded(-1, -999, [&]() -> int {
        // Deleted handles are counted too, so this is the number of handles ever given out, not
        // the number of live reactors.
        return Cabinet<ReactorBase>::size();
    });
}

} // extern "C"
