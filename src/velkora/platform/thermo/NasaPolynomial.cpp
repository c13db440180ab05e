/*
 * Evaluates seven-coefficient polynomials for one species' cp/R, h/RT and s/R on two temperature
 * ranges joined at a midpoint. evaluate() and g_RT() take the powers that powers() prepares and
 * get their coefficient set from range(); the single-property methods build those powers on each
 * call.
 */
#include "velkora/platform/thermo/NasaPolynomial.h"

#include <cmath>

#include "velkora/interface/VelkoraError.h"

namespace Velkora
{

NasaPolynomial::NasaPolynomial(double tLow, double tMid, double tHigh, const Coefficients& low,
                               const Coefficients& high)
    : m_tLow(tLow), m_tMid(tMid), m_tHigh(tHigh), m_low(low), m_high(high)
{
    // The test is negated so that NaN bounds fail; the ordering together with a finite tHigh makes
    // all three bounds finite.
    if (!(tLow > 0.0 && tLow < tMid && tMid < tHigh) || !std::isfinite(tHigh)) {
        throw VelkoraError("NasaPolynomial::NasaPolynomial",
                           "The temperatures must rise, 0 < low < mid < high, not {}, {}, {}.", tLow, tMid, tHigh);
    }
    for (size_t i = 0; i < 7; i++) {
        if (!std::isfinite(low[i]) || !std::isfinite(high[i])) {
            throw VelkoraError("NasaPolynomial::NasaPolynomial", "Coefficient a{} is not finite.", i + 1);
        }
    }
}

void NasaPolynomial::powers(double T, double* t)
{
    // This is the layout that evaluate() and g_RT() read: T, T², T³, T⁴, 1/T and ln T.
    t[0] = T;
    t[1] = T * T;
    t[2] = t[1] * T;
    t[3] = t[2] * T;
    t[4] = 1.0 / T;
    t[5] = std::log(T);
}

void NasaPolynomial::evaluate(const double* t, double& cp, double& h, double& s) const
{
    const Coefficients& a = range(t[0]);
    cp = a[0] + a[1] * t[0] + a[2] * t[1] + a[3] * t[2] + a[4] * t[3];
    h = a[0] + a[1] * t[0] / 2.0 + a[2] * t[1] / 3.0 + a[3] * t[2] / 4.0 + a[4] * t[3] / 5.0 + a[5] * t[4];
    s = a[0] * t[5] + a[1] * t[0] + a[2] * t[1] / 2.0 + a[3] * t[2] / 3.0 + a[4] * t[3] / 4.0 + a[6];
}

double NasaPolynomial::g_RT(const double* t) const
{
    const Coefficients& a = range(t[0]);
    // This is h/RT - s/R collected per power: a2/2 - a2 = -a2/2, a3/3 - a3/2 = -a3/6, a4/4 - a4/3
    // = -a4/12 and a5/5 - a5/4 = -a5/20.
    return a[0] * (1.0 - t[5]) + a[5] * t[4] - a[6] -
           t[0] * (a[1] / 2.0 + t[0] * (a[2] / 6.0 + t[0] * (a[3] / 12.0 + t[0] * a[4] / 20.0)));
}

double NasaPolynomial::cp_R(double T) const
{
    const Coefficients& a = range(T);
    return a[0] + T * (a[1] + T * (a[2] + T * (a[3] + T * a[4])));
}

double NasaPolynomial::h_RT(double T) const
{
    double t[6], cp, h, s;
    powers(T, t);
    evaluate(t, cp, h, s);
    return h;
}

double NasaPolynomial::s_R(double T) const
{
    double t[6], cp, h, s;
    powers(T, t);
    evaluate(t, cp, h, s);
    return s;
}

} // namespace Velkora
