#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/TransferCurveView.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace VantorLib::LeadTableStageBlock
{
// A tabulated stage's processSample (its transfer curve, then its coupling high-pass and output scale)
// with the high-pass memory and the curve's constants (TransferCurveView) in locals: the same operations
// in the same order, so bit-identical, but the recursion no longer passes through the stage's memory
// at every sample. The stage hands its high-pass out read-only; the model owns the stage and store
// writes the memory back.
template<typename Stage>
struct Steps
{
    explicit Steps (const Stage& stage) noexcept
        : curve (stage.getTransferCurve()),
          highPass (const_cast<CouplingHighPass&> (stage.getCouplingHighPass())),
          a (highPass.getCoefficient()),
          scale (stage.getOutputScale()),
          previousInput (highPass.getPreviousInput()),
          previousOutput (highPass.getPreviousOutput())
    {
    }
    double step (double in) noexcept
    {
        return CouplingHighPass::step (a, previousInput, previousOutput, curve.evaluate (in)) * scale;
    }
    void store() const noexcept { highPass.setState (previousInput, previousOutput, false); }

    TransferCurveView<std::is_same_v<std::remove_cvref_t<decltype (std::declval<const Stage&>().getTransferCurve())>,
                                 ClampedTransferCurve>>
        curve;
    CouplingHighPass& highPass;
    const double a, scale;
    double previousInput, previousOutput;
};

// The stage over a block. Flattened, so that the curve's lookup stays inline wherever the block is.
template<typename Stage>
__attribute__ ((flatten)) inline void run (Stage& stage, const double* in, double* out, int count) noexcept
{
    Steps<Stage> table (stage);
    for (int i = 0; i < count; ++i)
        out[i] = table.step (in[i]);
    table.store();
}

// The network before a stage and the stage in one pass: the network's recursion and the stage's
// overlap (a sample's lookup runs while the next samples filter), where two passes would run one
// after the other. The same operations for each, so bit-identical to run after LeadTdfiiBlock::run.
template<int N, typename Stage>
__attribute__ ((flatten)) inline void runAfter (IIRFilter<double, N, TDFII, 0>& network, Stage& stage,
                                                const double* in, double* out, int count) noexcept
{
    LeadTdfiiBlock::Steps<N> filter (network);
    Steps<Stage> table (stage);
    for (int i = 0; i < count; ++i)
        out[i] = table.step (filter.step (in[i]));
    filter.store();
    table.store();
}
} // namespace VantorLib::LeadTableStageBlock
