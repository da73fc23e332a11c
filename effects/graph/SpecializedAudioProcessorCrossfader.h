#pragma once

#include "core/common/OwnedPointersArray.h"
#include "effects/graph/ConcurrentObject.h"
#include "effects/graph/CrossfadeCurves.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"

#include <atomic>
#include <memory>

namespace Vantor
{
// Two instances of a float processor, heard one at a time. A change of a parameter registered for
// crossfading is handed to the audio thread through its cell, applied there to the idle instance at
// the start of a call, and the output fades from the heard instance to the idle one over fadeLength
// samples with the chosen curve; after the call that completes the fade the two swap roles and the
// one that was heard is reset. Changes published during a fade wait for its end; of several changes
// of one parameter only the last is applied. Other parameters, ranges, defaults, metadata, tempo,
// mode, state and shape reach both instances directly.
// Real time: construction, setSampleRate, setMaximumBlockSize and addCrossfadedParameter allocate and
// run off the audio thread; processing, take and swap are allocation-free and lock-free; setParameter
// may run on any one thread that changes parameters.
class SpecializedAudioProcessorCrossfader : public ProgrammableSpecializedAudioProcessor<float>
{
public:
    using Instance = ProgrammableSpecializedAudioProcessor<float>;

    // Takes ownership of both; they must be built alike. A fade time that gives no whole positive
    // length makes changes switch over within one call instead of dividing by zero.
    SpecializedAudioProcessorCrossfader (Instance* first, Instance* second, float fadeMilliseconds, int curve);
    ~SpecializedAudioProcessorCrossfader() override;

    // A cell for the parameter; nothing when it has one.
    void addCrossfadedParameter (int index);

    bool isShapeSupported (int shape) override;

    bool crossfadingEnabled = true;
    bool copyStateBeforeFade = false;
    int curve;

    Instance& getCurrent() const noexcept { return *instances[currentIndex.load (std::memory_order_acquire)]; }
    Instance& getIdle() const noexcept { return *instances[1 - currentIndex.load (std::memory_order_acquire)]; }
    bool isFading() const noexcept { return fading; }
    int getFadeLength() const noexcept { return fadeLength; }
    int getFadePosition() const noexcept { return fadePosition; }
    int getFadeBufferCapacity() const noexcept { return fadeBufferCapacity; }

    // Component hooks.
    bool acceptsParameterValue (int index, float value) override;
    Result validateMetadata (const String& key, const Variant& value) override;
    void parameterChanged (int index, float value) override;
    void parameterDefaultChanged (int index, float value) override;
    void parameterRangeChanged (int index, const ParameterRange& range) override;
    void defaultsStored() override;
    void metadataChanged (const String& key, const Variant& value) override;

protected:
    void prepareForSampleRate (float newRate) override;
    void prepareForBlockSize (int newSize) override;
    void resetState() override;
    void tempoChanged (float bpm) override;
    void modeChanged (int newMode) override;
    void stateChanged (int newState) override;
    void shapeChanged (int newShape) override;

    void renderMono (const float* in, float* out, int n) override;
    void renderMonoToDual (const float* in, float* out1, float* out2, int n) override;
    void renderMonoToStereo (const float* in, float* out1, float* out2, int n) override;
    void renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n) override;
    void renderDual (const float* in1, const float* in2, float* out1, float* out2, int n) override;

private:
    ConcurrentObject<ParameterChange>* findCell (int index) const noexcept;
    void takeChanges();
    void endFadeIfComplete();
    // Runs one call; process (instance, outputs, offset, length) renders an instance from the inputs at
    // offset into the given outputs.
    template<typename Process>
    void render (int numOut, float* const* outputs, int n, Process&& process);

    // Fixed slots, so a thread applying a change to both instances reaches both while the audio thread
    // swaps which one is heard.
    std::unique_ptr<Instance> instances[2];
    std::atomic<int> currentIndex {0};
    OwnedPointersArray<ConcurrentObject<ParameterChange>> changes {16};
    bool fading = false;
    int fadeLength;
    int fadePosition = 0;
    float fadeStep;
    float fadeMilliseconds;
    ScratchChannels<float> fadeBuffers {2};
    int fadeBufferCapacity = 0;
};
} // namespace Vantor
