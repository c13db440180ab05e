/*
 * Marks a one-dimensional solution's grid for refinement and pruning, with component c of point j
 * stored at x[j * nv + c]. markGrid scans each considered component for its range and, if it is
 * significant, for the spread of its slopes. Every interval that fails that component's gradient
 * or curvature test has its split mark set, so marks from several components add up. With pruning
 * on, a second pass at the scaled criteria marks the intervals that are still needed. Ratio splits
 * are added last, and removable interior points are then chosen from those left untouched.
 */
#include "velkora/platform/flame/GridRefiner.h"

#include <algorithm>
#include <cmath>

namespace Velkora
{

namespace
{

struct ComponentScan
{
    bool significant = false;
    double range = 0.0;
    double slopeRange = 0.0;
};

// Takes the component's minimum and maximum over all points, starting from point 0. Only a
// significant component also gets the spread of its interval slopes; any other keeps slopeRange at
// 0.
ComponentScan scan(const std::vector<double>& z, const std::vector<double>& x, size_t nv, size_t c,
                   double threshold)
{
    const size_t n = z.size();
    double lo = x[c], hi = x[c];
    for (size_t j = 1; j < n; j++) {
        lo = std::min(lo, x[j * nv + c]);
        hi = std::max(hi, x[j * nv + c]);
    }
    ComponentScan s;
    s.range = hi - lo;
    // A component between 1000 and 1005 has range 5, below 0.01 * 1005 = 10.05, so it is not
    // significant whatever the threshold.
    s.significant = s.range > threshold && s.range > 0.01 * std::max(std::abs(lo), std::abs(hi));
    if (s.significant) {
        double slo = HUGE_VAL, shi = -HUGE_VAL;
        for (size_t j = 0; j + 1 < n; j++) {
            double slope = (x[(j + 1) * nv + c] - x[j * nv + c]) / (z[j + 1] - z[j]);
            slo = std::min(slo, slope);
            shi = std::max(shi, slope);
        }
        s.slopeRange = shi - slo;
    }
    return s;
}

// Marks the intervals that fail the gradient or curvature test at `factor`
// times the criteria.
void markComponent(const RefineCriteria& cr, double factor, const std::vector<double>& z,
                   const std::vector<double>& x, size_t nv, size_t c, const ComponentScan& s,
                   std::vector<bool>& marked)
{
    const size_t n = z.size();
    for (size_t j = 0; j + 1 < n; j++) {
        if (std::abs(x[(j + 1) * nv + c] - x[j * nv + c]) > factor * cr.slope * s.range) {
            marked[j] = true;
        }
    }
    // When every slope is equal (a straight profile), the curvature test would compare round-off
    // against a zero range and mark every interval, so it is skipped.
    if (s.slopeRange <= 0.0) {
        return;
    }
    for (size_t j = 1; j + 1 < n; j++) {
        double left = (x[j * nv + c] - x[(j - 1) * nv + c]) / (z[j] - z[j - 1]);
        double right = (x[(j + 1) * nv + c] - x[j * nv + c]) / (z[j + 1] - z[j]);
        if (std::abs(right - left) > factor * cr.curve * s.slopeRange) {
            marked[j - 1] = true;
            marked[j] = true;
        }
    }
}

} // namespace

RefineMarks markGrid(const RefineCriteria& criteria, const std::vector<double>& z, const std::vector<double>& x,
                     size_t nv, const std::vector<bool>& consider, const std::vector<bool>& keep)
{
    const size_t n = z.size();
    RefineMarks m;
    m.split.assign(n > 0 ? n - 1 : 0, false);
    m.remove.assign(n, false);
    if (n < 2) {
        return m;
    }
    // With prune below 1 this test is stricter than the splitting one, so an interval passes only
    // when it is well resolved.
    std::vector<bool> needed(n - 1, false); // fails the pruning test
    for (size_t c = 0; c < nv; c++) {
        if (!consider[c]) {
            continue;
        }
        ComponentScan s = scan(z, x, nv, c, criteria.threshold);
        if (!s.significant) {
            continue;
        }
        markComponent(criteria, 1.0, z, x, nv, c, s, m.split);
        if (criteria.prune > 0.0) {
            markComponent(criteria, criteria.prune, z, x, nv, c, s, needed);
        }
    }
    for (size_t j = 0; j + 1 < n; j++) {
        double h = z[j + 1] - z[j];
        // With lengths 1 and 4 and ratio 3, the interval of length 4 exceeds 3 * 1 and is split,
        // whatever the components do.
        if ((j > 0 && h > criteria.ratio * (z[j] - z[j - 1])) ||
            (j + 2 < n && h > criteria.ratio * (z[j + 2] - z[j + 1]))) {
            m.split[j] = true;
        }
    }
    // Counted only after the ratio pass, so an interval marked by several tests counts once.
    for (size_t j = 0; j + 1 < n; j++) {
        m.nSplit += m.split[j] ? 1 : 0;
    }
    if (criteria.prune > 0.0) {
        // Points are removed one apart at least, so that each removal is
        // judged against neighbours that stay.
        for (size_t j = 1; j + 1 < n; j++) {
            if (needed[j - 1] || needed[j] || m.split[j - 1] || m.split[j] || (!keep.empty() && keep[j]) ||
                m.remove[j - 1]) {
                continue;
            }
            double merged = z[j + 1] - z[j - 1];
            // The merged interval is checked against the outer intervals j - 2..j - 1 and j + 1..j
            // + 2; where one does not exist, the check passes.
            bool ratioOk = (j < 2 || merged <= criteria.ratio * (z[j - 1] - z[j - 2])) &&
                           (j + 2 >= n || merged <= criteria.ratio * (z[j + 2] - z[j + 1]));
            if (ratioOk) {
                m.remove[j] = true;
                m.nRemove++;
            }
        }
    }
    return m;
}

} // namespace Velkora
