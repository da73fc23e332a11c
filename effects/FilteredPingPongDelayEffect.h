#pragma once

#include "effects/BaseMultichannelDelayEffect.h"
#include "effects/LowFrequencyOscillator.h"
#include "effects/VicanekFilter.h"

namespace Vantor
{
template <typename T>
class FilteredPingPongDelayEffect;

/** The ping-pong delay: the two-line echo with, per channel, a low-pass and a high-pass on the wet
    signal, the feedback crossing between the lines ("Ping Pong") or staying in each, and a slow
    modulation that shortens the wet read by up to a five-thousandth of the longest delay.
    Filter and oscillator settings cross to the audio thread as values; it redesigns at the start of
    its next block. Real time: as BaseMultichannelDelayEffect. */
template <>
class FilteredPingPongDelayEffect<double> : public BaseMultichannelDelayEffect<double, 2>
{
public:
    enum Parameter
    {
        HpfFrequency = numBaseParameters,
        LpfFrequency,
        PingPong,
        ModulationRate,
        ModulationDepth,
        ModulationType,
        numParameters
    };

    FilteredPingPongDelayEffect (const String& name, float minimumMs, float maximumMs, float sampleRate);

    std::int32_t getMaxModulationSamples() const noexcept { return maxModulationSamples; }
    const LowFrequencyOscillator& getOscillator (int c) const noexcept { return lfo[c]; }
    const VicanekFilter<double>& getHighPass (int c) const noexcept { return highPass[c]; }
    const VicanekFilter<double>& getLowPass (int c) const noexcept { return lowPass[c]; }

protected:
    void parameterChanged (int index, float value) override;
    void prepareForSampleRate (float rate) override;
    void resetState() override;
    void renderMono (const double* in, double* out, int n) override;
    void renderMonoToStereo (const double* in, double* out1, double* out2, int n) override;
    void renderStereo (const double* in1, const double* in2, double* out1, double* out2, int n) override;

private:
    void startBlock() noexcept;
    void applySettings() noexcept;
    double wet (int c) noexcept;

    bool pingPong = true;
    VicanekFilter<double> highPass[2];
    VicanekFilter<double> lowPass[2];
    LowFrequencyOscillator lfo[2];
    std::int32_t maxModulationSamples = 0;

    // Settings written by the parameter thread, taken by the audio thread.
    std::atomic<float> highPassHz {10.0f}, lowPassHz {22000.0f}, lfoHz {0.1f};
    std::atomic<int> lfoShape {0};
    std::atomic<double> modulationDepth {0.0};
    std::atomic<bool> pingPongRequested {true};
    std::atomic<bool> settingsChanged {true};
};
} // namespace Vantor
