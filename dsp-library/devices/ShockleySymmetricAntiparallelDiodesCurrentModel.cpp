/*
 * Evaluates the antiparallel pair's current and slopes as functions of v = vB - vA alone, which
 * makes the A derivative the negated B derivative. The separate methods call the library's
 * hyperbolic functions, while the combined one builds both from a single exponential.
 */
#include "dsp-library/devices/ShockleySymmetricAntiparallelDiodesCurrentModel.h"

#include <cmath>

namespace VantorLib
{
double ShockleySymmetricAntiparallelDiodesCurrentModel::current (double vA, double vB) const noexcept
{
    const double v = vB - vA;
    return 2.0 * (parameters[0] * std::sinh (parameters[1] * v) + parameters[2] * v);
}

double ShockleySymmetricAntiparallelDiodesCurrentModel::currentDerivativeB (double vA, double vB) const noexcept
{
    const double v = vB - vA;
    return 2.0 * (parameters[0] * parameters[1] * std::cosh (parameters[1] * v) + parameters[2]);
}

double ShockleySymmetricAntiparallelDiodesCurrentModel::currentDerivativeA (double vA, double vB) const noexcept
{
    return -currentDerivativeB (vA, vB);
}

void ShockleySymmetricAntiparallelDiodesCurrentModel::currentAndDerivatives (double vA, double vB, double& i,
                                                                             double& dIdVa,
                                                                             double& dIdVb) const noexcept
{
    const double iS = parameters[0], k = parameters[1], g = parameters[2];
    const double v = vB - vA;
    const double e = std::exp (k * v);
    // exp(-k v) is the reciprocal of exp(k v), so one exp call serves both: k v = ln 2 gives e =
    // 2, inv = 0.5, hence sinh 0.75 and cosh 1.25.
    const double inv = 1.0 / e;
    i = 2.0 * (iS * ((e - inv) * 0.5) + g * v);
    dIdVb = 2.0 * (iS * k * ((e + inv) * 0.5) + g);
    dIdVa = -dIdVb;
}
} // namespace VantorLib
