//! @file EquationArrow.h
//! The arrow of a reaction equation, as both equation grammars read it.
#ifndef VELKORA_PLATFORM_KINETICS_EQUATIONARROW_H
#define VELKORA_PLATFORM_KINETICS_EQUATIONARROW_H

#include <cstddef>
#include <string>

namespace Velkora
{

//! Where the arrow of an equation stands: "<=>" or "=" (reversible, "=" is
//! CHEMKIN's) or "=>" (irreversible), read from the left.
struct EquationArrow
{
    static constexpr size_t none = static_cast<size_t>(-1);
    size_t start = none;  //!< position of the arrow; none without one
    size_t length = 0;
    bool reversible = true;
    size_t second = none; //!< position of a second arrow, if there is one
};

//! The arrow of `equation` (and the first arrow after it, which makes the
//! equation faulty): the one reading both the equations of a mechanism
//! file and those of mech_newReaction.
EquationArrow findEquationArrow(const std::string& equation);

} // namespace Velkora

#endif
