#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class AmpegSVT;
}

namespace Vantor
{
// Front of the bass amplifier model (double samples). Constructing one needs the model's own header.
// Real time: as ModelFront.
using AmpegSVT = ModelFront<double, VantorLib::AmpegSVT, VantorLib::ModelParameterTable::ampegSVT>;
} // namespace Vantor
