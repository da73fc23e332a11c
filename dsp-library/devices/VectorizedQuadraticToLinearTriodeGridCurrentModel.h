#pragma once

#include "dsp-library/devices/VectorizedTriodeGridCurrentModel.h"

namespace VantorLib
{
// Four-lane quadratic-to-linear grid law over u = max(0, vG - vK); at u = 0 the derivative is
// a1 (the quadratic branch). Branch-free over the lanes. Immutable; wait-free, any thread.
class VectorizedQuadraticToLinearTriodeGridCurrentModel : public VectorizedTriodeGridCurrentModel<double, 2>
{
public:
    static constexpr int blockSize = 4;

    // One block per lane, each a2, a1, i0, uKnee.
    constexpr explicit VectorizedQuadraticToLinearTriodeGridCurrentModel (const double (&blocks)[numLanes][blockSize])
    {
        for (int lane = 0; lane < numLanes; ++lane)
        {
            for (int j = 0; j < blockSize; ++j)
                parameters[lane][j] = blocks[lane][j];
            a2[lane] = blocks[lane][0];
            a1[lane] = blocks[lane][1];
            i0[lane] = blocks[lane][2];
            uKnee[lane] = blocks[lane][3];
            slope[lane] = 2.0 * a2[lane] * uKnee[lane] + a1[lane];
            iKnee[lane] = a2[lane] * uKnee[lane] * uKnee[lane] + a1[lane] * uKnee[lane] + i0[lane];
        }
    }

    const double* getParameters (int lane) const noexcept override { return parameters[lane]; }
    void currentAndDerivatives (const double* vG, const double* vK, const double* vP, double* i, double* dIdVg,
                                double* dIdVk, double* dIdVp) const noexcept override;

private:
    double parameters[numLanes][blockSize]{};
    alignas (16) double a2[numLanes]{};
    alignas (16) double a1[numLanes]{};
    alignas (16) double i0[numLanes]{};
    alignas (16) double uKnee[numLanes]{};
    alignas (16) double slope[numLanes]{};
    alignas (16) double iKnee[numLanes]{};
};
} // namespace VantorLib
