#pragma once

#include "core/common/TemporaryBufferHolder.h"
#include "effects/DelayMixer.h"
#include "effects/FFTConvolver.h"
#include "effects/VicanekFilter.h"
#include "effects/graph/ProcessorCrossfader.h"
#include "effects/graph/SpecializedAudioProcessor.h"
#include "simulation/cabinet/SpeakerResonanceFilter.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Vantor
{
template <typename T, int Channels>
class IRCabinetProcessor;

/** One loudspeaker cabinet played from an impulse response: an optional speaker-resonance blend, a
    short delay that changes without clicks, the input level with its polarity, the convolution, a
    high-pass and a low-pass filter and an output gain.

    A new response is prepared on the calling thread into a convolver the audio thread does not
    use and published as pending; the audio thread takes it at the start of its next block. Three
    convolvers rotate, so a second preparation before the audio thread took the first replaces it
    (the newest wins) and never touches the one playing; storage is reused and freed off the audio
    thread.
    Real time: construction, setImpulseResponse, resetImpulseResponse, setSampleRate and
    setMaximumBlockSize allocate (message thread); processing and the setters of levels, filters,
    delay and polarity are wait-free and may run on another thread than processing. */
template <>
class IRCabinetProcessor<float, 1> : public SpecializedAudioProcessor<float>
{
public:
    static constexpr float longestDelayMs = 20.0f;

    explicit IRCabinetProcessor (float sampleRate);
    ~IRCabinetProcessor() override;

    void setImpulseResponse (const float* response, int length);
    /** Back to the built-in unit impulse: the convolution passes its input unchanged. */
    void resetImpulseResponse();
    /** Keeps room in every convolver, now and after block-size changes, for responses of up to
        maxLength samples. Allocates. */
    void reserveImpulseResponse (int maxLength);
    /** For the thread that processes, between blocks: the response plays from the next block,
        replaced in the playing convolver without allocating. False when it exceeds the reserved
        length (nothing changes then). */
    bool replaceImpulseResponse (const float* response, int length) noexcept;

    void setPhaseInverted (bool inverted) noexcept;
    bool isPhaseInverted() const noexcept { return phaseInverted.load (std::memory_order_relaxed); }
    void setHighPassFrequency (float hz) noexcept;
    void setLowPassFrequency (float hz) noexcept;
    /** A filter's dry/wet mix: 0 takes it out. */
    void setHighPassMix (float mix) noexcept;
    void setLowPassMix (float mix) noexcept;
    /** 0 switches the delay off at once; any other time (a NaN too) crossfades to it over 10 ms. */
    void setDelay (float ms);

    std::atomic<float> inputGain {1.0f};
    std::atomic<float> outputGain {1.0f};
    std::atomic<float> resonanceMix {0.0f};

    /** The response the next block plays (the pending one if any). For tests and owners. */
    const FFTConvolver<float, 1>& getLatestConvolver() const noexcept;
    const VicanekFilter<double>& getHighPass() const noexcept { return highPass; }
    const VicanekFilter<double>& getLowPass() const noexcept { return lowPass; }

protected:
    void prepareForSampleRate (float rate) override;
    void prepareForBlockSize (int n) override;
    void resetState() override;
    void renderMono (const float* in, float* out, int n) override;

private:
    using Delay = ProcessorCrossfader<DelayMixer<float>, float>;

    void prepare (const float* response, int length, int blockSize, float threshold);
    void takePending() noexcept;
    void redesignFiltersIfChanged() noexcept;
    void reserveDelays();

    SpeakerResonanceFilter<double> resonanceFilter;
    FFTConvolver<float, 1> convolvers[3];
    std::atomic<FFTConvolver<float, 1>*> currentConvolver;
    std::atomic<FFTConvolver<float, 1>*> pendingConvolver {nullptr};
    FFTConvolver<float, 1>* lastPublished = nullptr; // preparing thread only
    int convolverBlockSize = 64;
    int reservedLength = 0;

    VicanekFilter<double> highPass;
    VicanekFilter<double> lowPass;
    // Filter settings cross threads as values; the audio thread redesigns before its next block.
    std::atomic<float> highPassFrequency {10.0f}, lowPassFrequency {22000.0f};
    std::atomic<float> highPassMix {1.0f}, lowPassMix {1.0f};
    std::atomic<float> filterRate;

    std::unique_ptr<Delay> delay;
    std::atomic<bool> phaseInverted {false};
    TemporaryBufferHolder<float, 1> filterScratch {512};
};

/** Two cabinets for a stereo pair, with a balance between the outputs in the stereo forms. Built
    at 44100 Hz; the owner sets the running rate. Real time: as IRCabinetProcessor. */
template <typename T, int Channels>
class IRCabinetDualChannelProcessor;

template <>
class IRCabinetDualChannelProcessor<float, 1> : public SpecializedAudioProcessor<float>
{
public:
    IRCabinetDualChannelProcessor();

    void setImpulseResponse (const float* response, int length);
    void resetImpulseResponse();
    void setPhaseInverted (bool inverted) noexcept;
    void setHighPassFrequency (float hz) noexcept;
    void setLowPassFrequency (float hz) noexcept;
    void setDelay (float ms);

    IRCabinetProcessor<float, 1>& getCabinet (int i) noexcept { return *cabinets[i]; }

    std::atomic<float> balance {0.0f};

protected:
    void prepareForSampleRate (float rate) override;
    void prepareForBlockSize (int n) override;
    void resetState() override;
    void renderMono (const float* in, float* out, int n) override;
    void renderMonoToStereo (const float* in, float* out1, float* out2, int n) override;
    void renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n) override;
    void renderDual (const float* in1, const float* in2, float* out1, float* out2, int n) override;

private:
    std::unique_ptr<IRCabinetProcessor<float, 1>> cabinets[2];
};
} // namespace Vantor
