/*
 * Evaluates the smooth triode grid law, in which the plate plays no part. The combined method
 * calls current and the grid derivative, so each works out the exponential for itself.
 */
#include "dsp-library/devices/ZoelzerTriodeGridCurrentModel.h"

#include <cmath>

namespace VantorLib
{
double ZoelzerTriodeGridCurrentModel::current (double vG, double vK, double) const noexcept
{
    // The indices must follow the constructor's block order; the constants are all doubles, so a
    // mix-up would still compile.
    const double xi = parameters[0], gG = parameters[1], cG = parameters[2];
    const double l = std::log (1.0 + std::exp (cG * (vG - vK)));
    return gG * std::pow (l / cG, xi) + parameters[3];
}

double ZoelzerTriodeGridCurrentModel::currentDerivativeGrid (double vG, double vK, double) const noexcept
{
    const double xi = parameters[0], gG = parameters[1], cG = parameters[2];
    const double e = std::exp (cG * (vG - vK));
    const double l = std::log (1.0 + e);
    // For xi = 2, gG = 1, cG = 1 and vG = vK this is 2 * ln 2 * 0.5, about 0.693.
    return gG * xi * std::pow (cG, 1.0 - xi) * std::pow (l, xi - 1.0) * (e / (1.0 + e));
}

double ZoelzerTriodeGridCurrentModel::currentDerivativeCathode (double vG, double vK, double vP) const noexcept
{
    // Only vG - vK enters the law, so the cathode slope mirrors the grid slope.
    return -currentDerivativeGrid (vG, vK, vP);
}

double ZoelzerTriodeGridCurrentModel::currentDerivativePlate (double, double, double) const noexcept
{
    return 0.0;
}

void ZoelzerTriodeGridCurrentModel::currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg,
                                                           double& dIdVk, double& dIdVp) const noexcept
{
    i = current (vG, vK, vP);
    dIdVg = currentDerivativeGrid (vG, vK, vP);
    dIdVk = -dIdVg;
    dIdVp = 0.0;
}
} // namespace VantorLib
