#pragma once

#include "core/common/TemporaryBufferHolder.h"
#include "effects/DattorroReverb.h"
#include "effects/FilteredPingPongDelayEffect.h"
#include "effects/VicanekFilter.h"
#include "effects/graph/ProcessorCrossfader.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Vantor
{
// The reverb of the signal chain: per channel a 1 ms modulated pre-stage (a ping-pong delay with no
// feedback, wet only), then the plate core, held twice behind a crossfader so that "Pre Delay" and
// "Time" fade over 500 ms (curve 1) from the running core to a cleared one instead of clicking, then
// a high-pass and a low-pass on the reverb, which is mixed at the wet level with the pre-stage's
// output at the dry level.
// Real time: construction, setSampleRate and setMaximumBlockSize allocate (not on the audio thread).
// Processing and reset never allocate or lock. Parameter changes may come from any thread: the
// crossfaded ones go through the crossfader's hand-over cells; the levels, filter corners and the
// other core parameters are stored in atomics and taken by the audio thread at its next block, so
// no core or filter is written beside a running block.
class FilteredLongPlateReverb final : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    enum Parameter
    {
        Status,
        DryLevel,
        WetLevel,
        PreDelay,
        EarlyReflections,
        Bandwidth,
        Decay,
        Damping,
        Density,
        Time,
        Modulation,
        HpfFrequency,
        LpfFrequency,
        PreModulationRate,
        PreModulationDepth,
        numParameters
    };

    using Cores = ProcessorCrossfader<DattorroReverb<double>, double>;
    static constexpr float fadeMs = 500.0f;
    static constexpr int fadeCurve = 1;

    FilteredLongPlateReverb (const String& name, float sampleRate);
    ~FilteredLongPlateReverb() override;

    const Cores& getCores() const noexcept { return *cores; }
    const FilteredPingPongDelayEffect<double>& getPreModulation (int c) const noexcept
    {
        return c == 0 ? *preModulationLeft : *preModulationRight;
    }
    const VicanekFilter<double>& getHighPass (int c) const noexcept { return highPass[c]; }
    const VicanekFilter<double>& getLowPass (int c) const noexcept { return lowPass[c]; }

protected:
    void parameterChanged (int index, float value) override;
    void prepareForSampleRate (float rate) override;
    void prepareForBlockSize (int n) override;
    void resetState() override;
    void renderMono (const double* in, double* out, int n) override;
    void renderMonoToStereo (const double* in, double* out1, double* out2, int n) override;
    void renderStereo (const double* in1, const double* in2, double* out1, double* out2, int n) override;

private:
    // Core parameters 1 to 5 and 7, set on both cores at once.
    static constexpr int numDirectCoreParameters = 8;

    void takeSettings() noexcept;
    void redesignFilters (float rate) noexcept;
    void mix (double* out, const double* dry, int n) const noexcept;
    int chunkLength() const noexcept;

    std::unique_ptr<Cores> cores;
    std::unique_ptr<FilteredPingPongDelayEffect<double>> preModulationLeft, preModulationRight;
    VicanekFilter<double> highPass[2];
    VicanekFilter<double> lowPass[2];
    double dryLevel = 1.0;
    double wetLevel = 0.5;
    TemporaryBufferHolder<double, 2> dryScratch{512};

    std::atomic<double> pendingDry{1.0}, pendingWet{0.5};
    std::atomic<float> pendingHighPass{20.0f}, pendingLowPass{22050.0f};
    std::atomic<double> pendingCore[numDirectCoreParameters];
    std::atomic<std::uint32_t> generation{0};
    std::uint32_t takenGeneration = 0;
};
} // namespace Vantor
