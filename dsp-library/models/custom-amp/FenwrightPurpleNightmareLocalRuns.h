#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/filters/DFI.h"
#include "dsp-library/filters/TDFII.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

#include <cstdint>

namespace VantorLib
{
// Runs of the model's small linear stages with their state in locals: sample by sample through the
// objects, every store to the output could alias their state, so each sample's recursion went through
// memory. The same operations in the same order as the objects' own per-sample calls.

// TDFII::tickOfOrder<Order> over a run (a, b as it takes them; in and out may be the same array).
template<int Order>
inline void runTdf2 (TDFII<double>& form, const double* a, const double* b, const double* in, double* out,
                     std::int32_t count) noexcept
{
    LeadTdfiiBlock::Steps<Order> filter (form, a, b);
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = filter.step (in[i]);
    filter.store();
}

// DFI::tickOfOrder<Order> over a run (in and out may be the same array).
template<int Order>
inline void runDfi (DFI<double>& form, const double* a, const double* b, const double* in, double* out,
                    std::int32_t count) noexcept
{
    double* inputs = form.inputHistory.get();
    double* outputs = form.outputHistory.get();
    double xh[Order + 1], yh[Order + 1], ca[Order + 1], cb[Order + 1];
    for (int k = 0; k <= Order; ++k)
    {
        xh[k] = inputs[k];
        yh[k] = outputs[k];
        ca[k] = a[k];
        cb[k] = b[k];
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        const double x = in[i];
        double acc = cb[0] * x;
        for (int k = 1; k <= Order; ++k)
            acc = (cb[k] * xh[k] - ca[k] * yh[k]) + acc;
        for (int k = Order; k >= 2; --k)
        {
            yh[k] = yh[k - 1];
            xh[k] = xh[k - 1];
        }
        yh[1] = acc;
        xh[1] = x;
        out[i] = acc;
    }
    if (count > 0)
    {
        xh[0] = xh[1];
        yh[0] = yh[1];
    }
    for (int k = 0; k <= Order; ++k)
    {
        inputs[k] = xh[k];
        outputs[k] = yh[k];
    }
}

// CouplingHighPass::processSample over a run, in place.
inline void runCoupling (CouplingHighPass& filter, double* x, std::int32_t count) noexcept
{
    const double a = filter.getCoefficient();
    double previousInput = filter.getPreviousInput(), previousOutput = filter.getPreviousOutput();
    for (std::int32_t i = 0; i < count; ++i)
        x[i] = CouplingHighPass::step (a, previousInput, previousOutput, x[i]);
    filter.setState (previousInput, previousOutput, false);
}
} // namespace VantorLib
