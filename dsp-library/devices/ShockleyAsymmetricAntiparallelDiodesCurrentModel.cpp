/*
 * Computes the current of a diode pair from v = vB - vA as the difference of two exponentials, the
 * reverse one with half the exponent, plus a linear conductance. Current and derivatives come
 * singly or from one combined call.
 */
#include "dsp-library/devices/ShockleyAsymmetricAntiparallelDiodesCurrentModel.h"

#include <cmath>

namespace VantorLib
{
double ShockleyAsymmetricAntiparallelDiodesCurrentModel::current (double vA, double vB) const noexcept
{
    const double v = vB - vA;
    return parameters[0] * (std::exp (parameters[1] * v) - std::exp (-halfK * v)) + conductance * v;
}

double ShockleyAsymmetricAntiparallelDiodesCurrentModel::currentDerivativeB (double vA, double vB) const noexcept
{
    const double v = vB - vA;
    return parameters[0] * parameters[1] * (std::exp (parameters[1] * v) + 0.5 * std::exp (-halfK * v)) + conductance;
}

double ShockleyAsymmetricAntiparallelDiodesCurrentModel::currentDerivativeA (double vA, double vB) const noexcept
{
    return -currentDerivativeB (vA, vB);
}

void ShockleyAsymmetricAntiparallelDiodesCurrentModel::currentAndDerivatives (double vA, double vB, double& i,
                                                                              double& dIdVa,
                                                                              double& dIdVb) const noexcept
{
    const double iS = parameters[0], k = parameters[1];
    const double v = vB - vA;
    // One exp serves both terms: its square is the forward exponential, its reciprocal the reverse
    // one. For halfK * v = 1, c is about 2.718, forward 7.389 and reverse 0.368.
    const double c = std::exp (halfK * v);
    const double forward = c * c, reverse = 1.0 / c;
    i = iS * (forward - reverse) + conductance * v;
    dIdVb = iS * k * (forward + 0.5 * reverse) + conductance;
    dIdVa = -dIdVb;
}
} // namespace VantorLib
