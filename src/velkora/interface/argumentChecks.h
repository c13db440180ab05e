//! @file argumentChecks.h
//! The argument checks that the C functions of several modules share.
#ifndef VELKORA_INTERFACE_ARGUMENTCHECKS_H
#define VELKORA_INTERFACE_ARGUMENTCHECKS_H

#include <cstddef>

#include "velkora/interface/VelkoraError.h"

namespace Velkora
{

//! `text`, or a VelkoraError naming `procedure` and `what` for a null pointer.
inline const char* checkText(const char* procedure, const char* what, const char* text)
{
    if (text == nullptr) {
        throw VelkoraError(procedure, "The {} is a null pointer.", what);
    }
    return text;
}

//! Checks an array the library fills: not null, `n` at least `count`.
inline void checkOutput(const char* procedure, int n, size_t count, const void* out)
{
    if (out == nullptr) {
        throw VelkoraError(procedure, "The output array is a null pointer.");
    }
    if (n < 0 || static_cast<size_t>(n) < count) {
        throw VelkoraError(procedure, "The output array holds {} values; it needs {}.", n, count);
    }
}

} // namespace Velkora

#endif
