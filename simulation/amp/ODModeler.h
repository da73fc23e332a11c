#pragma once

#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"
#include "simulation/amp/ODModelerCircuit.h"

#include <atomic>
#include <cstdint>

namespace Vantor
{
// A generic overdrive engine with twelve parameters (plain values through linear ranges): input
// high-pass, drive gain, soft clipper, drive-dependent low-pass, dry path, tone and level network,
// output gain and asymmetric output clipper (ODModelerCircuit). One channel, doubles, in place.
// Real time: construction allocates. Processing and reset never allocate or lock. Parameter changes
// may come from any thread while the audio thread processes: the hook stores plain values in atomics
// and the audio thread derives the coefficients from them at the start of its next block.
// setSampleRate must not overlap processing (the processing base's rule).
class ODModeler final : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    enum Parameter
    {
        Status,
        Drive,
        Tone,
        Level,
        LpfFactor,
        HpfFrequency,
        DryLevel,
        Saturation,
        Knee,
        OutputGain,
        OutputSaturation,
        OutputKnee,
        numParameters
    };

    ODModeler (const String& name, float sampleRate);

    // Taper kinds of the drive, tone and level knobs, and the resistor in series with the drive pot
    // (ohms); the next block derives its coefficients with them, from the knobs' stored values.
    void setDriveTaper (int kind) noexcept { driveTaper.store (kind, std::memory_order_relaxed); }
    void setToneTaper (int kind) noexcept { toneTaper.store (kind, std::memory_order_relaxed); }
    void setLevelTaper (int kind) noexcept { levelTaper.store (kind, std::memory_order_relaxed); }
    void setSeriesResistance (double ohms) noexcept { seriesResistance.store (ohms, std::memory_order_relaxed); }
    double getSeriesResistance() const noexcept { return seriesResistance.load (std::memory_order_relaxed); }

    // The circuit as the audio thread runs it; current after a process call (or a rate change).
    const ODModelerCircuit& getCircuit() const noexcept { return circuit; }

protected:
    void parameterChanged (int index, float value) override;
    void sampleRateChanged (float oldRate, float newRate) override;
    void resetState() override;
    void renderMono (const double* in, double* out, int n) override;

private:
    void publish() noexcept { generation.fetch_add (1, std::memory_order_release); }
    void takeSettings() noexcept;

    ODModelerCircuit circuit;
    std::atomic<double> settings[numParameters];
    std::atomic<int> driveTaper{1}, toneTaper{3}, levelTaper{0};
    std::atomic<double> seriesResistance{51.0e3};
    std::atomic<std::uint32_t> generation{1};
    std::uint32_t takenGeneration = 0;
};
} // namespace Vantor
