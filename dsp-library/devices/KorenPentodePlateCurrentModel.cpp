/*
 * Computes a pentode's plate current and its four partial derivatives from the node voltages. The
 * current, plate, grid and screen calls each build their intermediate values with terms() and give
 * zero where e1 is not positive. The cathode slope is formed from the other three, and the
 * combined call simply runs the five single ones, so nothing is cached between them.
 */
#include "dsp-library/devices/KorenPentodePlateCurrentModel.h"

#include <cmath>

namespace VantorLib
{
namespace
{
// Positions in the parameter block; they must stay in the order in which the constructor fills it.
enum Index
{
    mu,
    ex,
    kg1,
    kg2,
    kp,
    kvb,
    vOffset
};

struct Terms
{
    double x, yS, yP, e, l, e1, sigma, arc;
};

Terms terms (const double* p, double vG, double vK, double vS, double vP) noexcept
{
    Terms t{};
    t.x = vG - vK;
    t.yS = vS - vK;
    t.yP = vP - vK;
    t.e = std::exp (p[kp] * ((t.x + p[vOffset]) / t.yS + 1.0 / p[mu]));
    t.l = std::log (1.0 + t.e);
    t.e1 = (t.yS / p[kp]) * t.l;
    t.sigma = t.e / (1.0 + t.e);
    t.arc = std::atan (t.yP / p[kvb]);
    return t;
}
} // namespace

double KorenPentodePlateCurrentModel::current (double vG, double vK, double vS, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vS, vP);
    // Written as a negated test so that a NaN e1 also gives zero and never reaches pow.
    if (!(t.e1 > 0.0))
        return 0.0;
    return 2.0 * std::pow (t.e1, parameters[ex]) / parameters[kg1] * t.arc;
}

double KorenPentodePlateCurrentModel::currentDerivativePlate (double vG, double vK, double vS, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vS, vP);
    if (!(t.e1 > 0.0))
        return 0.0;
    // Only the arctangent depends on vP, and its slope is 1 / (b (1 + yP^2 / b^2)): with b = 10
    // and yP = 10 that is 0.05.
    const double b = parameters[kvb];
    return 2.0 * std::pow (t.e1, parameters[ex]) / (parameters[kg1] * b * (1.0 + t.yP * t.yP / (b * b)));
}

double KorenPentodePlateCurrentModel::currentDerivativeGrid (double vG, double vK, double vS, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vS, vP);
    if (!(t.e1 > 0.0))
        return 0.0;
    const double n = parameters[ex];
    // The slope of e1 with respect to vG is just sigma, because yS / kp cancels against the kp /
    // yS inside the exponent.
    return 2.0 * n * std::pow (t.yS / parameters[kp], n - 1.0) * std::pow (t.l, n - 1.0) * t.sigma * t.arc /
           parameters[kg1];
}

double KorenPentodePlateCurrentModel::currentDerivativeScreen (double vG, double vK, double vS,
                                                               double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vS, vP);
    if (!(t.e1 > 0.0))
        return 0.0;
    const double n = parameters[ex], k = parameters[kp], g1 = parameters[kg1];
    const double ySPow = std::pow (t.yS / k, n);
    // vS acts twice: the first term comes from the factor yS / kp in e1, the second from yS
    // dividing inside the exponent, hence its opposite sign.
    return 2.0 * n * ySPow * std::pow (t.l, n) * t.arc / (g1 * t.yS) - 2.0 * n * k * ySPow * std::pow (t.l, n - 1.0) *
                                                                           t.sigma * (t.x + parameters[vOffset]) *
                                                                           t.arc / (g1 * t.yS * t.yS);
}

double KorenPentodePlateCurrentModel::currentDerivativeCathode (double vG, double vK, double vS,
                                                                double vP) const noexcept
{
    // The law sees only voltage differences, so shifting all four nodes together changes nothing
    // and the four slopes sum to zero.
    return -(currentDerivativeGrid (vG, vK, vS, vP) + currentDerivativeScreen (vG, vK, vS, vP) +
             currentDerivativePlate (vG, vK, vS, vP));
}

// Here vP comes before vS, in the inputs and in the outputs, while the single calls take vS before
// vP; all are doubles, so the compiler cannot catch a swap.
void KorenPentodePlateCurrentModel::currentAndDerivatives (double vG, double vK, double vP, double vS, double& i,
                                                           double& dIdVg, double& dIdVk, double& dIdVp,
                                                           double& dIdVs) const noexcept
{
    i = current (vG, vK, vS, vP);
    dIdVg = currentDerivativeGrid (vG, vK, vS, vP);
    dIdVk = currentDerivativeCathode (vG, vK, vS, vP);
    dIdVp = currentDerivativePlate (vG, vK, vS, vP);
    dIdVs = currentDerivativeScreen (vG, vK, vS, vP);
}
} // namespace VantorLib
