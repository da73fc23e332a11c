/*
 * Evaluates a grid law that passes smoothly from cutoff to a power law in vG - vK. Screen and
 * plate voltages are accepted for the interface but have no effect, so their derivatives are zero,
 * and the combined method gathers its values from the separate ones.
 */
#include "dsp-library/devices/ZoelzerPentodeGridCurrentModel.h"

#include <cmath>

namespace VantorLib
{
double ZoelzerPentodeGridCurrentModel::current (double vG, double vK, double, double) const noexcept
{
    const double gG = parameters[0], cG = parameters[1], xi = parameters[2];
    // l / cG approaches vG - vK well above zero and 0 well below it, where only the offset
    // remains; at vG = vK with cG = 10 it is ln 2 / 10, about 0.069.
    const double l = std::log (1.0 + std::exp (cG * (vG - vK)));
    return gG * std::pow (l / cG, xi) + parameters[3];
}

double ZoelzerPentodeGridCurrentModel::currentDerivativeGrid (double vG, double vK, double, double) const noexcept
{
    const double gG = parameters[0], cG = parameters[1], xi = parameters[2];
    const double e = std::exp (cG * (vG - vK));
    const double l = std::log (1.0 + e);
    // Chain rule: l has slope cG e / (1 + e), and that cG merges with the power's cG^-xi into
    // cG^(1 - xi). The constant offset drops out.
    return gG * xi * std::pow (cG, 1.0 - xi) * std::pow (l, xi - 1.0) * (e / (1.0 + e));
}

double ZoelzerPentodeGridCurrentModel::currentDerivativeCathode (double vG, double vK, double vS,
                                                                 double vP) const noexcept
{
    return -currentDerivativeGrid (vG, vK, vS, vP);
}

double ZoelzerPentodeGridCurrentModel::currentDerivativeScreen (double, double, double, double) const noexcept
{
    return 0.0;
}

double ZoelzerPentodeGridCurrentModel::currentDerivativePlate (double, double, double, double) const noexcept
{
    return 0.0;
}

void ZoelzerPentodeGridCurrentModel::currentAndDerivatives (double vG, double vK, double vS, double vP, double& i,
                                                            double& dIdVg, double& dIdVk, double& dIdVs,
                                                            double& dIdVp) const noexcept
{
    i = current (vG, vK, vS, vP);
    dIdVg = currentDerivativeGrid (vG, vK, vS, vP);
    dIdVk = -dIdVg;
    dIdVs = 0.0;
    dIdVp = 0.0;
}
} // namespace VantorLib
