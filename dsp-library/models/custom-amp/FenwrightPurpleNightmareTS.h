#pragma once

#include "dsp-library/devices/DiodeClipperStage.h"
#include "dsp-library/devices/RationalSoftClipper.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSInputBuffer.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSLevelFilter.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSToneFilter.h"
#include "dsp-library/processing/ProgrammableSpecializedAudioProcessor.h"

#include <atomic>
#include <cstdint>

namespace VantorLib
{
// The custom amp's built-in overdrive: input buffer, an op-amp stage with antiparallel diodes in its
// feedback, a tone filter, a soft limit at +-6.25 and a level filter, run stage by stage over each
// block, in place on the output. Parameters: 0 "Status" (active at 0.5 and above, else a plain copy),
// 1 "Gain" (feedback resistance 47 kOhm to 1.047 MOhm, feedback and ground-leg capacitors), 2 "Tone",
// 3 "Level".
//
// The input buffer's source resistance is the construction sample rate read as ohms (44100 Ohm as
// the amp builds it): the boost's sound was made with that value. Every stage, the buffer included,
// starts at the construction rate.
//
// Real time: construction allocates; processing, reset and parameter changes never allocate or lock.
// Parameters may be set from another thread while a block runs: Tone and Level reach the audio thread
// only as published coefficient sets of their wrappers, Gain as an atomic request that the next block
// applies to the clipper, Status by the framework's atomic rebinding. setSampleRate and reset must not
// overlap processing (the owner serialises them).
class FenwrightPurpleNightmareTS : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    using ToneStage = FilterFactorizerWrapper<double, FenwrightPurpleNightmareTSToneFilter, 3>;
    using LevelStage = FilterFactorizerWrapper<double, FenwrightPurpleNightmareTSLevelFilter, 3>;

    enum ParameterIndex : std::int32_t
    {
        statusParameter = 0,
        gainParameter = 1,
        toneParameter = 2,
        levelParameter = 3
    };

    // The clipper's Gain-dependent parts.
    struct GainComponents
    {
        double feedbackResistance;  // R1
        double feedbackCapacitance; // C2
        double groundCapacitance;   // C1
    };

    FenwrightPurpleNightmareTS (const String& name, float sampleRate);

    // Gain 0..1 on the two-slope taper (0.1 at 0.5); a value outside 0..1 (or NaN) is read held within
    // 0..1 (NaN as 0), so no component goes negative.
    static GainComponents gainComponents (float gain) noexcept;

    // Audio thread (or while nothing processes): the values the clipper runs with.
    const GainComponents& getAppliedGainComponents() const noexcept { return appliedGain; }

    // Audio thread, for an owner that runs the clipper itself within other work: true when the boost
    // renders (not bypassed). Then beginBlock (the Gain request and the input buffer over the block),
    // the clipper over each part in order, and finishPart over each clipped part in order give the
    // block that processMono renders.
    // Read from the mode hook's flag: the mode itself is written by whichever thread sets Status.
    bool renders() const noexcept { return rendering.load (std::memory_order_acquire); }
    void beginBlock (const double* in, double* out, std::int32_t n) noexcept;
    void finishPart (double* x, std::int32_t n) noexcept;

    FenwrightPurpleNightmareTSInputBuffer inputBuffer;
    DiodeClipperStage diodeClipper;
    ToneStage toneStage;
    LevelStage levelStage;
    RationalSoftClipper softClipper;

protected:
    void sampleRateChanged (float oldRate, float newRate) override;
    void resetState() override;
    void renderMono (const double* in, double* out, std::int32_t n) override;
    using ProgrammableSpecializedAudioProcessor<double>::renderMono;
    void parameterChanged (std::int32_t index, float value) override;
    void processingModeChanged (std::int32_t newMode) override;

private:
    void takeGainRequest() noexcept;

    GainComponents appliedGain;
    std::atomic<float> requestedGain{0.0f};
    std::atomic<bool> gainRequested{false};
    std::atomic<bool> rendering{true};
};
} // namespace VantorLib
