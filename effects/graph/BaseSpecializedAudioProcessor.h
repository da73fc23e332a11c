#pragma once

#include "core/common/ScratchChannels.h"
#include "effects/graph/AudioProcessor.h"

namespace Vantor
{
// A processor of native sample type T with one scratch buffer per input and output channel, for
// bridging the other type. The buffers are aligned, zeroed, a power of two long (at least the largest
// block size set) and only grow.
// Real time: setMaximumBlockSize and the ensure operations allocate; call them off the audio thread.
template<typename T>
class BaseSpecializedAudioProcessor : public AudioProcessor
{
public:
    BaseSpecializedAudioProcessor (int numInputs, int numOutputs, float sampleRate)
        : AudioProcessor (numInputs, numOutputs, sampleRate), inputScratch (numInputs), outputScratch (numOutputs)
    {
    }

    // A size of 0 or less is ignored; otherwise the scratch grows, then the base's protocol runs.
    void setMaximumBlockSize (int samples) override
    {
        if (samples <= 0)
            return;
        const int capacity = ScratchChannels<T>::capacityFor (samples);
        if (scratchCapacity < capacity)
        {
            inputScratch.replaceAll (capacity);
            outputScratch.replaceAll (capacity);
            scratchCapacity = capacity;
        }
        AudioProcessor::setMaximumBlockSize (samples);
    }

    int getScratchCapacity() const noexcept { return scratchCapacity; }
    int getInputScratchChannels() const noexcept { return inputScratch.count(); }
    int getOutputScratchChannels() const noexcept { return outputScratch.count(); }

protected:
    void ensureInputScratchChannels (int count) override { inputScratch.ensure (count, scratchCapacity); }
    void ensureOutputScratchChannels (int count) override { outputScratch.ensure (count, scratchCapacity); }

    ScratchChannels<T> inputScratch;
    ScratchChannels<T> outputScratch;
    int scratchCapacity = 0;
};
} // namespace Vantor
