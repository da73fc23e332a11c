#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class MesaTripleCrown;
}

namespace Vantor
{
// Front of a multi-channel high-gain amplifier model (double samples). Constructing one needs the model's own header.
// Real time: as ModelFront.
using MesaTripleCrown = ModelFront<double, VantorLib::MesaTripleCrown, VantorLib::ModelParameterTable::mesaTripleCrown>;
} // namespace Vantor
