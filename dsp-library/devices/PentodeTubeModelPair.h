#pragma once

#include "dsp-library/devices/PentodeTubeModel.h"

namespace VantorLib
{
// The two halves of a push-pull output pair.
struct PentodeTubeModelPair
{
    const PentodeTubeModel* push;
    const PentodeTubeModel* pull;
};
} // namespace VantorLib
