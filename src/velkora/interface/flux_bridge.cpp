// The transport functions of the C interface.
#include "velkora/interface/flux_bridge.h"

#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/interface/stringResult.h"
#include "velkora/platform/transport/Transport.h"

namespace Velkora
{
// Defines, once and starting as null, the storage pointer of the Transport registry that
// registries.h declares; every TransportCabinet call in this file goes through it.
template <> Cabinet<Transport>::Storage* Cabinet<Transport>::s_storage = nullptr;
}

using namespace Velkora;

namespace
{
using TransportCabinet = Cabinet<Transport>;

// A negative leading dimension would become a huge size and let the
// evaluator write far past the caller's array.
size_t leadingDimension(const char* procedure, int ld)
{
    if (ld < 0) {
        throw VelkoraError(procedure, "Leading dimension {} is negative.", ld);
    }
    // Zero passes; only the sign is tested, not how ld compares with the number of species.
    return static_cast<size_t>(ld);
}
} // namespace

extern "C" {

// Failures return -1 for a VelkoraError and -999 for any other exception; otherwise the result is
// what deliverString gives.
int trans_transportModel(int handle, int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        return deliverString("trans_transportModel", TransportCabinet::at(handle)->transportModel(), buflen, buf);
    });
}

double trans_viscosity(int handle)
{
    // Both failure values are -999.999, so the result cannot tell a library error from another
    // exception; the text is on the calling thread's error stack.
    return guarded(-999.999, -999.999, [&]() -> double {
        return TransportCabinet::at(handle)->viscosity();
    });
}

double trans_thermalConductivity(int handle)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return TransportCabinet::at(handle)->thermalConductivity();
    });
}

double trans_electricalConductivity(int handle)
{
    return guarded(-999.999, -999.999, [&]() -> double {
        return TransportCabinet::at(handle)->electricalConductivity();
    });
}

// The length argument is unnamed and never read; dt goes to the evaluator as given, with no size
// check here.
int trans_getThermalDiffCoeffs(int handle, int, double* dt)
{
    return guarded(-1, -999, [&]() -> int {
        TransportCabinet::at(handle)->getThermalDiffCoeffs(dt);
        return 0;
    });
}

int trans_getMixDiffCoeffs(int handle, int, double* d)
{
    return guarded(-1, -999, [&]() -> int {
        TransportCabinet::at(handle)->getMixDiffCoeffs(d);
        return 0;
    });
}

// Only ld is checked, through leadingDimension(); the count argument after it is not read.
int trans_getBinaryDiffCoeffs(int handle, int ld, int, double* d)
{
    return guarded(-1, -999, [&]() -> int {
        auto& tr = TransportCabinet::at(handle);
        tr->getBinaryDiffCoeffs(leadingDimension("trans_getBinaryDiffCoeffs", ld), d);
        return 0;
    });
}

int trans_getMultiDiffCoeffs(int handle, int ld, int, double* d)
{
    return guarded(-1, -999, [&]() -> int {
        auto& tr = TransportCabinet::at(handle);
        tr->getMultiDiffCoeffs(leadingDimension("trans_getMultiDiffCoeffs", ld), d);
        return 0;
    });
}

// The three length arguments are not read; both states, delta and fluxes pass to the evaluator
// unchanged.
int trans_getMolarFluxes(int handle, int, double* state1, int, double* state2, double delta, int, double* fluxes)
{
    return guarded(-1, -999, [&]() -> int {
        TransportCabinet::at(handle)->getMolarFluxes(state1, state2, delta, fluxes);
        return 0;
    });
}

int trans_getMassFluxes(int handle, int, double* state1, int, double* state2, double delta, int, double* fluxes)
{
    return guarded(-1, -999, [&]() -> int {
        TransportCabinet::at(handle)->getMassFluxes(state1, state2, delta, fluxes);
        return 0;
    });
}

int trans_del(int handle)
{
    return guarded(-1, -999, [&]() -> int {
        TransportCabinet::del(handle);
        return 0;
    });
}

// Reports the registry's size from TransportCabinet::size(); -1 or -999 on an exception.
int trans_cabinetSize(void)
{
    return guarded(-1, -999, [&]() -> int {
        return TransportCabinet::size();
    });
}

} // extern "C"
