#pragma once

#include "dsp-library/devices/VectorizedTriodePlateCurrentModel.h"

namespace VantorLib
{
// Four-lane form of the Vantor plate law without its quadratic grid term:
// D = max(0, mu x + c0 + y), I = y / (y + vKnee) (k0 + k1 x) D^1.5; a negative current (y < 0)
// is kept. Branch-free over the lanes. Immutable; wait-free, any thread.
class VectorizedVantorTriodePlateCurrentModelV2 : public VectorizedTriodePlateCurrentModel<double, 2>
{
public:
    static constexpr int blockSize = 5;

    // One block per lane, each mu, k1, vKnee, k0, c0.
    constexpr explicit VectorizedVantorTriodePlateCurrentModelV2 (const double (&blocks)[numLanes][blockSize])
    {
        for (int lane = 0; lane < numLanes; ++lane)
        {
            for (int j = 0; j < blockSize; ++j)
                parameters[lane][j] = blocks[lane][j];
            mu[lane] = blocks[lane][0];
            k1[lane] = blocks[lane][1];
            vKnee[lane] = blocks[lane][2];
            k0[lane] = blocks[lane][3];
            c0[lane] = blocks[lane][4];
        }
    }

    const double* getParameters (int lane) const noexcept override { return parameters[lane]; }
    void currentAndDerivatives (const double* vG, const double* vK, const double* vP, double* i, double* dIdVg,
                                double* dIdVk, double* dIdVp) const noexcept override;

private:
    double parameters[numLanes][blockSize]{};
    // The same constants regrouped lane-wise for the vector loop.
    alignas (16) double mu[numLanes]{};
    alignas (16) double k1[numLanes]{};
    alignas (16) double vKnee[numLanes]{};
    alignas (16) double k0[numLanes]{};
    alignas (16) double c0[numLanes]{};
};
} // namespace VantorLib
