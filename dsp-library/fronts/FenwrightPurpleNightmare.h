#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class FenwrightPurpleNightmare;
}

namespace Vantor
{
// Front of the custom two-channel amplifier model with its built-in boost (double samples). Constructing one needs the
// model's own header. Real time: as ModelFront.
using FenwrightPurpleNightmare =
    ModelFront<double, VantorLib::FenwrightPurpleNightmare, VantorLib::ModelParameterTable::fenwrightPurpleNightmare>;
} // namespace Vantor
