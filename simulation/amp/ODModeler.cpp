/*
 * Hands parameter values from the thread that changes them to the audio thread and runs the
 * circuit there. parameterChanged stores a value in an atomic slot and then bumps a generation
 * counter; renderMono compares that counter with the one it last took and, on a difference, lets
 * takeSettings copy the slots and reconfigure the circuit before the block is processed.
 */
#include "simulation/amp/ODModeler.h"

namespace Vantor
{
ODModeler::ODModeler (const String& name, float sampleRate)
    : ProgrammableSpecializedAudioProcessor (name, numParameters, 1, 1, sampleRate), circuit (sampleRate)
{
    // Before C++20 a default-constructed atomic holds no defined value. The Status slot keeps this
    // zero, because the hook stores nothing there.
    for (auto& s : settings)
        s.store (0.0, std::memory_order_relaxed);
    defineParameter (Status, "Status", 1.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (Drive, "Drive", 0.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (Tone, "Tone", 0.5f, ParameterRange (0.0f, 1.0f));
    defineParameter (Level, "Level", 0.5f, ParameterRange (0.0f, 1.0f));
    // Defaults from here on are normalised: 0.5 over 0.1..10 is a plain 5.05, and 0.5 over
    // 200..1000 is 600 Hz, as in the circuit's Settings.
    defineParameter (LpfFactor, "LPF Factor", 0.5f, ParameterRange (0.1f, 10.0f));
    defineParameter (HpfFrequency, "HPF Frequency", 0.5f, ParameterRange (200.0f, 1000.0f));
    defineParameter (DryLevel, "Dry Level", 0.5f, ParameterRange (0.0f, 2.0f));
    defineParameter (Saturation, "Saturation", 0.45f, ParameterRange (0.0f, 3.0f));
    defineParameter (Knee, "Knee", 0.25f, ParameterRange (0.0f, 1.0f));
    defineParameter (OutputGain, "Output Gain", 0.5f, ParameterRange (-12.0f, 12.0f));
    defineParameter (OutputSaturation, "Output Saturation", 1.0f, ParameterRange (0.0f, 3.0f));
    defineParameter (OutputKnee, "Output Knee", 0.25f, ParameterRange (0.0f, 1.0f));
    applyAllParameters();
    // Configures the circuit at once, so getCircuit reports these defaults before the first block.
    takeSettings();
}

void ODModeler::parameterChanged (int index, float value)
{
    switch (index)
    {
    case Status:
        setMode (value >= 0.5f ? ProcessingMode::Active : ProcessingMode::Bypass, true);
        return;
    case Drive:
    case Tone:
    case Level:
    case Knee:
    case OutputKnee:
        // Normalised: the knobs and the knees take the value itself.
        settings[index].store (value, std::memory_order_relaxed);
        break;
    default:
        if (index <= Status || index >= numParameters)
            return;
        settings[index].store (getParameterPlainValue (index), std::memory_order_relaxed);
        break;
    }
    // The bump must follow the store: its release order makes the new value visible to whoever
    // sees the new count.
    publish();
}

// A value stored after the generation was read bumps it again: the next block takes it.
void ODModeler::takeSettings() noexcept
{
    // Read before the slots: read after them, it could mark a change as taken whose value had not
    // been copied.
    takenGeneration = generation.load (std::memory_order_acquire);
    auto get = [this] (int i) { return settings[i].load (std::memory_order_relaxed); };
    ODModelerCircuit::Settings s;
    s.drive = get (Drive);
    s.tone = get (Tone);
    s.level = get (Level);
    s.lpfFactor = get (LpfFactor);
    s.hpfFrequency = get (HpfFrequency);
    s.dryLevel = get (DryLevel);
    s.saturation = get (Saturation);
    s.knee = get (Knee);
    s.outputGainDb = get (OutputGain);
    s.outputSaturation = get (OutputSaturation);
    s.outputKnee = get (OutputKnee);
    s.seriesResistance = seriesResistance.load (std::memory_order_relaxed);
    s.driveTaper = driveTaper.load (std::memory_order_relaxed);
    s.toneTaper = toneTaper.load (std::memory_order_relaxed);
    s.levelTaper = levelTaper.load (std::memory_order_relaxed);
    circuit.configure (s, getSampleRate());
}

// The filters keep their corners in hertz at the new rate.
void ODModeler::sampleRateChanged (float, float)
{
    // Takes the rate from getSampleRate, not the arguments, so the base must already report the
    // new one.
    takeSettings();
}

void ODModeler::resetState()
{
    circuit.reset();
}

void ODModeler::renderMono (const double* in, double* out, int n)
{
    // Relaxed is enough for this test, because takeSettings loads the counter again with acquire.
    if (generation.load (std::memory_order_relaxed) != takenGeneration)
        takeSettings();
    if (in != out)
        for (int i = 0; i < n; ++i)
            out[i] = in[i];
    circuit.process (out, n);
}
} // namespace Vantor
