// Test helper: reference values of the transport properties of pure gases
// and binary pairs in the dilute limit, from correlations of the literature
// (none of them computed by the library).
#ifndef VELKORA_TESTS_TRANSPORTREFERENCES_H
#define VELKORA_TESTS_TRANSPORTREFERENCES_H

#include <cmath>

namespace Velkora::testing
{

// Dilute-gas viscosity, micro Pa s, and thermal conductivity, mW/m/K, of E. W.
// Lemmon and R. T. Jacobsen, Int. J. Thermophys. 25, 21 (2004), eqs. 2-5
// with their table of parameters: sigma in nm, epsilon/k and Tc in K.
inline double lemmonViscosity(double T, double M, double sigma, double epsilon)
{
    const double b[5] = {0.431, -0.4623, 0.08406, 0.005341, -0.00331};
    double lnT = std::log(T / epsilon), sum = 0.0;
    for (int i = 0; i < 5; i++) {
        sum += b[i] * std::pow(lnT, i);
    }
    return 0.0266958 * std::sqrt(M * T) / (sigma * sigma * std::exp(sum));
}

inline double lemmonConductivity(double eta, double T, double Tc, double N1, double N2, double t2, double N3, double t3)
{
    double tau = Tc / T;
    return N1 * eta + N2 * std::pow(tau, t2) + N3 * std::pow(tau, t3);
}

inline double nitrogenViscosity(double T) { return lemmonViscosity(T, 28.01348, 0.3656, 98.94); }
inline double oxygenViscosity(double T) { return lemmonViscosity(T, 31.9988, 0.3428, 118.5); }
inline double argonViscosity(double T) { return lemmonViscosity(T, 39.948, 0.335, 143.2); }
inline double nitrogenConductivity(double T)
{
    return lemmonConductivity(nitrogenViscosity(T), T, 126.192, 1.511, 2.117, -1.0, -3.332, -0.7);
}
inline double oxygenConductivity(double T)
{
    return lemmonConductivity(oxygenViscosity(T), T, 154.581, 1.036, 6.283, -0.9, -4.262, -0.6);
}
inline double argonConductivity(double T)
{
    return lemmonConductivity(argonViscosity(T), T, 150.687, 0.8158, -0.4320, -0.77, 0.0, 0.0);
}

// Steam in the dilute limit: IAPWS R12-08 (2008), eq. 11, micro Pa s, and
// IAPWS R15-11 (2011), eq. 16, mW/m/K.
inline double steamViscosity(double T)
{
    const double H[4] = {1.67752, 2.20462, 0.6366564, -0.241605};
    double t = T / 647.096, sum = 0.0;
    for (int i = 0; i < 4; i++) {
        sum += H[i] / std::pow(t, i);
    }
    return 100.0 * std::sqrt(t) / sum;
}
inline double steamConductivity(double T)
{
    const double L[5] = {2.443221e-3, 1.323095e-2, 6.770357e-3, -3.454586e-3, 4.096266e-4};
    double t = T / 647.096, sum = 0.0;
    for (int i = 0; i < 5; i++) {
        sum += L[i] / std::pow(t, i);
    }
    return std::sqrt(t) / sum;
}

// Carbon dioxide in the zero-density limit: A. Fenghour, W. A. Wakeham and
// V. Vesovic, J. Phys. Chem. Ref. Data 27, 31 (1998), eqs. 3-4, micro Pa s.
inline double carbonDioxideViscosity(double T)
{
    const double a[5] = {0.235156, -0.491266, 0.05211155, 0.05347906, -0.01537102};
    double lnT = std::log(T / 251.196), sum = 0.0;
    for (int i = 0; i < 5; i++) {
        sum += a[i] * std::pow(lnT, i);
    }
    return 1.00697 * std::sqrt(T) / std::exp(sum);
}

// Hydrogen in the zero-density limit: C. D. Muzny, M. L. Huber and A. F.
// Kazakov, J. Chem. Eng. Data 58, 969 (2013), eqs.
// 3-4 (sigma 0.297 nm, epsilon/k 30.41 K), micro Pa s.
inline double hydrogenViscosity(double T)
{
    const double a[5] = {2.09630e-1, -4.55274e-1, 1.43602e-1, -3.35325e-2, 2.76981e-3};
    double lnT = std::log(T / 30.41), sum = 0.0;
    for (int i = 0; i < 5; i++) {
        sum += a[i] * std::pow(lnT, i);
    }
    return 0.021357 * std::sqrt(2.01588 * T) / (0.297 * 0.297 * std::exp(sum));
}

// Binary diffusion of N2 and O2 at 1 atm, m^2/s: T. R. Marrero and E. A.
// Mason, J. Phys. Chem. Ref. Data 1, 3 (1972), D = 1.13e-5 T^1.724 cm^2/s
// (285 to 10000 K).
inline double nitrogenOxygenDiffusion(double T)
{
    return 1e-4 * 1.13e-5 * std::pow(T, 1.724);
}

} // namespace Velkora::testing

#endif
