/*
 * Evaluates a triode's grid current and its three partial derivatives from one set of shared
 * terms, and separately solves the grid voltage behind a source resistor. Wherever the current is
 * held at zero the derivatives are zero too, so a solver sees a consistent law.
 */
#include "dsp-library/devices/CohenTriodeGridCurrentModel.h"

#include <cmath>

namespace VantorLib
{
namespace
{
// Positions in the parameter block; they must follow the constructor's order, or values would be
// swapped silently.
enum Index
{
    cG,
    alpha,
    gG,
    xi,
    vGamma
};

struct Terms
{
    double e, l, f, lPow, y;
};

Terms terms (const double* p, double vG, double vK, double vP) noexcept
{
    Terms t{};
    t.y = vP - vK;
    t.e = std::exp (p[cG] * (vG - vK - p[vGamma]));
    t.l = std::log (1.0 + t.e);
    // With cohenTriodeGrid this factor is negative for y between about -7.71 V and just below
    // zero, which is where the clamp on the current takes effect.
    t.f = 1.0 / p[gG] + 1.0 / (1.0 + p[alpha] * t.y);
    t.lPow = std::pow (t.l, p[xi]);
    return t;
}
} // namespace

double CohenTriodeGridCurrentModel::current (double vG, double vK, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vP);
    const double i = t.lPow * t.f;
    // The comparison is false for NaN as well, so an undefined product also yields zero.
    return i > 0.0 ? i : 0.0;
}

double CohenTriodeGridCurrentModel::currentDerivativeGrid (double vG, double vK, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vP);
    if (!(t.lPow * t.f > 0.0))
        return 0.0;
    // Chain rule through the logarithm, whose slope is cG * e / (1 + e).
    return parameters[xi] * parameters[cG] * std::pow (t.l, parameters[xi] - 1.0) * (t.e / (1.0 + t.e)) * t.f;
}

double CohenTriodeGridCurrentModel::currentDerivativePlate (double vG, double vK, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vP);
    if (!(t.lPow * t.f > 0.0))
        return 0.0;
    const double q = 1.0 + parameters[alpha] * t.y;
    return -parameters[alpha] * t.lPow / (q * q);
}

double CohenTriodeGridCurrentModel::currentDerivativeCathode (double vG, double vK, double vP) const noexcept
{
    // The law sees only voltage differences, so shifting all three nodes together changes nothing
    // and the three derivatives sum to zero.
    return -(currentDerivativeGrid (vG, vK, vP) + currentDerivativePlate (vG, vK, vP));
}

void CohenTriodeGridCurrentModel::currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg,
                                                         double& dIdVk, double& dIdVp) const noexcept
{
    i = current (vG, vK, vP);
    dIdVg = currentDerivativeGrid (vG, vK, vP);
    dIdVk = currentDerivativeCathode (vG, vK, vP);
    dIdVp = currentDerivativePlate (vG, vK, vP);
}

// On return vSource holds the grid voltage and the result is the current. With the source below
// the cathode no current flows, so vSource is left as it is. rSource must not be zero, and gSource
// has to be its reciprocal.
double CohenTriodeGridCurrentModel::solveGridVoltage (double& vSource, double vK, double rSource,
                                                      double gSource) const noexcept
{
    // Quadratic grid current 7.693e-6 u^2 + 3.88e-4 u, solved in scaled integers.
    if (vK > vSource)
        return 0.0;
    const double vIn = vSource;
    const double e = 9409.0 * rSource * rSource + 4.85e7 * rSource + 1923250.0 * rSource * (vSource - vK) + 6.25e10;
    // Positive root of the quadratic: 1 V above the cathode through 100k puts the grid about 0.025
    // V above it, with roughly 9.7 uA flowing.
    const double vG = vK + (std::sqrt (e) * 2000.0 - 194000.0 * rSource - 5e8) / (7693.0 * rSource);
    vSource = vG;
    return (vIn - vG) * gSource;
}
} // namespace VantorLib
