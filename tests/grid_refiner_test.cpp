// Grid refinement criteria on profiles whose marks can be counted by hand.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "velkora/platform/flame/GridRefiner.h"

using namespace Velkora;

namespace
{

// Two components per point: a ramp from 0 to 1 between z = 4 and 6 on a
// uniform grid 0..10, and a constant.
void rampProfile(std::vector<double>& z, std::vector<double>& x)
{
    z.clear();
    x.clear();
    for (int j = 0; j <= 10; j++) {
        z.push_back(j);
        x.push_back(std::min(1.0, std::max(0.0, (j - 4.0) / 2.0)));
        x.push_back(7.0);
    }
}

} // namespace

TEST(GridRefiner, SplitsWhereTheGradientOrTheCurvatureIsLarge)
{
    std::vector<double> z, x;
    rampProfile(z, x);
    RefineCriteria c;
    c.slope = 0.6; // each ramp interval changes by 0.5: gradient passes
    c.curve = 0.6; // slope jumps of 0.5 at z = 4 and 6 (slope range 0.5): marked
    RefineMarks m = markGrid(c, z, x, 2, {true, true}, {});
    std::vector<bool> expected(10, false);
    for (int i : {3, 4, 5, 6}) {
        expected[i] = true;
    }
    EXPECT_EQ(m.split, expected);
    EXPECT_EQ(m.nSplit, 4u);

    c.slope = 0.4; // now the two ramp intervals fail the gradient test too
    c.curve = 1.0;
    m = markGrid(c, z, x, 2, {true, true}, {});
    expected.assign(10, false);
    expected[4] = expected[5] = true;
    EXPECT_EQ(m.split, expected);
    // The constant component, and a component not considered, mark nothing.
    m = markGrid(c, z, x, 2, {false, true}, {});
    EXPECT_EQ(m.nSplit, 0u);
}

TEST(GridRefiner, SplitsIntervalsLongerThanTheRatioAllowsAndPrunesFlatPoints)
{
    std::vector<double> z = {0.0, 1.0, 2.0, 10.0, 11.0, 12.0};
    std::vector<double> x(6, 1.0);
    RefineCriteria c;
    c.ratio = 3.0;
    RefineMarks m = markGrid(c, z, x, 1, {true}, {});
    EXPECT_EQ(m.split, (std::vector<bool>{false, false, true, false, false}));

    // A flat profile on a fine uniform grid: every other interior point may
    // go, except those kept.
    z.clear();
    for (int j = 0; j <= 8; j++) {
        z.push_back(j);
    }
    x.assign(9, 2.0);
    c.prune = 0.5;
    std::vector<bool> keep(9, false);
    keep[3] = true;
    m = markGrid(c, z, x, 1, {true}, keep);
    EXPECT_EQ(m.remove, (std::vector<bool>{false, true, false, false, true, false, true, false, false}));
    EXPECT_EQ(m.nRemove, 3u);
}
