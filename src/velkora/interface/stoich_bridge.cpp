// The reaction functions of the C interface.
#include "velkora/interface/stoich_bridge.h"

#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/registries.h"
#include "velkora/interface/stringResult.h"
#include "velkora/platform/kinetics/Reaction.h"

namespace Velkora
{
// Defines the Reaction registry's storage pointer, declared in registries.h, starting as null.
template <> Cabinet<Reaction>::Storage* Cabinet<Reaction>::s_storage = nullptr;
}

using namespace Velkora;

namespace
{
using ReactionCabinet = Cabinet<Reaction>;
}

extern "C" {

// Registers a default-constructed Reaction and returns the handle that add() gives; -1 or -999 if
// that throws.
int rxn_new(void)
{
    return guarded(-1, -999, [&]() -> int {
        return ReactionCabinet::add(std::make_shared<Reaction>());
    });
}

int rxn_equation(int handle, int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        return deliverString("rxn_equation", ReactionCabinet::at(handle)->equation(), buflen, buf);
    });
}

int rxn_type(int handle, int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        return deliverString("rxn_type", ReactionCabinet::at(handle)->type(), buflen, buf);
    });
}

int rxn_id(int handle, int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        // The identifier is copied into a local string, which is then handed to deliverString with
        // buflen and buf.
        std::string id = ReactionCabinet::at(handle)->m_id;
        return deliverString("rxn_id", id, buflen, buf);
    });
}

int rxn_setId(int handle, const char* id)
{
    // Both failure values are -999, unlike the getters' -1; at() runs before the null check, so an
    // invalid handle is reported ahead of a null identifier.
    return guarded(-999, -999, [&]() -> int {
        auto& rxn = ReactionCabinet::at(handle);
        if (id == nullptr) {
            throw VelkoraError("rxn_setId", "The identifier is a null pointer.");
        }
        rxn->m_id = id;
        return 0;
    });
}

int rxn_usesThirdBody(int handle)
{
    return guarded(-1, -999, [&]() -> int {
        // 1 or 0 from the flag, but -1 or -999 on failure, so callers must test for a negative
        // value before reading it as true or false.
        return ReactionCabinet::at(handle)->m_thirdBody ? 1 : 0;
    });
}

int rxn_valid(int handle)
{
    return guarded(-1, -999, [&]() -> int {
        return ReactionCabinet::at(handle)->m_valid ? 1 : 0;
    });
}

int rxn_allowNonreactantOrders(int handle)
{
    return guarded(-1, -999, [&]() -> int {
        return ReactionCabinet::at(handle)->m_allowNonreactantOrders ? 1 : 0;
    });
}

int rxn_setAllowNonreactantOrders(int handle, int allow)
{
    return guarded(-999, -999, [&]() -> int {
        // Any nonzero allow sets the flag; only 0 clears it.
        ReactionCabinet::at(handle)->m_allowNonreactantOrders = (allow != 0);
        return 0;
    });
}

int rxn_del(int handle)
{
    return guarded(-1, -999, [&]() -> int {
        // Removes the handle from the registry through del(); 0 on success.
        ReactionCabinet::del(handle);
        return 0;
    });
}

int rxn_cabinetSize(void)
{
    return guarded(-1, -999, [&]() -> int {
        return ReactionCabinet::size();
    });
}

} // extern "C"
