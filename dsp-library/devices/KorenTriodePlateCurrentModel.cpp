/*
 * Computes a triode's plate current and its partial derivatives in two ways. The single calls
 * build a KorenTerms with a plain exponential, and current and grid slope then go through the
 * shared formula. The combined call works everything out inline from the stored reciprocals, with
 * the guarded exponential and one pow, so a change to the law has to be made in both places.
 */
#include "dsp-library/devices/KorenTriodePlateCurrentModel.h"

#include "dsp-library/devices/KorenPlateCurrentFormula.h"

#include <cmath>

namespace VantorLib
{
namespace
{
// KorenPlateCurrentFormula is a template that reads y, s, e, l and e1 by name, so those members
// cannot be renamed here alone.
struct KorenTerms
{
    double x, y, s, bigX, e, l, e1;
};

// The exponential is passed in rather than computed, so e must belong to the same voltages as the
// rest.
KorenTerms korenTerms (const double* p, double vG, double vK, double vP, double e) noexcept
{
    KorenTerms t{};
    t.x = vG - vK;
    t.y = vP - vK;
    t.s = std::sqrt (p[4] + t.y * t.y);
    t.bigX = p[3] * ((t.x + p[5]) / t.s + 1.0 / p[0]);
    t.e = e;
    t.l = std::log (1.0 + t.e);
    t.e1 = (t.y / p[3]) * t.l;
    return t;
}

KorenTerms plainTerms (const double* p, double vG, double vK, double vP) noexcept
{
    const double x = vG - vK, y = vP - vK;
    const double bigX = p[3] * ((x + p[5]) / std::sqrt (p[4] + y * y) + 1.0 / p[0]);
    return korenTerms (p, vG, vK, vP, std::exp (bigX));
}
} // namespace

double KorenTriodePlateCurrentModel::guardedExp (double x) noexcept
{
    // The constant is exp(400), so the line meets the exponential there in value and slope; at 401
    // the factor is 2. A plain exp overflows a double a little above 709.
    if (x > 400.0)
        return (x - 399.0) * 5.221469689764144e173;
    if (x < -400.0)
        return (-1.0 / (x + 400.0)) * 7.04551520987685e-175;
    return std::exp (x);
}

double KorenTriodePlateCurrentModel::current (double vG, double vK, double vP) const noexcept
{
    return KorenPlateCurrentFormula::current (parameters, plainTerms (parameters, vG, vK, vP));
}

double KorenTriodePlateCurrentModel::currentDerivativeGrid (double vG, double vK, double vP) const noexcept
{
    return KorenPlateCurrentFormula::derivativeGrid (parameters, plainTerms (parameters, vG, vK, vP));
}

double KorenTriodePlateCurrentModel::currentDerivativePlate (double vG, double vK, double vP) const noexcept
{
    const auto t = plainTerms (parameters, vG, vK, vP);
    if (!(t.e1 > 0.0))
        return 0.0;
    const double ex = parameters[1], kg1 = parameters[2], kp = parameters[3];
    const double sigma = t.e / (1.0 + t.e);
    const double yPow = std::pow (t.y / kp, ex);
    // The first term comes from the factor y / kp in e1, the second from y inside s, whose own
    // slope is y / s.
    return 2.0 * ex * yPow * std::pow (t.l, ex) / (kg1 * t.y) - 2.0 * ex * kp * yPow * std::pow (t.l, ex - 1.0) *
                                                                    sigma * (t.x + parameters[5]) * t.y /
                                                                    (kg1 * t.s * t.s * t.s);
}

double KorenTriodePlateCurrentModel::currentDerivativeCathode (double vG, double vK, double vP) const noexcept
{
    return -(currentDerivativeGrid (vG, vK, vP) + currentDerivativePlate (vG, vK, vP));
}

void KorenTriodePlateCurrentModel::currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg,
                                                          double& dIdVk, double& dIdVp) const noexcept
{
    const double ex = parameters[1], kp = parameters[3];
    const double x = vG - vK, y = vP - vK;
    const double s = std::sqrt (parameters[4] + y * y);
    const double invS = 1.0 / s;
    const double bigX = kp * ((x + parameters[5]) * invS + invMu);
    const double e = guardedExp (bigX);
    const double l = std::log (1.0 + e);
    const double e1 = y * invKp * l;
    // Covers y at or below zero and deep cut-off: at bigX = -40, e is about 4e-18, 1 + e rounds to
    // 1 and l is exactly 0. Returning here also keeps pow and the slopes from working on a zero or
    // NaN base.
    if (!(e1 > 0.0))
    {
        i = dIdVg = dIdVk = dIdVp = 0.0;
        return;
    }
    const double sigma = e / (1.0 + e);
    // The power is taken one below ex so that it serves the slopes directly; multiplying by e1
    // once more gives the current.
    const double e1PowM1 = std::pow (e1, ex - 1.0); // (y/kp)^(ex-1) L^(ex-1)
    i = 2.0 * e1PowM1 * e1 * invKg1;
    // dE1/dvG = sigma y / S, dE1/dvP = L/kp - sigma (x + vOffset) y^2 / S^3
    const double common = 2.0 * ex * e1PowM1 * invKg1;
    dIdVg = common * sigma * y * invS;
    dIdVp = common * (l * invKp - sigma * (x + parameters[5]) * y * y * invS * invS * invS);
    // Needs both slopes above to be final, since the three must sum to zero.
    dIdVk = -(dIdVg + dIdVp);
}
} // namespace VantorLib
