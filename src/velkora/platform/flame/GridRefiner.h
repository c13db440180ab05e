//! @file GridRefiner.h
//! Where a one-dimensional solution needs more grid points, and where it
//! needs fewer.
#ifndef VELKORA_PLATFORM_FLAME_GRIDREFINER_H
#define VELKORA_PLATFORM_FLAME_GRIDREFINER_H

#include <cstddef>
#include <vector>

namespace Velkora
{

//! The criteria of adaptive refinement, after J. F. Grcar's TWOPNT
//! (SAND91-8230, 1992): for each significant component v over the grid z,
//! - gradient: an interval whose change |v_{j+1} - v_j| exceeds `slope`
//!   times the range max v - min v is split;
//! - curvature: where the slope dv/dz changes between two neighbouring
//!   intervals by more than `curve` times the range of the slopes, both are
//!   split;
//! - ratio: an interval more than `ratio` times as long as a neighbour is
//!   split.
//! A component is significant when its range exceeds `threshold` and a
//! hundredth of its largest magnitude: a flat one (a constant mass flux, an
//! inert) would otherwise be refined on round-off.
//! Pruning (`prune` > 0): an interior point both of whose intervals pass
//! the gradient and curvature tests at `prune` times the criteria, and whose
//! removal keeps the ratio test, is no longer needed.
struct RefineCriteria
{
    double ratio = 3.0;        //!< largest length ratio of neighbouring intervals
    double slope = 0.1;        //!< fraction of a component's range per interval
    double curve = 0.2;        //!< fraction of the range of its slopes
    double prune = 0.0;        //!< 0: no pruning; else a factor below 1 on slope and curve
    double threshold = 1e-10;  //!< smallest range of a significant component
};

//! What one pass of the criteria found.
struct RefineMarks
{
    std::vector<bool> split;   //!< per interval (z.size() - 1): insert its midpoint
    std::vector<bool> remove;  //!< per point: may be removed (pruning)
    size_t nSplit = 0;
    size_t nRemove = 0;
};

//! Applies `criteria` to the solution `x` of `nv` components per point at
//! the points `z` (increasing, at least two), for the components whose
//! entry of `consider` is true (nv entries). Points whose entry of `keep`
//! (z.size() entries, may be empty) is true are never removed; nor are the
//! two end points.
RefineMarks markGrid(const RefineCriteria& criteria, const std::vector<double>& z, const std::vector<double>& x,
                     size_t nv, const std::vector<bool>& consider, const std::vector<bool>& keep);

} // namespace Velkora

#endif
