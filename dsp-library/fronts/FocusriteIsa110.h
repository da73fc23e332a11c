#pragma once

#include "dsp-library/fronts/ModelFront.h"

namespace VantorLib
{
class FocusriteIsa110Simplified;
}

namespace Vantor
{
// Front of the channel-strip equaliser model (float samples). Constructing one needs the model's own header.
// Real time: as ModelFront.
using FocusriteIsa110 =
    ModelFront<float, VantorLib::FocusriteIsa110Simplified, VantorLib::ModelParameterTable::focusriteIsa110Simplified>;
} // namespace Vantor
