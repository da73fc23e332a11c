/*
 * Computes both the quadratic and the linear branch for each lane and then selects one, with the
 * derivative following the same choice as the current.
 */
#include "dsp-library/devices/VectorizedQuadraticToLinearTriodeGridCurrentModel.h"

namespace VantorLib
{
void VectorizedQuadraticToLinearTriodeGridCurrentModel::currentAndDerivatives (const double* vG, const double* vK,
                                                                               const double*, double* i, double* dIdVg,
                                                                               double* dIdVk,
                                                                               double* dIdVp) const noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        const double raw = vG[lane] - vK[lane];
        // A NaN difference fails the test too and becomes 0.
        const double u = raw > 0.0 ? raw : 0.0;
        const bool linear = u >= uKnee[lane];
        const double quadraticI = a2[lane] * u * u + a1[lane] * u + i0[lane];
        // Slope and current at the knee come from the quadratic, so the branches join without a
        // step or kink: a2 = 1, a1 = 2, i0 = 0, uKnee = 3 give slope 8 and iKnee 15, hence 23 at u
        // = 4.
        const double linearI = (u - uKnee[lane]) * slope[lane] + iKnee[lane];
        const double quadraticD = 2.0 * a2[lane] * u + a1[lane];
        i[lane] = linear ? linearI : quadraticI;
        dIdVg[lane] = linear ? slope[lane] : quadraticD;
        dIdVk[lane] = -dIdVg[lane];
        dIdVp[lane] = 0.0;
    }
}
} // namespace VantorLib
