/*
 * Computes the plate current and its partial derivatives from intermediate terms that depend only
 * on voltages relative to the cathode. The terms are built first, a D that is not positive ends
 * the work with zeros, and otherwise one square root of D supplies its 1.5 power.
 */
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"

#include <cmath>

namespace VantorLib
{
namespace
{
// Positions in the parameter block; the order must match the constructor's initializer list.
enum Index
{
    mu,
    k1,
    vKnee,
    k0,
    c0,
    k2
};

struct Terms
{
    double x, y, d, a, g;
};

Terms terms (const double* p, double vG, double vK, double vP) noexcept
{
    Terms t{};
    t.x = vG - vK;
    t.y = vP - vK;
    t.d = p[k2] * t.x * t.x + p[mu] * t.x + p[c0] + t.y;
    t.a = p[k0] + p[k1] * t.x;
    t.g = 1.0 / (t.y + p[vKnee]);
    return t;
}

// Product rule over a and D, which both depend on x; dD/dx is 2 k2 x + mu.
double gridDerivative (const double* p, const Terms& t, double sqrtD) noexcept
{
    return t.y * t.g * (p[k1] * t.d * sqrtD + 1.5 * t.a * (2.0 * p[k2] * t.x + p[mu]) * sqrtD);
}

// Three product-rule parts: y itself, g with dg/dy = -g^2, and D with dD/dy = 1.
double plateDerivative (const Terms& t, double sqrtD) noexcept
{
    const double d15 = t.d * sqrtD;
    return t.a * (t.g * d15 - t.y * t.g * t.g * d15 + 1.5 * t.y * t.g * sqrtD);
}
} // namespace

double VantorTriodePlateCurrentModel::current (double vG, double vK, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vP);
    // Written as a negated comparison so that a NaN D also gives zero.
    if (!(t.d > 0.0))
        return 0.0;
    return t.y * t.g * t.a * t.d * std::sqrt (t.d);
}

double VantorTriodePlateCurrentModel::currentDerivativeGrid (double vG, double vK, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vP);
    if (!(t.d > 0.0))
        return 0.0;
    return gridDerivative (parameters, t, std::sqrt (t.d));
}

double VantorTriodePlateCurrentModel::currentDerivativePlate (double vG, double vK, double vP) const noexcept
{
    const auto t = terms (parameters, vG, vK, vP);
    if (!(t.d > 0.0))
        return 0.0;
    return plateDerivative (t, std::sqrt (t.d));
}

double VantorTriodePlateCurrentModel::currentDerivativeCathode (double vG, double vK, double vP) const noexcept
{
    // Raising all three voltages equally leaves x and y unchanged, so the three derivatives must
    // sum to zero.
    return -(currentDerivativeGrid (vG, vK, vP) + currentDerivativePlate (vG, vK, vP));
}

void VantorTriodePlateCurrentModel::currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg,
                                                           double& dIdVk, double& dIdVp) const noexcept
{
    const auto t = terms (parameters, vG, vK, vP);
    if (!(t.d > 0.0))
    {
        i = dIdVg = dIdVk = dIdVp = 0.0;
        return;
    }
    const double sqrtD = std::sqrt (t.d);
    i = t.y * t.g * t.a * t.d * sqrtD;
    // Possible even with D > 0: y = -1 and vKnee = 10 make y g = -1/9, so a positive a gives a
    // negative current. The single-value methods do not apply this cut.
    if (i < 0.0)
    {
        i = dIdVg = dIdVk = dIdVp = 0.0;
        return;
    }
    dIdVg = gridDerivative (parameters, t, sqrtD);
    dIdVp = plateDerivative (t, sqrtD);
    dIdVk = -(dIdVg + dIdVp);
}
} // namespace VantorLib
