/*
 * Runs one channel through the gate and passes control changes to it between blocks.
 * parameterChanged stores a plain value and bumps a generation counter; renderMono compares that
 * counter with the last one taken and calls takeSettings when they differ. Status takes another
 * path and switches the processing mode directly.
 */
#include "effects/NoiseGate.h"

#include "framework/ParameterRange.h"

namespace Vantor
{
NoiseGate::NoiseGate (const String& name, float sampleRate)
    : ProgrammableSpecializedAudioProcessor (name, numParameters, 1, 1, sampleRate), gate (sampleRate)
{
    pending[Status].store (1.0, std::memory_order_relaxed);
    // Seeded from the gate itself, so that a takeSettings call before any parameter change finds
    // equal values and leaves the gate as it is.
    pending[Threshold].store (gate.getThreshold(), std::memory_order_relaxed);
    pending[Attack].store (gate.getAttack(), std::memory_order_relaxed);
    pending[Decay].store (gate.getRelease(), std::memory_order_relaxed);
    defineParameter (Status, "Status", 1.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (Threshold, "Threshold", 0.4f, ParameterRange (-90.0f, 0.0f));
    defineParameter (Attack, "Attack", 0.1f, ParameterRange (0.01f, 50.0f));
    defineParameter (Decay, "Decay", 0.25f, ParameterRange (1.0f, 200.0f));
}

void NoiseGate::parameterChanged (int index, float value)
{
    if (index == Status)
    {
        setState (value >= 0.5f ? ProcessingMode::Active : ProcessingMode::Bypass);
        return;
    }
    if (index < Threshold || index >= numParameters)
        return;
    pending[index].store (getParameterRange (index).convertFrom0to1WithTaper (value), std::memory_order_relaxed);
    generation.fetch_add (1, std::memory_order_release);
}

// A value stored after the generation was read bumps it again: the next block takes it.
void NoiseGate::takeSettings() noexcept
{
    takenGeneration = generation.load (std::memory_order_acquire);
    const double threshold = pending[Threshold].load (std::memory_order_relaxed);
    const double attack = pending[Attack].load (std::memory_order_relaxed);
    const double release = pending[Decay].load (std::memory_order_relaxed);
    if (threshold != gate.getThreshold())
        gate.setThreshold (threshold);
    if (attack != gate.getAttack())
        gate.setAttack (attack);
    if (release != gate.getRelease())
        gate.setRelease (release);
}

void NoiseGate::prepareForSampleRate (float rate)
{
    takeSettings();
    gate.setSampleRate (rate);
}

void NoiseGate::resetState()
{
    // The generation counters are left alone, so a change still waiting is taken by the next
    // block.
    gate.reset();
}

void NoiseGate::renderMono (const double* in, double* out, int n)
{
    // A relaxed load is enough for this check, as takeSettings loads the counter again with
    // acquire before it reads the values.
    if (generation.load (std::memory_order_relaxed) != takenGeneration)
        takeSettings();
    gate.processBlock (in, out, n);
}
} // namespace Vantor
