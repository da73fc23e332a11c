#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class Peavey5150II;
}

namespace Vantor
{
// Front of the lead-channel amplifier model (double samples). Constructing one needs the model's own header.
// Real time: as ModelFront.
using Peavey5150II = ModelFront<double, VantorLib::Peavey5150II, VantorLib::ModelParameterTable::peavey5150II>;
} // namespace Vantor
