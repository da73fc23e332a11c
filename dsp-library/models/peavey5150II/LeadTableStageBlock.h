#pragma once

#include "dsp-library/devices/CouplingHighPass.h"

#include <cmath>

namespace VantorLib::LeadTableStageBlock
{
// A tabulated stage's processSample (its transfer curve, then its coupling high-pass and output scale)
// over a block with the high-pass memory in locals: the same operations in the same order, so
// bit-identical, but the recursion no longer passes through the stage's memory at every sample. The
// stage hands its high-pass out read-only; the model owns the stage and writes the memory back once.
// Flattened, so that the curve's lookup stays inline wherever the block is inlined.
template<typename Stage>
__attribute__ ((flatten)) inline void run (Stage& stage, const double* in, double* out, int count) noexcept
{
    const auto& curve = stage.getTransferCurve();
    auto& highPass = const_cast<CouplingHighPass&> (stage.getCouplingHighPass());
    const double a = highPass.getCoefficient(), scale = stage.getOutputScale();
    double previousInput = highPass.getPreviousInput(), previousOutput = highPass.getPreviousOutput();
    for (int i = 0; i < count; ++i)
    {
        double x = curve.evaluate (in[i]);
        if (!std::isfinite (x))
            x = previousInput;
        const double y = a * (x - previousInput + previousOutput);
        previousOutput = y;
        previousInput = x;
        out[i] = y * scale;
    }
    highPass.setState (previousInput, previousOutput, false);
}
} // namespace VantorLib::LeadTableStageBlock
