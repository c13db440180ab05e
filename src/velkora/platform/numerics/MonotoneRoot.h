//! @file MonotoneRoot.h
//! The root of an increasing function on an interval: Newton's method kept
//! inside a shrinking bracket.
#ifndef VELKORA_PLATFORM_NUMERICS_MONOTONEROOT_H
#define VELKORA_PLATFORM_NUMERICS_MONOTONEROOT_H

#include <cmath>

namespace Velkora
{

//! What monotoneRoot() found.
struct MonotoneRootResult
{
    double x = 0.0;
    int iterations = 0; //!< evaluations of the function
    bool found = false; //!< false: no root in [lo, hi] (the sign at `lo` or `hi` says which side)
    double below = 0.0; //!< f at lo, where it was evaluated to refuse
    double above = 0.0; //!< f at hi, likewise
};

//! The x in [lo, hi] with f(x) = 0 for a function that increases with x.
//! `eval(x, slope)` returns f(x) and sets `slope` to f'(x) (a positive
//! estimate will do). Starts at x0 (clamped into the interval) and takes
//! Newton's steps inside the bracket that the signs of f give, bisecting it
//! where a step would leave it or where |f| does not fall fast enough (|2 f|
//! above the slope times the step before last: the safeguard of Numerical
//! Recipes' rtsafe, W. H. Press et al., 2nd ed., section 9.4), so the
//! iteration cannot cycle or leave the interval. The ends are evaluated
//! only when a step points past them: when f is positive at lo or negative
//! at hi there is no root, and `found` is false. Stops when a step is below
//! `xtol` (absolute) or f is 0, or after `maxIterations` evaluations (found
//! is then true with the last x; callers that need the accuracy check |f|
//! themselves). The last evaluation is always that of the x returned. An f
//! that is not a number ends the search: not found.
template <typename Eval>
MonotoneRootResult monotoneRoot(Eval&& eval, double x0, double lo, double hi, double xtol, int maxIterations = 100)
{
    MonotoneRootResult r;
    double x = std::fmin(std::fmax(x0, lo), hi);
    double a = lo, b = hi; // the bracket: f(a) <= 0 <= f(b) where evaluated
    bool aKnown = false, bKnown = false;
    double dx = hi - lo, dxOld = hi - lo;
    while (r.iterations < maxIterations) {
        double slope = 0.0;
        const double f = eval(x, slope);
        r.iterations++;
        r.x = x;
        if (std::isnan(f)) {
            return r; // not found: f has no value here
        }
        if (f == 0.0) {
            r.found = true;
            return r;
        }
        if (f < 0.0) {
            a = x;
            aKnown = true;
            if (x >= hi) {
                r.above = f;
                return r;
            }
        } else {
            b = x;
            bKnown = true;
            if (x <= lo) {
                r.below = f;
                return r;
            }
        }
        const double newton = (slope > 0.0 && std::isfinite(slope)) ? x - f / slope : NAN;
        if (std::fabs(newton - x) <= xtol && newton >= a && newton <= b) {
            r.found = true; // a step this small is Newton's own, though the root may round onto an end
            return r;
        }
        const bool outside = !(newton > a && newton < b);
        double next;
        if (outside && !(aKnown && bKnown)) {
            next = f > 0.0 ? a : b; // the end on the root's side, not yet evaluated
        } else if (outside || std::fabs(2.0 * f) > std::fabs(dxOld * slope)) {
            dxOld = dx;
            dx = 0.5 * (b - a);
            next = a + dx;
        } else {
            dxOld = dx;
            dx = x - newton;
            next = newton;
        }
        if (std::fabs(next - x) <= xtol) {
            double s = 0.0;
            eval(next, s);
            r.iterations++;
            r.x = next;
            r.found = true;
            return r;
        }
        x = next;
    }
    r.found = true;
    return r;
}

} // namespace Velkora

#endif
