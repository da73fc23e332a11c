/*
 * Computes a pentode's screen current as a power law of one control voltage, with its partial
 * derivatives. The grid slope is the only one differentiated directly; the screen and cathode
 * slopes are that value scaled, and the plate slope is zero since vP never enters the law.
 */
#include "dsp-library/devices/KorenPentodeScreenCurrentModel.h"

#include <cmath>

namespace VantorLib
{
double KorenPentodeScreenCurrentModel::current (double vG, double vK, double vS, double) const noexcept
{
    // With mu = 10, vG = -10, vK = 0 and vS = 250 this is -10 + 25 = 15; at vS = 100 it is 0 and
    // no current flows.
    const double c = vG - vK + (vS - vK) / parameters[0];
    // Keeps zero, negative and NaN values away from the logarithm below.
    if (!(c > 0.0))
        return 0.0;
    return std::exp (parameters[1] * std::log (c)) / parameters[2];
}

double KorenPentodeScreenCurrentModel::currentDerivativeGrid (double vG, double vK, double vS, double) const noexcept
{
    const double c = vG - vK + (vS - vK) / parameters[0];
    if (!(c > 0.0))
        return 0.0;
    return parameters[1] * std::pow (c, parameters[1] - 1.0) / parameters[2];
}

double KorenPentodeScreenCurrentModel::currentDerivativeScreen (double vG, double vK, double vS,
                                                                double vP) const noexcept
{
    return currentDerivativeGrid (vG, vK, vS, vP) / parameters[0];
}

double KorenPentodeScreenCurrentModel::currentDerivativeCathode (double vG, double vK, double vS,
                                                                 double vP) const noexcept
{
    // vK lowers c directly and again through vS - vK, so the factor is -(1 + 1/mu), or -1.1 for mu
    // = 10.
    return -(1.0 + 1.0 / parameters[0]) * currentDerivativeGrid (vG, vK, vS, vP);
}

double KorenPentodeScreenCurrentModel::currentDerivativePlate (double, double, double, double) const noexcept
{
    return 0.0;
}

// The order is vS before vP here, in the inputs and in the outputs.
void KorenPentodeScreenCurrentModel::currentAndDerivatives (double vG, double vK, double vS, double vP, double& i,
                                                            double& dIdVg, double& dIdVk, double& dIdVs,
                                                            double& dIdVp) const noexcept
{
    i = current (vG, vK, vS, vP);
    dIdVg = currentDerivativeGrid (vG, vK, vS, vP);
    dIdVk = currentDerivativeCathode (vG, vK, vS, vP);
    dIdVs = currentDerivativeScreen (vG, vK, vS, vP);
    dIdVp = currentDerivativePlate (vG, vK, vS, vP);
}
} // namespace VantorLib
