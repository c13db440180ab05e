/*
 * Evaluates a pair's reduced collision integrals as a 3 by 3 weighted sum of nodes in the
 * Stockmayer tables, quadratic in ln T* and in delta*. Above the grid's highest T*, Neufeld's
 * Lennard-Jones fits take over, each multiplied by its table value over its fit value at that top
 * T*, so the two branches meet there. Both branches form A*, B* and C* from the integrals in the
 * same way.
 */
#include "velkora/platform/transport/CollisionIntegrals.h"

#include <algorithm>
#include <cmath>

namespace Velkora
{

namespace
{
#include "velkora/platform/transport/StockmayerTable.inc"

constexpr int nT = 37, nDelta = 8;
const double temperatures[nT] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.4, 1.6,
                                 1.8, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 12.0,
                                 14.0, 16.0, 18.0, 20.0, 25.0, 30.0, 35.0, 40.0, 50.0, 75.0, 100.0};
const double deltas[nDelta] = {0.0, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 2.5};

// The first of three neighbouring nodes around x in the increasing nodes.
int firstOfThree(const double* nodes, int n, double x)
{
    // Example: x = 0.52 gives i = 4 (node 0.5). Because 0.52 is nearer 0.5 than 0.6, i becomes 3,
    // and the triple 0.4, 0.5, 0.6 is centred on the nearest node. At or above the last node, the
    // result is n - 3, the top three nodes. Below the first node, it is 0.
    int i = static_cast<int>(std::upper_bound(nodes, nodes + n, x) - nodes) - 1; // nodes[i] <= x
    i = std::max(0, std::min(i, n - 2));
    // Of the two triples around the interval, the one centred nearer x.
    if (i > 0 && (i + 2 >= n || x - nodes[i] < nodes[i + 1] - x)) {
        i--;
    }
    return std::min(i, n - 3);
}

// Quadratic Lagrange weights of x at three nodes.
void weights(const double* x3, double x, double* w)
{
    // Each weight is 1 at its own node and 0 at the other two, and the three weights sum to 1.
    w[0] = (x - x3[1]) * (x - x3[2]) / ((x3[0] - x3[1]) * (x3[0] - x3[2]));
    w[1] = (x - x3[0]) * (x - x3[2]) / ((x3[1] - x3[0]) * (x3[1] - x3[2]));
    w[2] = (x - x3[0]) * (x - x3[1]) / ((x3[2] - x3[0]) * (x3[2] - x3[1]));
}

// t and d are the first row and the first column of the 3 by 3 block, and wt and wd are their
// weights. One stencil therefore serves all four tables at one state.
struct Stencil
{
    int t, d;
    double wt[3], wd[3];
    double at(const double (&table)[nT][nDelta]) const
    {
        double sum = 0.0;
        for (int a = 0; a < 3; a++) {
            double row = 0.0;
            for (int b = 0; b < 3; b++) {
                row += wd[b] * table[t + a][d + b];
            }
            sum += wt[a] * row;
        }
        return sum;
    }
};
// The Lennard-Jones integrals of Neufeld, Janzen and Aziz's fits, Omega(1,2)*
// and Omega(1,3)* from Omega(1,1)* by Omega(l,s+1)* = Omega(l,s)* + T*/(s+2)
// dOmega(l,s)*/dT*: the table's continuation beyond its highest T*, where
// a dipole no longer matters.
void neufeld(double T, double& o11, double& o12, double& o13, double& o22)
{
    constexpr double A = 1.06036, B = 0.15610, C = 0.19300, D = 0.47635, E = 1.03587, F = 1.52996, G = 1.76474,
                     H = 3.89411;
    const double tb = std::pow(T, -B), ed = std::exp(-D * T), ef = std::exp(-F * T), eh = std::exp(-H * T);
    o11 = A * tb + C * ed + E * ef + G * eh;
    const double d11 = -A * B * tb / T - C * D * ed - E * F * ef - G * H * eh;
    const double dd11 = A * B * (B + 1.0) * tb / (T * T) + C * D * D * ed + E * F * F * ef + G * H * H * eh;
    o12 = o11 + T / 3.0 * d11;
    o13 = o12 + T / 4.0 * (4.0 / 3.0 * d11 + T / 3.0 * dd11);
    constexpr double A2 = 1.16145, B2 = 0.14874, C2 = 0.52487, D2 = 0.77320, E2 = 2.16178, F2 = 2.43787,
                     R2 = -6.435e-4, S2 = 18.0323, W2 = -0.76830, P2 = 7.27371;
    o22 = A2 * std::pow(T, -B2) + C2 * std::exp(-D2 * T) + E2 * std::exp(-F2 * T) +
          R2 * std::pow(T, B2) * std::sin(S2 * std::pow(T, W2) - P2);
}
} // namespace

CollisionIntegrals collisionIntegrals(double tStar, double deltaStar)
{
    const double tTop = temperatures[nT - 1];
    if (tStar > tTop) {
        // Neufeld's fits, joined continuously to the table's top row.
        double o11, o12, o13, o22, t11, t12, t13, t22;
        neufeld(tStar, o11, o12, o13, o22);
        neufeld(tTop, t11, t12, t13, t22);
        // At exactly tTop the recursion takes the table branch. Omega(1,2)* and Omega(1,3)* are
        // recovered from C* and from B* Omega(1,1)* = 5 Omega(1,2)* - 4 Omega(1,3)*. They are then
        // used to scale each fit by table over fit at tTop.
        CollisionIntegrals top = collisionIntegrals(tTop, deltaStar);
        const double top12 = top.cStar * top.omega11;
        const double top13 = (5.0 * top12 - top.bStar * top.omega11) / 4.0;
        CollisionIntegrals c;
        c.omega11 = o11 * top.omega11 / t11;
        c.omega22 = o22 * top.omega22 / t22;
        o12 *= top12 / t12;
        o13 *= top13 / t13;
        c.aStar = c.omega22 / c.omega11;
        c.bStar = (5.0 * o12 - 4.0 * o13) / c.omega11;
        c.cStar = o12 / c.omega11;
        return c;
    }
    // Values below the lowest T* and outside delta*'s range are held at the table edge. A negative
    // deltaStar counts as 0.
    const double T = std::max(tStar, temperatures[0]);
    const double delta = std::min(std::max(deltaStar, 0.0), deltas[nDelta - 1]);
    Stencil s;
    s.t = firstOfThree(temperatures, nT, T);
    s.d = firstOfThree(deltas, nDelta, delta);
    const double lnT3[3] = {std::log(temperatures[s.t]), std::log(temperatures[s.t + 1]),
                            std::log(temperatures[s.t + 2])};
    weights(lnT3, std::log(T), s.wt);
    weights(deltas + s.d, delta, s.wd);
    CollisionIntegrals c;
    c.omega11 = s.at(stockmayer_omega11);
    c.omega22 = s.at(stockmayer_omega22);
    const double o12 = s.at(stockmayer_omega12), o13 = s.at(stockmayer_omega13);
    c.aStar = c.omega22 / c.omega11;
    c.bStar = (5.0 * o12 - 4.0 * o13) / c.omega11;
    c.cStar = o12 / c.omega11;
    return c;
}

} // namespace Velkora
