#pragma once

#include "dsp-library/filters/VicanekFilter.h"
#include "dsp-library/processing/SpecializedAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace VantorLib
{
// The fuzz pedal's input-impedance stage: one matched peaking section (3200 Hz, Q 0.9) whose output
// gain g and peak gain g^4 follow the Impedance knob, so lower settings lower the level and cut the
// upper mids. One input and one output.
//
// Real time: setLevel is lock-free from any thread (an atomic the audio thread designs from at its
// next block); rendering never allocates. The framework's reset leaves the section's state alone;
// a block that leaves it non-finite clears it.
template<typename T>
class ImpedanceSimulator final : public SpecializedAudioProcessor<T>
{
public:
    ImpedanceSimulator (float frequency, float q, float rate) : SpecializedAudioProcessor<T> (1, 1, rate)
    {
        record.sampleRate = rate;
        record.frequency = frequency;
        record.Q = q;
        record.gain = 1.0f;
        record.outputGain = 1.0f;
        record.mix = 1.0f;
        record.type = 3;
        record.computeCoefficients();
        designedLevel = 1.0f;
    }

    // g in (0, 1]: output gain g, peak gain g^4, both from the level in dB as the knob gives them.
    void setLevel (float g) noexcept { requestedLevel.store (g, std::memory_order_relaxed); }

    // Clears the section's history (after a non-finite input it would keep it forever).
    void clearState() noexcept { record.reset(); }

    const VicanekFilter<T>& getRecord() const noexcept { return record; }

    // Designs the record for level g now (output gain, then peak gain; each a full design).
    void design (float g) noexcept
    {
        const float decibels = 20.0f * std::log10 (g);
        record.outputGain = std::pow (10.0f, 0.05f * decibels);
        record.computeCoefficients();
        record.gain = std::pow (10.0f, 0.05f * 4.0f * decibels);
        record.computeCoefficients();
        designedLevel = g;
    }

protected:
    void sampleRateChanged (float, float newRate) override
    {
        record.sampleRate = newRate;
        record.computeCoefficients();
    }

    void renderMono (const T* in, T* out, std::int32_t n) override
    {
        const float g = requestedLevel.load (std::memory_order_relaxed);
        if (!(g == designedLevel))
            design (g);
        record.processBlock (in, out, n);
        // A non-finite input would otherwise stay in the recursion for good.
        if (!std::isfinite (record.y1 + record.y2 + record.x1 + record.x2))
            record.reset();
    }

private:
    VicanekFilter<T> record;
    std::atomic<float> requestedLevel{1.0f};
    float designedLevel = 1.0f;
};
} // namespace VantorLib
