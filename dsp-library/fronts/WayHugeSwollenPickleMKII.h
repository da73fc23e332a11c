#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class WayHugeSwollenPickleMKII;
}

namespace Vantor
{
// Front of the fuzz pedal model (double samples). Constructing one needs the model's own header.
// Real time: as ModelFront.
using WayHugeSwollenPickleMKII =
    ModelFront<double, VantorLib::WayHugeSwollenPickleMKII, VantorLib::ModelParameterTable::wayHugeSwollenPickleMKII>;
} // namespace Vantor
