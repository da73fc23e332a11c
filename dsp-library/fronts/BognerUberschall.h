#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class Uberschall;
}

namespace Vantor
{
// Front of the two-channel high-gain amplifier model (double samples). Constructing one needs the model's own header.
// Real time: as ModelFront.
using BognerUberschall = ModelFront<double, VantorLib::Uberschall, VantorLib::ModelParameterTable::uberschall>;
} // namespace Vantor
