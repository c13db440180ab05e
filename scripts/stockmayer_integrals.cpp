// Computes the reduced collision integrals Omega(1,1)*, Omega(1,2)*,
// Omega(1,3)* and Omega(2,2)* of the Stockmayer potential by classical
// scattering, averaged over the orientations of the two dipoles as L.
// Monchick and E. A. Mason, J. Chem. Phys. 35, 1676 (1961) do: the relative
// orientation is held fixed during a collision, which makes the potential
//   V(r) = 4 eps [(sigma/r)^12 - (sigma/r)^6 - d (sigma/r)^3],
//   d = delta* zeta / 2, zeta = 2 cos t1 cos t2 - sin t1 sin t2 cos p,
// with delta* = mu^2 / (2 eps sigma^3), and every orientation is equally
// likely. Writes the table that CollisionIntegrals.cpp interpolates.
//
//   g++ -O2 -std=c++17 -o /tmp/stockmayer scripts/stockmayer_integrals.cpp
//   /tmp/stockmayer > src/velkora/platform/transport/StockmayerTable.inc
//
// Method (reduced units, eps = sigma = 1). For energy E and impact parameter
// b, the distance of closest approach rm is the largest root of
// b^2 = r^2 (1 - V(r)/E); the deflection angle is
//   chi = pi - 2 (b/rm) int_0^1 du / sqrt(1 - (b/rm)^2 u^2 - V(rm/u)/E),
// integrated with u = 1 - t^2 (which removes the turning point's inverse
// square root) by composite Gauss-Legendre panels crowded towards t = 0,
// where orbiting collisions have their near-double root. The cross sections
// Q(l)(E) = 2 pi int (1 - cos^l chi) b db come from a fine grid in b (orbiting
// singularities integrate out) with the small-angle tail added
// analytically, and Omega(l,s)* = 1/((s+1)! T^(s+2)) int e^(-E/T) E^(s+1)
// Q*(l)(E) dE with Q* over the rigid-sphere value (pi, 2 pi/3).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

constexpr double pi = 3.14159265358979323846;

struct Gauss
{
    std::vector<double> x, w;
};

Gauss legendre(int n)
{
    Gauss g;
    g.x.resize(n);
    g.w.resize(n);
    for (int i = 0; i < n; i++) {
        double z = std::cos(pi * (i + 0.75) / (n + 0.5)), dp = 0.0;
        for (int it = 0; it < 100; it++) {
            double p1 = 1.0, p2 = 0.0;
            for (int j = 1; j <= n; j++) {
                double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
            }
            dp = n * (z * p1 - p2) / (z * z - 1.0);
            double dz = p1 / dp;
            z -= dz;
            if (std::fabs(dz) < 1e-15) {
                break;
            }
        }
        g.x[i] = z;
        g.w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
    }
    return g;
}

struct Potential
{
    double d;
    double operator()(double r) const
    {
        double r3 = 1.0 / (r * r * r), r6 = r3 * r3;
        return 4.0 * (r6 * r6 - r6 - d * r3);
    }
};

// Nodes and weights on t in [0, 1], panels crowded towards 0.
struct Panels
{
    std::vector<double> t, w;
    explicit Panels(const Gauss& g)
    {
        const double edges[] = {0.0, 0.002, 0.01, 0.04, 0.12, 0.35, 1.0};
        for (int p = 0; p + 1 < 7; p++) {
            double a = edges[p], b = edges[p + 1];
            for (size_t i = 0; i < g.x.size(); i++) {
                t.push_back(0.5 * (a + b) + 0.5 * (b - a) * g.x[i]);
                w.push_back(0.5 * (b - a) * g.w[i]);
            }
        }
    }
};

double deflection(const Potential& V, double E, double b, double rm, const Panels& q)
{
    const double beta = b / rm;
    double sum = 0.0;
    for (size_t i = 0; i < q.t.size(); i++) {
        const double t = q.t[i], u = 1.0 - t * t;
        double G = 1.0 - beta * beta * u * u - (u > 0.0 ? V(rm / u) : 0.0) / E;
        if (G <= 0.0) {
            G = 1e-300; // rounding at the turning point
        }
        sum += q.w[i] * 2.0 * t / std::sqrt(G);
    }
    return pi - 2.0 * beta * sum;
}

// Q*(1) and Q*(2) at energy E.
void crossSections(const Potential& V, double E, const Panels& q, double& q1, double& q2)
{
    // r0: the largest r with V(r) = E (the wall, or a repulsive dipole tail).
    double hi = 1e4;
    while (V(hi) >= E) {
        hi *= 2.0;
    }
    double lo = hi;
    // walk inwards to a point inside the wall
    {
        double r = hi;
        while (V(r) < E) {
            r *= 0.999;
        }
        lo = r;
        double up = r / 0.999;
        for (int it = 0; it < 200; it++) {
            double mid = 0.5 * (lo + up);
            (V(mid) >= E ? lo : up) = mid;
        }
        lo = up;
    }
    const double r0 = lo;
    auto f = [&](double r) { return r * r * (1.0 - V(r) / E); };
    // f on a log grid from r0 to rTop.
    const double rTop = std::max(60.0, 40.0 * std::cbrt(4.0 * std::fabs(V.d) / E + 1.0));
    std::vector<double> rg, fg;
    for (double r = r0; r < rTop; r *= 1.0005) {
        rg.push_back(r);
        fg.push_back(f(r));
    }
    rg.push_back(rTop);
    fg.push_back(f(rTop));
    // Suffix minima: the largest root of f = b^2 lies past the last grid
    // point whose f is at most b^2, the last whose suffix minimum is.
    const size_t n = rg.size();
    std::vector<double> sm(fg);
    for (size_t i = n - 1; i-- > 0;) {
        sm[i] = std::min(sm[i], sm[i + 1]);
    }
    auto closest = [&](double b2) {
        size_t i = static_cast<size_t>(std::upper_bound(sm.begin(), sm.end(), b2) - sm.begin());
        i = i == 0 ? 0 : i - 1;
        double a = rg[i], c = rg[std::min(i + 1, n - 1)];
        for (int it = 0; it < 80; it++) {
            double mid = 0.5 * (a + c);
            (f(mid) <= b2 ? a : c) = mid;
        }
        return c;
    };
    double s1 = 0.0, s2 = 0.0, bPrev = 0.0, g1Prev = 0.0, g2Prev = 0.0, chi = 0.0, chiPrev = 0.0;
    double b = 0.0;
    int small = 0;
    while (true) {
        double db = 0.002 * std::max(0.5, b);
        b += db;
        const double rm = closest(b * b);
        chi = deflection(V, E, b, rm, q);
        const double c = std::cos(chi);
        const double g1 = (1.0 - c) * b, g2 = (1.0 - c * c) * b;
        s1 += 0.5 * (g1 + g1Prev) * (b - bPrev);
        s2 += 0.5 * (g2 + g2Prev) * (b - bPrev);
        g1Prev = g1;
        g2Prev = g2;
        small = std::fabs(chi) < 1e-4 ? small + 1 : 0;
        if ((small > 200 && b > 2.0) || b > rTop * 0.5) {
            // Tail: chi ~ b^-m, so (1 - cos chi) ~ chi^2/2 and sin^2 chi ~ chi^2.
            double m = std::log(std::fabs(chiPrev / chi)) / std::log(b / bPrev);
            if (!(m > 1.5)) {
                m = 3.0;
            }
            const double tail = chi * chi * b * b / (2.0 * m - 2.0);
            s1 += 0.5 * tail;
            s2 += tail;
            break;
        }
        bPrev = b;
        chiPrev = chi;
    }
    q1 = 2.0 * s1;                 // 2 pi int ... / pi
    q2 = 2.0 * s2 / (2.0 / 3.0);   // 2 pi int ... / (2 pi / 3)
}

} // namespace

int main(int argc, char**)
{
    const Gauss g = legendre(24);
    const Panels q(g);
    if (argc > 1) { // a check of the Lennard-Jones case
        Potential V{0.0};
        for (double E : {0.05, 0.3, 0.7, 1.0, 3.0, 30.0}) {
            double q1, q2;
            crossSections(V, E, q, q1, q2);
            std::printf("E %g: Q1* %.5f Q2* %.5f\n", E, q1, q2);
        }
        return 0;
    }
    // Energies: log grid.
    std::vector<double> energies;
    for (double lE = std::log(1e-3); lE <= std::log(3e4) + 1e-9; lE += 0.08) {
        energies.push_back(std::exp(lE));
    }
    const size_t nE = energies.size();
    // Orientation factor d/delta* = zeta/2 in [-1, 1]: potentials on a grid.
    const double dMax = 2.5;
    const int nd = 41; // d from -2.5 to 2.5 in steps of 0.125
    std::vector<std::vector<double>> Q1(nd, std::vector<double>(nE)), Q2(nd, std::vector<double>(nE));
    for (int id = 0; id < nd; id++) {
        Potential V{-dMax + 2.0 * dMax * id / (nd - 1)};
        for (size_t e = 0; e < nE; e++) {
            crossSections(V, energies[e], q, Q1[id][e], Q2[id][e]);
        }
        std::fprintf(stderr, "d = %+.3f: Q1(1) %.4f Q2(1) %.4f\n", V.d, Q1[id][nE / 2], Q2[id][nE / 2]);
    }
    // Omega(l,s)* at T for the cross sections of one d.
    auto omega = [&](const std::vector<double>& Q, int s, double T) {
        // E = x T, x on a log grid; Q* interpolated linearly in log-log.
        double fact = 1.0;
        for (int k = 2; k <= s + 1; k++) {
            fact *= k;
        }
        auto Qat = [&](double E) {
            double le = std::log(E), l0 = std::log(energies[0]), step = 0.08;
            double pos = (le - l0) / step;
            size_t i = pos < 0 ? 0 : std::min(static_cast<size_t>(pos), nE - 2);
            double w = pos - static_cast<double>(i);
            return std::exp((1.0 - w) * std::log(Q[i]) + w * std::log(Q[i + 1]));
        };
        double sum = 0.0, prev = 0.0, xPrev = 0.0;
        for (double lx = std::log(1e-6); lx <= std::log(80.0); lx += 0.01) {
            double x = std::exp(lx);
            double v = std::exp(-x) * std::pow(x, s + 1) * Qat(x * T);
            sum += 0.5 * (v + prev) * (x - xPrev);
            prev = v;
            xPrev = x;
        }
        return sum / fact;
    };
    const double temps[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.4, 1.6,
                            1.8, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 12.0,
                            14.0, 16.0, 18.0, 20.0, 25.0, 30.0, 35.0, 40.0, 50.0, 75.0, 100.0};
    const double deltas[] = {0.0, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 2.5};
    // Orientation average: zeta/2 over cos t1, cos t2 uniform in [-1, 1] and
    // p uniform in [0, 2 pi], by Gauss-Legendre in each.
    const Gauss go = legendre(48);
    std::vector<double> zetaHalf, weight;
    for (size_t a = 0; a < go.x.size(); a++) {
        for (size_t c = 0; c < go.x.size(); c++) {
            for (size_t p = 0; p < go.x.size(); p++) {
                double c1 = go.x[a], c2 = go.x[c], phi = pi * (go.x[p] + 1.0);
                double s1 = std::sqrt(1.0 - c1 * c1), s2 = std::sqrt(1.0 - c2 * c2);
                zetaHalf.push_back(0.5 * (2.0 * c1 * c2 - s1 * s2 * std::cos(phi)));
                weight.push_back(go.w[a] * go.w[c] * go.w[p] / 8.0);
            }
        }
    }
    const char* names[] = {"omega11", "omega12", "omega13", "omega22"};
    const int ls[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}};
    std::printf("// Generated by scripts/stockmayer_integrals.cpp; do not edit.\n");
    std::printf("// Rows: the reduced temperatures of stockmayerTemperatures; columns: delta* =");
    for (double dl : deltas) {
        std::printf(" %g", dl);
    }
    std::printf(".\n");
    for (int w = 0; w < 4; w++) {
        // Omega at each d of the grid, then the average over orientations.
        std::printf("const double stockmayer_%s[37][8] = {\n", names[w]);
        for (double T : temps) {
            std::vector<double> atD(nd);
            for (int id = 0; id < nd; id++) {
                atD[id] = omega(ls[w][0] == 1 ? Q1[id] : Q2[id], ls[w][1], T);
            }
            std::printf("    {");
            for (int k = 0; k < 8; k++) {
                double avg = 0.0;
                for (size_t i = 0; i < zetaHalf.size(); i++) {
                    double d = deltas[k] * zetaHalf[i];
                    double pos = (d + dMax) / (2.0 * dMax) * (nd - 1);
                    int j = std::min(std::max(static_cast<int>(pos), 0), nd - 2);
                    double f = pos - j;
                    avg += weight[i] * ((1.0 - f) * atD[j] + f * atD[j + 1]);
                }
                std::printf("%.5f%s", avg, k < 7 ? ", " : "");
            }
            std::printf("}, // T* = %g\n", T);
        }
        std::printf("};\n");
    }
    return 0;
}
