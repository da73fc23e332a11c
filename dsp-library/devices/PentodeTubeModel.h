#pragma once

#include "dsp-library/devices/PentodeGridCurrentModel.h"
#include "dsp-library/devices/PentodePlateCurrentModel.h"
#include "dsp-library/devices/PentodeScreenCurrentModel.h"

namespace VantorLib
{
// The laws and small-signal constants of one pentode; the laws are not owned.
struct PentodeTubeModel
{
    const PentodeGridCurrentModel* gridLaw;
    const PentodeScreenCurrentModel* screenLaw;
    const PentodePlateCurrentModel* plateLaw;
    double rp;
    double cGK, cGP, cPK;
};
} // namespace VantorLib
