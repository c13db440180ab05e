/*
 * Finds the first reaction arrow in an equation by scanning left to right, and stops at the next
 * arrow it meets, recording where that one starts.
 */
#include "velkora/platform/kinetics/EquationArrow.h"

namespace Velkora
{

EquationArrow findEquationArrow(const std::string& equation)
{
    EquationArrow arrow;
    for (size_t i = 0; i < equation.size(); i++) {
        size_t length = 0;
        bool reversible = true;
        // The longest arrow is tried first, so "<=>" is taken whole instead of its "=>" being read
        // as irreversible.
        if (equation.compare(i, 3, "<=>") == 0) {
            length = 3;
        } else if (equation.compare(i, 2, "=>") == 0) {
            length = 2;
            reversible = false;
        } else if (equation[i] == '=') {
            length = 1;
        } else {
            continue;
        }
        if (arrow.start != EquationArrow::none) {
            arrow.second = i;
            return arrow;
        }
        arrow.start = i;
        arrow.length = length;
        arrow.reversible = reversible;
        // Jumps past the arrow's remaining characters: in "A<=>B" the arrow starts at 1, and
        // scanning resumes at 4.
        i += length - 1;
    }
    return arrow;
}

} // namespace Velkora
