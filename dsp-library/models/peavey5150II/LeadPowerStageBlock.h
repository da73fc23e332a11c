#pragma once

#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/models/peavey5150II/LeadCurveView.h"

#include <cmath>

namespace VantorLib::LeadPowerStageBlock
{
// The power stage's processBlock followed by the output gain, with the current type's curves (as
// LeadCurveView) and its coupling high-pass memory in locals: the same operations in the same order
// (bit-identical), but the high-pass recursion no longer passes through the stage's memory at every
// sample. The stage hands the high-pass out read-only; the model owns the stage and writes the memory
// back once. A type without both curves goes to the stage's own processBlock. Flattened, so that the
// curves' lookups stay inline wherever the block is inlined.
__attribute__ ((flatten)) inline void run (ParametricPushPullPentodeCoupledStages& power, const double* in, double* out,
                                           int count, double gain) noexcept
{
    const int t = power.getPentodeTypeIndex();
    PushPullPentodeCoupledStages* v = power.getVariant (t);
    const TransferCurve* pushCurve = v != nullptr ? v->getPushStage()->getTransferCurve() : nullptr;
    const TransferCurve* pullCurve = v != nullptr ? v->getPullStage()->getTransferCurve() : nullptr;
    if (pushCurve == nullptr || pullCurve == nullptr)
    {
        power.processBlock (in, out, count);
        for (int i = 0; i < count; ++i)
            out[i] *= gain;
        return;
    }
    const LeadCurveView<false> push (*pushCurve), pull (*pullCurve);
    auto& highPass = const_cast<CouplingHighPass&> (v->getCouplingFilter());
    const double off = ParametricPushPullPentodeCoupledStages::getTypeBiasOffset (t);
    const double main = power.getBiasMain(), pushBias = power.getBiasPush(), pullBias = power.getBiasPull();
    const double phase = power.getPullPhaseFactor(), a = highPass.getCoefficient();
    double previousInput = highPass.getPreviousInput(), previousOutput = highPass.getPreviousOutput();
    for (int i = 0; i < count; ++i)
    {
        const double x = in[i];
        const double pushDrive = main + x + pushBias + off;
        const double pullDrive = off + x * phase + main + pullBias;
        double d = push.evaluate (pushDrive) - pull.evaluate (pullDrive);
        if (!std::isfinite (d))
            d = previousInput;
        const double y = a * (d - previousInput + previousOutput);
        previousOutput = y;
        previousInput = d;
        out[i] = y * gain;
    }
    highPass.setState (previousInput, previousOutput, false);
}
} // namespace VantorLib::LeadPowerStageBlock
