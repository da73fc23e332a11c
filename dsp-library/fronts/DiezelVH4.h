#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class DiezelVH4;
}

namespace Vantor
{
// Front of a multi-channel high-gain amplifier model (double samples). Constructing one needs the model's own header.
// Real time: as ModelFront.
using DiezelVH4 = ModelFront<double, VantorLib::DiezelVH4, VantorLib::ModelParameterTable::diezelVH4>;
} // namespace Vantor
