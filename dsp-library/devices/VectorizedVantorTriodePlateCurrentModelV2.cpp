/*
 * Evaluates the plate law and its derivatives with the same arithmetic whether or not a lane
 * conducts; clamping D at zero takes the place of a cutoff test.
 */
#include "dsp-library/devices/VectorizedVantorTriodePlateCurrentModelV2.h"

#include <cmath>

namespace VantorLib
{
void VectorizedVantorTriodePlateCurrentModelV2::currentAndDerivatives (const double* vG, const double* vK,
                                                                       const double* vP, double* i, double* dIdVg,
                                                                       double* dIdVk, double* dIdVp) const noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        const double x = vG[lane] - vK[lane];
        const double y = vP[lane] - vK[lane];
        const double raw = mu[lane] * x + c0[lane] + y;
        const double d = raw > 0.0 ? raw : 0.0; // maximum with 0; every term below vanishes with D
        const double sqrtD = std::sqrt (d);
        const double d15 = d * sqrtD;
        const double a = k0[lane] + k1[lane] * x;
        // y + vKnee has to be nonzero even in a cut-off lane, since g is multiplied in there too.
        const double g = 1.0 / (y + vKnee[lane]);
        i[lane] = y * g * a * d15;
        dIdVg[lane] = y * g * (k1[lane] * d15 + 1.5 * a * mu[lane] * sqrtD);
        // With y = vKnee = 10, D = 4 and a = 1, d15 is 8 and g is 0.05: the current is 4 and this
        // slope is 0.4 - 0.2 + 1.5 = 1.7.
        dIdVp[lane] = a * (g * d15 - y * g * g * d15 + 1.5 * y * g * sqrtD);
        dIdVk[lane] = -(dIdVg[lane] + dIdVp[lane]);
    }
}
} // namespace VantorLib
