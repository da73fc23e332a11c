#pragma once

#include "dsp-library/devices/TriodeGridCurrentModel.h"
#include "dsp-library/devices/TriodePlateCurrentModel.h"

namespace VantorLib
{
// The laws and small-signal constants of one triode; the laws are shared, not owned.
struct TriodeTubeModel
{
    const TriodeGridCurrentModel* gridLaw;
    const TriodePlateCurrentModel* plateLaw;
    double rp;
    double cGK, cGP, cPK;
};
} // namespace VantorLib
