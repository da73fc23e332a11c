#pragma once

#include "effects/Gate.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"

#include <atomic>
#include <cstdint>

namespace Vantor
{
// The noise gate of the signal chain: one channel through a Gate<double>, with "Status", "Threshold"
// (-90..0 dB), "Attack" (0.01..50 ms) and "Decay" (1..200 ms, the release). The constructor defines
// the parameters without applying them: until its owner does, the gate keeps 0 dB, 10 ms and 100 ms.
// Real time: construction allocates. Processing and reset never allocate or lock. Parameter changes
// may come from any thread while the audio thread processes: the hook stores the plain values in
// atomics and the audio thread hands them to the gate at the start of its next block, so the gate's
// coefficients are never written beside a running block. setSampleRate must not overlap processing.
class NoiseGate final : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    enum Parameter
    {
        Status,
        Threshold,
        Attack,
        Decay,
        numParameters
    };

    NoiseGate (const String& name, float sampleRate);

    // The gate as the audio thread runs it; current after a process call.
    const Gate<double>& getGate() const noexcept { return gate; }

protected:
    void parameterChanged (int index, float value) override;
    void prepareForSampleRate (float rate) override;
    void resetState() override;
    void renderMono (const double* in, double* out, int n) override;

private:
    void takeSettings() noexcept;

    Gate<double> gate;
    std::atomic<double> pending[numParameters];
    std::atomic<std::uint32_t> generation{0};
    std::uint32_t takenGeneration = 0;
};
} // namespace Vantor
