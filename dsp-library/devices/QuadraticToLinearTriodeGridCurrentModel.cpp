/*
 * Computes a grid current that depends only on u = vG - vK, in three regions, with its derivatives
 * and the closed-form grid voltage behind a source resistance. The slope and current at the knee
 * are worked out once at construction and shared by evaluation and solver.
 */
#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"

#include <cmath>

namespace VantorLib
{
double QuadraticToLinearTriodeGridCurrentModel::current (double vG, double vK, double) const noexcept
{
    const double a2 = parameters[0], a1 = parameters[1], i0 = parameters[2], uKnee = parameters[3];
    const double u = vG - vK;
    if (u <= 0.0)
        return i0;
    // With a2 1, a1 0, i0 0 and uKnee 1, slope is 2 and iKnee 1, so u = 2 gives 3.
    if (u >= uKnee)
        return (u - uKnee) * slope + iKnee;
    return a2 * u * u + a1 * u + i0;
}

double QuadraticToLinearTriodeGridCurrentModel::currentDerivativeGrid (double vG, double vK, double) const noexcept
{
    const double u = vG - vK;
    // The current is continuous at u = 0, but its slope steps from 0 to a1.
    if (u <= 0.0)
        return 0.0;
    if (u >= parameters[3])
        return slope;
    return 2.0 * parameters[0] * u + parameters[1];
}

double QuadraticToLinearTriodeGridCurrentModel::currentDerivativeCathode (double vG, double vK,
                                                                          double vP) const noexcept
{
    return -currentDerivativeGrid (vG, vK, vP);
}

double QuadraticToLinearTriodeGridCurrentModel::currentDerivativePlate (double, double, double) const noexcept
{
    return 0.0;
}

void QuadraticToLinearTriodeGridCurrentModel::currentAndDerivatives (double vG, double vK, double vP, double& i,
                                                                     double& dIdVg, double& dIdVk,
                                                                     double& dIdVp) const noexcept
{
    i = current (vG, vK, vP);
    dIdVg = currentDerivativeGrid (vG, vK, vP);
    dIdVk = -dIdVg;
    dIdVp = 0.0;
}

double QuadraticToLinearTriodeGridCurrentModel::solveGridVoltage (double& vSource, double vK, double rSource,
                                                                  double gSource) const noexcept
{
    const double a2 = parameters[0], a1 = parameters[1], i0 = parameters[2], uKnee = parameters[3];
    const double vIn = vSource;
    const double u0 = vSource - vK;
    double vG;
    if (u0 <= 0.0)
        vG = vSource - rSource * i0;
    else if (u0 >= uKnee)
        vG = ((uKnee * slope - iKnee) * rSource + vK * slope * rSource + vSource) / (slope * rSource + 1.0);
    else
    {
        // h is the discriminant of a2 r u^2 + (a1 r + 1) u + i0 r - u0 = 0, where r is rSource; a2
        // and r must not be 0. With a2 1, a1 0, i0 0, r 1, vK 0 and vSource 0.75, h is 4 and vG
        // 0.5.
        const double h = 2.0 * a1 * rSource + (a1 * a1 - 4.0 * a2 * i0) * rSource * rSource +
                         4.0 * a2 * rSource * (vSource - vK) + 1.0;
        vG = (2.0 * a2 * rSource * vK + std::sqrt (h) - a1 * rSource - 1.0) / (2.0 * a2 * rSource);
    }
    // vSource carries the solved voltage out, so the return value needs the saved vIn: 0.25 in
    // that example with gSource 1.
    vSource = vG;
    return (vIn - vG) * gSource;
}
} // namespace VantorLib
