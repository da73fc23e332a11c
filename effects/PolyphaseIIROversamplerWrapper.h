#pragma once

#include "core/common/Array.h"
#include "core/common/OwnedPointersArray.h"
#include "core/common/Uncopyable.h"
#include "effects/PolyphaseIIR2XResampler.h"
#include "effects/PolyphaseIIRPrototype.h"
#include "effects/graph/SpecializedAudioProcessor.h"

namespace Vantor
{
// Runs inner processors at 2, 4 or 8 times its own rate: half-band upsamplers raise the rate stage by
// stage (the first stage, next to the base rate, has the narrowest transition), the inner processor
// runs at the top rate, and the matching downsamplers bring it back in reverse order. Element 0 of the
// inner processors serves channel 0 (Mono), elements 0 and 1 the two channels of Stereo.
// Real time: construction, addProcessor, setOversamplingFactor, setSampleRate and setMaximumBlockSize
// allocate or prepare the inner processors: call them off the audio thread, never during processing.
// Processing and reset are allocation-free and wait-free.
template<typename T, int Level>
class PolyphaseIIROversamplerWrapper : public SpecializedAudioProcessor<T>, public Uncopyable
{
    static_assert (std::is_same_v<T, double> && Level == 1, "pairs of doubles only");

public:
    using Upsampler = PolyphaseIIR2XUpsampler<T, Level>;
    using Downsampler = PolyphaseIIR2XDownsampler<T, Level>;

    PolyphaseIIROversamplerWrapper (const Array<PolyphaseIIRPrototype<T>>& prototypes, float sampleRate);
    ~PolyphaseIIROversamplerWrapper() override;

    // The cascade the amplifier chains use: (0.01, 8), (0.025, 4), (0.05, 2) per path, first stage first.
    static Array<PolyphaseIIRPrototype<T>> defaultPrototypes();

    // The power of two at or above min (8, ceil (4 x 44100 / rate)): the stages can only double, so a
    // factor of 3 or 6 runs at 4 or 8, and the inner processors are told that rate.
    static int factorForSampleRate (double rate) noexcept;

    // Takes ownership; the processor runs at factor x this rate from now on.
    void addProcessor (SpecializedAudioProcessor<T>* processor);
    // A power of two from 1 to maxFactor; anything else is raised to the next power of two and clamped
    // to that range. Resets the resamplers, keeps the inner processors' states.
    void setOversamplingFactor (unsigned newFactor);

    int getOversamplingFactor() const noexcept { return factor; }
    int getMaxFactor() const noexcept { return maxFactor; }
    int getStageCount() const noexcept { return stageCount; }
    const Upsampler& getUpsampler (int stage) const noexcept { return *upsamplers.getReference (stage); }
    const Downsampler& getDownsampler (int stage) const noexcept { return *downsamplers.getReference (stage); }
    int getNumProcessors() const noexcept { return innerProcessors.size(); }
    SpecializedAudioProcessor<T>* getProcessor (int index) const noexcept
    {
        return innerProcessors.getReference (index);
    }

    bool isShapeSupported (int shape) override
    {
        return shape != ChannelShape::Dual && AudioProcessor::isShapeSupported (shape);
    }
    float getActiveLatency() override;

protected:
    void prepareForSampleRate (float newRate) override;
    void prepareForBlockSize (int newSize) override;
    void resetState() override;
    void tempoChanged (float bpm) override;
    void renderMono (const T* in, T* out, int n) override;
    void renderStereo (const T* in1, const T* in2, T* out1, T* out2, int n) override;
    using SpecializedAudioProcessor<T>::renderMono;
    using SpecializedAudioProcessor<T>::renderStereo;

private:
    void renderStage (int stage, int stageFactor, const T* in, T* out, int n);
    void renderStageStereo (int stage, int stageFactor, const T* in1, const T* in2, T* out1, T* out2, int n);
    void releaseBuffers() noexcept;

    OwnedPointersArray<Upsampler> upsamplers;
    OwnedPointersArray<Downsampler> downsamplers;
    int maxFactor;
    int bufferStageCount;
    int stageCount;
    int factor;
    Array<T*> upBuffers0, upBuffers1, downBuffers0, downBuffers1;
    int allocatedBlockSize = 0;
    OwnedPointersArray<SpecializedAudioProcessor<T>> innerProcessors{16};
};
} // namespace Vantor
