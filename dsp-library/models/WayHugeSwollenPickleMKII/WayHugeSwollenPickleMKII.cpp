/*
 * Renders a block through the impedance stage, the fuzz circuit, the tone network and two peaking
 * sections, working in place in the output buffer after the first stage. Circuit conductances, mid
 * gain and sample rate wait in atomics; a control call writes them and then bumps a generation
 * counter, and the next block copies them in when the counter has moved. The impedance level and
 * tone knobs skip the counter and go straight to their own stages.
 */
#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKII.h"

#include "dsp-library/ModelParameterTable.h"

#include <cmath>
#include <memory>

namespace VantorLib
{
namespace
{
constexpr float impedanceFrequency = 3200.0f, impedanceQ = 0.9f;
constexpr double toneRd = 10000.0;
constexpr int wrapperGroupMode = 1, wrapperSortMode = 0, wrapperResetMode = 0, wrapperFadeMode = 1;
constexpr double wrapperFadeThreshold = 1000.0;
constexpr int peakingWithScaledQ = 4;

// The network at the default knobs from the start, so the first block does not crossfade from the
// mid-position network that a fresh filter holds.
std::unique_ptr<WayHugeSwollenPickleMKIIToneVolumeFilter> makeToneVolume (float sampleRate)
{
    auto filter = std::make_unique<WayHugeSwollenPickleMKIIToneVolumeFilter> (toneRd, sampleRate);
    // Table entries 5 to 8 are the filter's knobs 0 to 3, the same offset that setParameter
    // subtracts.
    for (int knob = 0; knob < 4; ++knob)
        filter->setParameter (knob, ModelParameterEntries::wayHugeSwollenPickleMKII[5 + knob].defaultValue, true);
    return filter;
}

VicanekFilter<double> makeSection (float rate, float frequency, float q, float gain)
{
    VicanekFilter<double> f;
    f.sampleRate = rate;
    f.frequency = frequency;
    f.Q = q;
    f.gain = gain;
    f.outputGain = 1.0f;
    f.mix = 1.0f;
    f.type = peakingWithScaledQ;
    f.computeCoefficients();
    return f;
}
} // namespace

WayHugeSwollenPickleMKII::WayHugeSwollenPickleMKII (float sampleRate)
    : AudioProcessorLite (sampleRate, ModelParameterTable::wayHugeSwollenPickleMKII.count),
      impedance (impedanceFrequency, impedanceQ, sampleRate),
      toneVolume (makeToneVolume (sampleRate), wrapperGroupMode, wrapperSortMode, wrapperResetMode, wrapperFadeMode,
                  wrapperFadeThreshold, false),
      presence (makeSection (sampleRate, 5000.0f, 0.4f, 1.258925437927246f)),
      mid (makeSection (sampleRate, 690.0f, 0.1f, 0.6918309330940247f)), requestedRate (sampleRate)
{
    circuit.initialise (sampleRate);
    // The requests start from the component table that initialise has just loaded; the parameter
    // loop below then replaces them with the knobs' values.
    for (int k = 0; k < 5; ++k)
        requestedConductance[k].store (circuit.components[knobComponents[k]]);
    ModelParameterTable::wayHugeSwollenPickleMKII.nameRecords (parameters.get());
    for (std::int32_t i = 0; i < numParameters; ++i)
        setParameter (i, parameters[i].value);
    // setLevel only stores a request, so the design is made here; the first block then finds the
    // level unchanged and designs nothing.
    impedance.design (impedanceLevel (parameters[1].value));
    // The counter starts one ahead of appliedGeneration, so this call does copy the knob values
    // into the circuit and sections.
    applyPendingSettings();
}

void WayHugeSwollenPickleMKII::sustainResistances (float v, double& upper, double& lower) noexcept
{
    // The 0.92 stops the divider short of its end: v = 1 gives 8001 and 93000 ohm, v = 0 gives
    // 100001 and 1000. The sum stays at 101001.
    const float a = 0.92f * v;
    upper = (double)(100.0f * (1.0f - a)) * 1000.0 + 1.0;
    lower = (double)(100.0f * a) * 1000.0 + 1000.0;
}

void WayHugeSwollenPickleMKII::clipResistances (float v, double& partA, double& partB) noexcept
{
    // The added 1 ohm keeps both conductances finite at the ends of the knob. v = 0.25 gives
    // 375001 and 125001 ohm.
    partA = (double)(500.0f * (1.0f - v)) * 1000.0 + 1.0;
    partB = (double)(500.0f * v) * 1000.0 + 1.0;
}

double WayHugeSwollenPickleMKII::crunchResistance (float v) noexcept
{
    // Two straight lines meet at t = 0.1, the upper one nine times as steep: v = 0.5 gives 47100
    // ohm, 0.75 gives 258600 and 1 gives 470100.
    const float t = v <= 0.5f ? (v + v) * 0.1f : (v - 0.5f) * 1.8f + 0.1f;
    return (double)(t * 470.0f) * 1000.0 + 100.0;
}

float WayHugeSwollenPickleMKII::crunchMidGain (float v) noexcept
{
    // Flat over the lower half, then falling linearly in dB: v = 0.75 gives -1.6 dB, a gain of
    // about 0.832, and v = 1 gives -3.2 dB, about 0.692.
    const float decibels = v <= 0.5f ? 0.0f : (float)(((double)v - 0.5) * 2.0 * -3.2);
    return std::pow (10.0f, 0.05f * decibels);
}

float WayHugeSwollenPickleMKII::impedanceLevel (float v) noexcept
{
    // The 0.1 floor keeps the level above zero, because the impedance design takes its logarithm.
    return 0.9f * v + 0.1f;
}

void WayHugeSwollenPickleMKII::setSampleRate (float rate)
{
    impedance.setSampleRate (rate);
    toneVolume.setSampleRate (rate);
    requestedRate.store (rate, std::memory_order_relaxed);
    // The circuit and both peaking sections change rate only when the next block sees this bump.
    settingsGeneration.fetch_add (1, std::memory_order_release);
}

void WayHugeSwollenPickleMKII::setParameter (std::int32_t index, float value)
{
    auto request = [this] (int k, double ohms)
    { requestedConductance[k].store (FuzzCircuit::conductanceOf (ohms), std::memory_order_relaxed); };
    // Cases that return have their own route to the audio thread; those that break have stored a
    // request and must reach the bump at the end, whose release makes the relaxed stores visible.
    switch (index)
    {
    case 0:
        applyStatus (value);
        return;
    case 1:
        impedance.setLevel (impedanceLevel (value));
        return;
    case 2:
    {
        double upper, lower;
        sustainResistances (value, upper, lower);
        request (0, upper);
        request (1, lower);
        break;
    }
    case 3:
    {
        double a, b;
        clipResistances (value, a, b);
        request (2, a);
        request (3, b);
        break;
    }
    case 4:
        request (4, crunchResistance (value));
        requestedMidGain.store (crunchMidGain (value), std::memory_order_relaxed);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        // Publishes only when a coefficient differs from the playing set's.
        toneVolume.setParameter (index - 5, value);
        return;
    default:
        return;
    }
    settingsGeneration.fetch_add (1, std::memory_order_release);
}

void WayHugeSwollenPickleMKII::reset()
{
    impedance.reset();
    // The framework reset leaves the peaking section's history alone, so it is cleared separately.
    impedance.clearState();
    circuit.resetToOperatingPoint();
    toneVolume.reset();
    presence.reset();
    mid.reset();
}

// A value written after the generation was read bumps it again, so the next block applies it too.
void WayHugeSwollenPickleMKII::applyPendingSettings() noexcept
{
    const std::uint32_t generation = settingsGeneration.load (std::memory_order_acquire);
    if (generation == appliedGeneration)
        return;
    appliedGeneration = generation;
    for (int k = 0; k < 5; ++k)
        circuit.components[knobComponents[k]] = requestedConductance[k].load (std::memory_order_relaxed);
    const float rate = requestedRate.load (std::memory_order_relaxed);
    const float midGain = requestedMidGain.load (std::memory_order_relaxed);
    // Plain assignments suffice, since the circuit rebuilds its linear part when a component or
    // the rate differs from the one it was made from.
    circuit.sampleRate = rate;
    if (!(presence.sampleRate == rate))
    {
        presence.sampleRate = rate;
        presence.computeCoefficients();
    }
    if (!(mid.sampleRate == rate && mid.gain == midGain))
    {
        mid.sampleRate = rate;
        mid.gain = midGain;
        mid.computeCoefficients();
    }
}

void WayHugeSwollenPickleMKII::renderMono (const double* input, double* output, std::int32_t count)
{
    // Runs before the count test, so even an empty block applies pending settings.
    applyPendingSettings();
    if (count < 1)
        return;
    impedance.processMono (input, output, count);
    for (std::int32_t i = 0; i < count; ++i)
        output[i] = circuit.solveSample (output[i]);
    toneVolume.processBlock (output, output, count);
    presence.processBlock (output, output, count);
    mid.processBlock (output, output, count);
}
} // namespace VantorLib
