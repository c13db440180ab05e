// The reactor-network functions of the C interface.
#include "velkora/interface/vessel_bridge.h"

#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/platform/reactors/ReactorNet.h"

namespace Velkora
{
// Defines the static storage pointer that the network cabinet's functions share, starting null;
// this file provides it for the ReactorNet specialisation.
template <> Cabinet<ReactorNet>::Storage* Cabinet<ReactorNet>::s_storage = nullptr;
}

using namespace Velkora;

namespace
{
using NetCabinet = Cabinet<ReactorNet>;
using ReactorCabinet = Cabinet<ReactorBase>;
} // namespace

extern "C" {

int reactornet_new(int n, const int* reactors)
{
    // Every wrapper here runs its body under guarded: per app_capi.h, a failure pushes its reason
    // onto the calling thread's error stack. Here a VelkoraError yields -2 instead of the -1 the
    // other integer functions use, and any other exception yields -999.
    return guarded(-2, -999, [&]() -> int {
        // The n handles in reactors are resolved through the reactor cabinet, with reactornet_new
        // as the name its errors report.
        std::vector<std::shared_ptr<ReactorBase>> list = ReactorCabinet::collect("reactornet_new", n, reactors);
        // Returns the new network's handle in the network cabinet.
        return NetCabinet::add(newReactorNet(list));
    });
}

int reactornet_setInitialTime(int net, double time)
{
    return guarded(-1, -999, [&]() -> int {
        NetCabinet::at(net)->setInitialTime(time);
        return 0;
    });
}

int reactornet_setMaxTimeStep(int net, double maxStep)
{
    return guarded(-1, -999, [&]() -> int {
        NetCabinet::at(net)->setMaxTimeStep(maxStep);
        return 0;
    });
}

int reactornet_setTolerances(int net, double rtol, double atol)
{
    return guarded(-1, -999, [&]() -> int {
        NetCabinet::at(net)->setTolerances(rtol, atol);
        return 0;
    });
}

int reactornet_setSensitivityTolerances(int net, double rtol, double atol)
{
    return guarded(-1, -999, [&]() -> int {
        NetCabinet::at(net)->setSensitivityTolerances(rtol, atol);
        return 0;
    });
}

int reactornet_advance(int net, double time)
{
    return guarded(-1, -999, [&]() -> int {
        NetCabinet::at(net)->advance(time);
        return 0;
    });
}

double reactornet_step(int net)
{
    // Both failure values are -999.999, so a caller tells a failure from a real time only by the
    // error stack.
    return guarded(-999.999, -999.999, [&]() -> double {
        // Returns the time that step reached.
        return NetCabinet::at(net)->step();
    });
}

double reactornet_time(int net)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return NetCabinet::at(net)->time();
    });
}

double reactornet_rtol(int net)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        // Reads the network's stored tolerance field directly rather than through a method.
        return NetCabinet::at(net)->m_rtol;
    });
}

double reactornet_atol(int net)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return NetCabinet::at(net)->m_atol;
    });
}

double reactornet_sensitivity(int net, const char* component, int parameter, int reactor)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        auto& network = NetCabinet::at(net);
        // Checked before building the std::string, since constructing one from a null pointer is
        // undefined.
        if (component == nullptr) {
            throw VelkoraError("reactornet_sensitivity", "The component name is a null pointer.");
        }
        std::string name = component;
        // A negative reactor or parameter index wraps to a very large size_t in these casts.
        size_t k = network->globalComponentIndex(name, static_cast<size_t>(reactor));
        // The component's name within reactor `reactor` becomes the network-wide index k, which
        // sensitivity reads against parameter `parameter`.
        return network->sensitivity(k, static_cast<size_t>(parameter));
    });
}

int reactornet_del(int net)
{
    return guarded(-1, -999, [&]() -> int {
        NetCabinet::del(net);
        return 0;
    });
}

int reactornet_cabinetSize(void)
{
    return guarded(-1, -999, [&]() -> int {
        return NetCabinet::size();
    });
}

} // extern "C"
