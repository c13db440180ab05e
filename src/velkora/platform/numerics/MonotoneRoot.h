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
//! estimate will do). Starts at x0 (clamped into the interval); a Newton
//! step that leaves the current bracket, or does not halve |f| within two
//! steps, is replaced by bisection, so the iteration cannot cycle or leave
//! the interval. The ends are evaluated only when the iteration reaches
//! them: when f is positive at lo or negative at hi there is no root, and
//! `found` is false. Stops when a step is below `xtol` (absolute) or f is 0,
//! or after `maxIterations` evaluations (found is then true with the last x;
//! callers that need the accuracy check |f| themselves).
template <typename Eval>
MonotoneRootResult monotoneRoot(Eval&& eval, double x0, double lo, double hi, double xtol, int maxIterations = 100)
{
    MonotoneRootResult r;
    double x = std::fmin(std::fmax(x0, lo), hi);
    double a = lo, b = hi;           // the bracket: f(a) <= 0 <= f(b) where evaluated
    bool aKnown = false, bKnown = false;
    double previous = HUGE_VAL, before = HUGE_VAL;
    while (r.iterations < maxIterations) {
        double slope = 0.0;
        const double f = eval(x, slope);
        r.iterations++;
        if (f == 0.0) {
            r.x = x;
            r.found = true;
            return r;
        }
        if (f < 0.0) {
            a = x;
            aKnown = true;
            if (x >= hi) {
                r.above = f;
                r.x = x;
                return r;
            }
        } else {
            b = x;
            bKnown = true;
            if (x <= lo) {
                r.below = f;
                r.x = x;
                return r;
            }
        }
        double next = (slope > 0.0 && std::isfinite(slope)) ? x - f / slope : NAN;
        const bool slow = std::fabs(f) > 0.5 * before; // no halving over two steps
        before = previous;
        previous = std::fabs(f);
        if (!(next > a && next < b) || slow) {
            // Bisect; an end not yet evaluated is tried itself first.
            if (!aKnown && f > 0.0 && !(next > a && next < b)) {
                next = a;
            } else if (!bKnown && f < 0.0 && !(next > a && next < b)) {
                next = b;
            } else {
                next = 0.5 * (a + b);
            }
            previous = before = HUGE_VAL;
        }
        if (std::fabs(next - x) <= xtol) {
            r.x = next == a || next == b ? x : next;
            r.found = true;
            if (r.x != x) {
                // One more evaluation would only confirm; the caller's state
                // must be that of r.x, so evaluate it.
                double s = 0.0;
                eval(r.x, s);
                r.iterations++;
            }
            return r;
        }
        x = next;
    }
    r.x = x;
    r.found = true;
    return r;
}

} // namespace Velkora

#endif
