#pragma once

#include "dsp-library/devices/VectorizedTriodeGridCurrentModel.h"
#include "dsp-library/devices/VectorizedTriodePlateCurrentModel.h"

namespace VantorLib
{
// The laws and small-signal constants of four triodes evaluated together; laws not owned.
struct VectorizedTriodeTubeModel
{
    static constexpr int numLanes = 4;

    const VectorizedTriodeGridCurrentModel<double, 2>* gridLaw;
    const VectorizedTriodePlateCurrentModel<double, 2>* plateLaw;
    double rp[numLanes];
    double cGK[numLanes], cGP[numLanes], cPK[numLanes];
};
} // namespace VantorLib
