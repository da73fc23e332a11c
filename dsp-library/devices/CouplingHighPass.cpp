/*
 * Keeps the high-pass coefficient in step with cutoff and sample rate, and manages the running and
 * saved states.
 */
#include "dsp-library/devices/CouplingHighPass.h"

namespace VantorLib
{
void CouplingHighPass::computeCoefficient() noexcept
{
    // At 48 kHz and 20 Hz, k is about 382 and a about 0.9974. The cutoff must be above zero.
    const double k = (1.0 / (cutoffFrequency * 6.283185307179586)) * sampleRate;
    a = k / (1.0 + k);
}

void CouplingHighPass::init (double cutoffHz, double rate) noexcept
{
    cutoffFrequency = cutoffHz;
    sampleRate = rate;
    previousInput = previousOutput = savedInput = savedOutput = 0.0;
    computeCoefficient();
}

void CouplingHighPass::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    // The state is kept, so the filter carries on from its present voltages.
    computeCoefficient();
}

void CouplingHighPass::setCutoffFrequency (double hz) noexcept
{
    cutoffFrequency = hz;
    computeCoefficient();
}

void CouplingHighPass::setState (double input, double output, bool save) noexcept
{
    previousInput = input;
    previousOutput = output;
    if (save)
    {
        savedInput = input;
        savedOutput = output;
    }
}

void CouplingHighPass::reset() noexcept
{
    previousInput = savedInput;
    previousOutput = savedOutput;
}
} // namespace VantorLib
