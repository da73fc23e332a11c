/*
 * Computes a triode's plate current and derivatives by preparing the intermediate terms here and
 * handing them to the shared Koren formula. Only the plate derivative is worked out locally,
 * because it depends on how s varies with the plate voltage.
 */
#include "dsp-library/devices/CohenTriodePlateCurrentModel.h"

#include "dsp-library/devices/KorenPlateCurrentFormula.h"

#include <cmath>

namespace VantorLib
{
namespace
{
struct CohenTerms
{
    // KorenPlateCurrentFormula receives this struct directly, so its field names are part of that
    // interface.
    double x, y, s, e, l, e1;
};

CohenTerms cohenTerms (const double* p, double vG, double vK, double vP) noexcept
{
    CohenTerms t{};
    t.x = vG - vK;
    t.y = vP - vK;
    // With cohenTriodePlate the radicand is negative for y between about -15.6 and -3.2 V; the NaN
    // then travels through to e1.
    t.s = std::sqrt (p[4] + p[6] * t.y + t.y * t.y);
    t.e = std::exp (p[3] * ((t.x + p[5]) / t.s + 1.0 / p[0]));
    t.l = std::log (1.0 + t.e);
    // Example with cohenTriodePlate: x = -1 and y = 200 give s near 209.3, l near 4.08 and e1 near
    // 1.41.
    t.e1 = (t.y / p[3]) * t.l;
    return t;
}
} // namespace

double CohenTriodePlateCurrentModel::current (double vG, double vK, double vP) const noexcept
{
    return KorenPlateCurrentFormula::current (parameters, cohenTerms (parameters, vG, vK, vP));
}

double CohenTriodePlateCurrentModel::currentDerivativeGrid (double vG, double vK, double vP) const noexcept
{
    return KorenPlateCurrentFormula::derivativeGrid (parameters, cohenTerms (parameters, vG, vK, vP));
}

double CohenTriodePlateCurrentModel::currentDerivativePlate (double vG, double vK, double vP) const noexcept
{
    const auto t = cohenTerms (parameters, vG, vK, vP);
    // Written as a negated test so that NaN is caught along with zero and negative e1. It also
    // keeps y = 0 away from the division below.
    if (!(t.e1 > 0.0))
        return 0.0;
    const double ex = parameters[1], kg1 = parameters[2], kp = parameters[3];
    const double sigma = t.e / (1.0 + t.e);
    const double yPow = std::pow (t.y / kp, ex);
    const double dSdy = (parameters[6] + 2.0 * t.y) / (2.0 * t.s);
    // The first term is the growth of y at fixed l. The second is the change of l through s, and
    // it adds to the slope when x + vOffset is negative.
    return 2.0 * ex * yPow * std::pow (t.l, ex) / (kg1 * t.y) -
           2.0 * ex * kp * yPow * std::pow (t.l, ex - 1.0) * sigma * (t.x + parameters[5]) * dSdy / (kg1 * t.s * t.s);
}

double CohenTriodePlateCurrentModel::currentDerivativeCathode (double vG, double vK, double vP) const noexcept
{
    // Only voltage differences enter the law, so the cathode slope balances the other two.
    return -(currentDerivativeGrid (vG, vK, vP) + currentDerivativePlate (vG, vK, vP));
}

void CohenTriodePlateCurrentModel::currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg,
                                                          double& dIdVk, double& dIdVp) const noexcept
{
    i = current (vG, vK, vP);
    dIdVg = currentDerivativeGrid (vG, vK, vP);
    dIdVk = currentDerivativeCathode (vG, vK, vP);
    dIdVp = currentDerivativePlate (vG, vK, vP);
}
} // namespace VantorLib
