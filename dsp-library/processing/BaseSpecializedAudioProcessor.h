#pragma once

#include "core/common/ScratchChannels.h"
#include "dsp-library/processing/AudioProcessor.h"

#include <cstdint>

namespace VantorLib
{
// An AudioProcessor with one scratch buffer of its native sample type T per input and output channel,
// for bridging the other sample type. The buffers hold a power of two of samples, at least the largest
// block size set, 16-byte aligned and zero-filled; they only ever grow.
// Real time: setMaximumBlockSize, ensureInputScratch and ensureOutputScratch allocate and must not overlap
// a process call; processing never allocates.
template<typename T>
class BaseSpecializedAudioProcessor : public AudioProcessor
{
public:
    BaseSpecializedAudioProcessor (std::int32_t numInputs, std::int32_t numOutputs, float sampleRate)
        : AudioProcessor (numInputs, numOutputs, sampleRate), inputScratch (numInputs), outputScratch (numOutputs)
    {
    }

    void setMaximumBlockSize (std::int32_t size) override
    {
        if (size <= 0)
            return;
        growScratch (size);
        AudioProcessor::setMaximumBlockSize (size);
    }

    std::int32_t getScratchLength() const noexcept { return scratchLength; }
    std::int32_t getInputScratchCount() const noexcept { return inputScratch.count(); }
    std::int32_t getOutputScratchCount() const noexcept { return outputScratch.count(); }
    T* getInputScratch (std::int32_t channel) const noexcept { return inputScratch[channel]; }
    T* getOutputScratch (std::int32_t channel) const noexcept { return outputScratch[channel]; }

protected:
    void ensureInputScratch (std::int32_t count) override { inputScratch.ensure (count, scratchLength); }
    void ensureOutputScratch (std::int32_t count) override { outputScratch.ensure (count, scratchLength); }

    // Replaces every buffer by a zero-filled one of the next power of two when that is longer.
    void growScratch (std::int32_t size)
    {
        const std::int32_t length = Vantor::ScratchChannels<T>::capacityFor (size);
        if (length <= scratchLength)
            return;
        inputScratch.replaceAll (length);
        outputScratch.replaceAll (length);
        scratchLength = length;
    }

    Vantor::ScratchChannels<T> inputScratch;
    Vantor::ScratchChannels<T> outputScratch;
    std::int32_t scratchLength = 0;
};
} // namespace VantorLib
