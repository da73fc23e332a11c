#pragma once

#include "dsp-library/core/CoreTypes.h"
#include "core/common/ProcessingDispatch.h"
#include "dsp-library/processing/AudioComponent.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace VantorLib
{
// Base of the library's block processors: fixed channel counts, five processing modes (active, bypass,
// mute, run-in, tail) over five channel shapes and two sample types. A mode change rebinds one function
// pointer per entry point and sample type; each public process operation only jumps through its pointer,
// so no block ever tests the mode. Derived classes override the render kernels and the hooks.
//
// Run-in renders silently for transitionLength samples, a tail feeds the kernel silence in 32-sample
// chunks and mixes its ring-out over the dry signal; both then switch to modeAfterTransition.
//
// Real time: construction allocates the channel records; every process path is allocation-free and
// wait-free. Each process call loads its entry once, so setProcessingMode between active and bypass may
// run on another thread and takes effect at the next call; setSampleRate, setMaximumBlockSize and the
// other mode changes retune in place and must not overlap a process call (the owner serialises them).
class AudioProcessor : public AudioComponent
{
public:
    static constexpr std::int32_t modeActive = 10;
    static constexpr std::int32_t modeBypass = 11;
    static constexpr std::int32_t modeMute = 12;
    static constexpr std::int32_t modeRunIn = 13;
    static constexpr std::int32_t modeTail = 14;

    static constexpr std::int32_t shapeMono = 0;
    static constexpr std::int32_t shapeMonoToStereoA = 1;
    static constexpr std::int32_t shapeMonoToStereoB = 2;
    static constexpr std::int32_t shapeStereoA = 3;
    static constexpr std::int32_t shapeStereoB = 4;

    // Per-input-channel record that the library creates and hands out but never interprets.
    struct ChannelRecord
    {
        std::int64_t sampleCount = 0;
        std::int32_t sourceIndex = -1;
        float level = -1.0f;
        bool enabled = false;
    };

    // The six entry points of one sample type: the channel-array entry, then one per shape 0 to 4.
    // Atomic pointers: a processor whose Status parameter maps onto its mode is rebound on the thread
    // that changes the parameter while a block may be running.
    template<typename T>
    using Entries = Vantor::ProcessingDispatch::Entries<AudioProcessor, T>;

    AudioProcessor (std::int32_t numInputs, std::int32_t numOutputs, float sampleRate);
    AudioProcessor (const AudioProcessor&) = delete;
    AudioProcessor& operator= (const AudioProcessor&) = delete;
    ~AudioProcessor() override;

    void setSampleRate (float rate) override;
    void setMaximumBlockSize (std::int32_t size) override;
    void reset() override;

    virtual void copyStateFrom (const AudioProcessor& source);
    virtual void transferStateFrom (AudioProcessor& source);
    virtual Result validateSampleRate (float rate);
    virtual Result validateBlockSize (std::int32_t size);

protected:
    virtual void sampleRateChanged (float oldRate, float newRate) {}
    virtual void prepareForSampleRate (float newRate) {}
    virtual void blockSizeChanged (std::int32_t oldSize, std::int32_t newSize) {}
    virtual void prepareForBlockSize (std::int32_t newSize) {}
    virtual void resetState() {}
    virtual void copyState (const AudioProcessor& source) {}
    virtual void transferState (AudioProcessor& source) { copyState (source); }

public:
    virtual void processChannels (double** inputs, double** outputs, std::int32_t numInputChannels,
                                  std::int32_t numOutputChannels, std::int32_t n);
    virtual void processChannels (float** inputs, float** outputs, std::int32_t numInputChannels,
                                  std::int32_t numOutputChannels, std::int32_t n);
    virtual void processMono (const double* in, double* out, std::int32_t n);
    virtual void processMono (const float* in, float* out, std::int32_t n);
    virtual void processMonoToStereoA (const double* in, double* outLeft, double* outRight, std::int32_t n);
    virtual void processMonoToStereoA (const float* in, float* outLeft, float* outRight, std::int32_t n);
    virtual void processMonoToStereoB (const double* in, double* outLeft, double* outRight, std::int32_t n);
    virtual void processMonoToStereoB (const float* in, float* outLeft, float* outRight, std::int32_t n);
    virtual void processStereoA (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                 std::int32_t n);
    virtual void processStereoA (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                 std::int32_t n);
    virtual void processStereoB (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                 std::int32_t n);
    virtual void processStereoB (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                 std::int32_t n);

    virtual bool isShapeSupported (std::int32_t shape) const;
    virtual float getLatency();
    virtual ChannelRecord& getChannelRecord (std::int32_t index);
    virtual float getLatencyActive() { return 0.0f; }
    virtual float getLatencyBypassed() { return 0.0f; }

protected:
    virtual void processingModeWillChange (std::int32_t newMode) {}
    virtual void processingModeChanged (std::int32_t newMode) {}
    virtual void shapeChanged (std::int32_t shape) {}
    virtual void ensureInputScratch (std::int32_t count) {}
    virtual void ensureOutputScratch (std::int32_t count) {}

    // Active kernels. The shape-2 kernel is declared before the shape-1 kernel.
    virtual void renderMono (const double* in, double* out, std::int32_t n) {}
    virtual void renderMono (const float* in, float* out, std::int32_t n) {}
    virtual void renderMonoToStereoB (const double* in, double* outLeft, double* outRight, std::int32_t n);
    virtual void renderMonoToStereoB (const float* in, float* outLeft, float* outRight, std::int32_t n);
    virtual void renderMonoToStereoA (const double* in, double* outLeft, double* outRight, std::int32_t n);
    virtual void renderMonoToStereoA (const float* in, float* outLeft, float* outRight, std::int32_t n);
    virtual void renderStereoA (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n) {}
    virtual void renderStereoA (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n) {}
    virtual void renderStereoB (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n) {}
    virtual void renderStereoB (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n) {}

    virtual void muteMono (const double* in, double* out, std::int32_t n);
    virtual void muteMono (const float* in, float* out, std::int32_t n);
    virtual void muteMonoToStereoA (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void muteMonoToStereoA (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void muteMonoToStereoB (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void muteMonoToStereoB (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void muteStereoA (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void muteStereoA (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);
    virtual void muteStereoB (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void muteStereoB (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);

    virtual void runInMono (const double* in, double* out, std::int32_t n);
    virtual void runInMono (const float* in, float* out, std::int32_t n);
    virtual void runInMonoToStereoA (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void runInMonoToStereoA (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void runInMonoToStereoB (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void runInMonoToStereoB (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void runInStereoA (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void runInStereoA (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);
    virtual void runInStereoB (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void runInStereoB (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);

    virtual void tailMono (const double* in, double* out, std::int32_t n);
    virtual void tailMono (const float* in, float* out, std::int32_t n);
    virtual void tailMonoToStereoA (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void tailMonoToStereoA (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void tailMonoToStereoB (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void tailMonoToStereoB (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void tailStereoA (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void tailStereoA (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);
    virtual void tailStereoB (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void tailStereoB (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);

    virtual void bypassMono (const double* in, double* out, std::int32_t n);
    virtual void bypassMono (const float* in, float* out, std::int32_t n);
    virtual void bypassMonoToStereoA (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void bypassMonoToStereoA (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void bypassMonoToStereoB (const double* in, double* outL, double* outR, std::int32_t n);
    virtual void bypassMonoToStereoB (const float* in, float* outL, float* outR, std::int32_t n);
    virtual void bypassStereoA (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void bypassStereoA (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);
    virtual void bypassStereoB (const double* inL, const double* inR, double* outL, double* outR, std::int32_t n);
    virtual void bypassStereoB (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n);

public:
    // Requests a mode; the pointers follow the effective mode (modeOverride unless that is 10).
    void setProcessingMode (std::int32_t mode);
    void updateProcessPointers();

    float getSampleRate() const noexcept { return sampleRate; }
    std::int32_t getBlockSize() const noexcept { return blockSize; }
    std::int32_t getProcessingMode() const noexcept { return processingMode; }
    std::int32_t getEffectiveMode() const noexcept
    {
        return modeOverride != modeActive ? modeOverride : processingMode;
    }
    std::int32_t getShape() const noexcept { return shape; }
    std::int32_t getNumInputs() const noexcept { return numInputs; }
    std::int32_t getNumOutputs() const noexcept { return numOutputs; }
    float getTempo() const noexcept { return tempo; }
    std::int32_t getTransitionLength() const noexcept { return transitionLength; }
    std::int32_t getTransitionPosition() const noexcept { return transitionPosition; }
    std::int32_t getModeAfterTransition() const noexcept { return modeAfterTransition; }
    std::int32_t getInputChannel() const noexcept { return inputChannel; }
    std::int32_t getOutputChannel() const noexcept { return outputChannel; }

protected:
    float sampleRate;
    std::int32_t blockSize = 0;
    Entries<float> floatEntries{};
    Entries<double> doubleEntries{};
    std::int32_t modeOverride = modeActive;
    std::int32_t processingMode = modeActive;
    std::int32_t shape = shapeMono;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    float tempo = 120.0f;
    std::int32_t transitionPosition = 0;
    std::int32_t modeAfterTransition = modeActive;
    std::int32_t transitionLength;
    float transitionSampleRate;
    std::int32_t inputChannel = 0;
    std::int32_t outputChannel = 0;
    std::unique_ptr<ChannelRecord[]> channelRecords;

private:
    template<typename T>
    struct Forms;
    void endTransition (std::int32_t n);
};
} // namespace VantorLib
