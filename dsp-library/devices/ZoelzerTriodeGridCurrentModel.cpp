#include "dsp-library/devices/ZoelzerTriodeGridCurrentModel.h"

#include <cmath>

namespace VantorLib
{
double ZoelzerTriodeGridCurrentModel::current (double vG, double vK, double) const noexcept
{
    const double xi = parameters[0], gG = parameters[1], cG = parameters[2];
    const double l = std::log (1.0 + std::exp (cG * (vG - vK)));
    return gG * std::pow (l / cG, xi) + parameters[3];
}

double ZoelzerTriodeGridCurrentModel::currentDerivativeGrid (double vG, double vK, double) const noexcept
{
    const double xi = parameters[0], gG = parameters[1], cG = parameters[2];
    const double e = std::exp (cG * (vG - vK));
    const double l = std::log (1.0 + e);
    return gG * xi * std::pow (cG, 1.0 - xi) * std::pow (l, xi - 1.0) * (e / (1.0 + e));
}

double ZoelzerTriodeGridCurrentModel::currentDerivativeCathode (double vG, double vK, double vP) const noexcept
{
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

double ZoelzerTriodeGridCurrentModel::solveGridVoltage (double& vSource, double vK, double rSource,
                                                        double gSource) const noexcept
{
    // Quadratic grid current 7.693e-6 u^2 + 3.88e-4 u, solved in scaled integers.
    if (vK > vSource)
        return 0.0;
    const double vIn = vSource;
    const double e = 9409.0 * rSource * rSource + 4.85e7 * rSource + 1923250.0 * rSource * (vSource - vK) + 6.25e10;
    const double vG = vK + (std::sqrt (e) * 2000.0 - 194000.0 * rSource - 5e8) * gSource * 0.0001299883010529052;
    vSource = vG;
    return (vIn - vG) * gSource;
}
} // namespace VantorLib
