#pragma once

#include "dsp-library/processing/AudioProcessor.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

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
        : AudioProcessor (numInputs, numOutputs, sampleRate), inputScratch (newPointerArray (numInputs)),
          outputScratch (newPointerArray (numOutputs)), inputScratchCount (numInputs > 0 ? numInputs : 0),
          outputScratchCount (numOutputs > 0 ? numOutputs : 0)
    {
    }

    ~BaseSpecializedAudioProcessor() override
    {
        releaseAll (inputScratch, inputScratchCount);
        releaseAll (outputScratch, outputScratchCount);
        delete[] inputScratch;
        delete[] outputScratch;
    }

    void setMaximumBlockSize (std::int32_t size) override
    {
        if (size <= 0)
            return;
        growScratch (size);
        AudioProcessor::setMaximumBlockSize (size);
    }

    std::int32_t getScratchLength() const noexcept { return scratchLength; }
    std::int32_t getInputScratchCount() const noexcept { return inputScratchCount; }
    std::int32_t getOutputScratchCount() const noexcept { return outputScratchCount; }
    T* getInputScratch (std::int32_t channel) const noexcept { return inputScratch[channel]; }
    T* getOutputScratch (std::int32_t channel) const noexcept { return outputScratch[channel]; }

protected:
    void ensureInputScratch (std::int32_t count) override { ensure (inputScratch, inputScratchCount, count); }
    void ensureOutputScratch (std::int32_t count) override { ensure (outputScratch, outputScratchCount, count); }

    // Replaces every buffer by a zero-filled one of the next power of two when that is longer.
    void growScratch (std::int32_t size)
    {
        std::int64_t length = 1;
        while (length < size)
            length <<= 1;
        if (length <= scratchLength)
            return;
        if (length > 0x40000000)
            throw std::bad_alloc();
        const auto newLength = static_cast<std::int32_t> (length);
        replaceAll (inputScratch, inputScratchCount, newLength);
        replaceAll (outputScratch, outputScratchCount, newLength);
        scratchLength = newLength;
    }

    T** inputScratch;
    T** outputScratch;
    std::int32_t scratchLength = 0;
    std::int32_t inputScratchCount;
    std::int32_t outputScratchCount;

private:
    static T** newPointerArray (std::int32_t count)
    {
        return count > 0 ? new T*[static_cast<std::size_t> (count)]() : nullptr;
    }

    // 16-byte aligned, zero-filled, its byte size rounded up to a multiple of 16.
    static T* allocateBuffer (std::int32_t length)
    {
        if (length <= 0)
            return nullptr;
        const std::size_t bytes = (static_cast<std::size_t> (length) * sizeof (T) + 15) / 16 * 16;
        void* block = std::aligned_alloc (16, bytes);
        if (block == nullptr)
            throw std::bad_alloc();
        std::memset (block, 0, bytes);
        return static_cast<T*> (block);
    }

    static void releaseAll (T** buffers, std::int32_t count) noexcept
    {
        for (std::int32_t i = 0; i < count; ++i)
            std::free (buffers[i]);
    }

    // Every new buffer is made before any old one is released, so a failed allocation leaves the old set.
    static void replaceAll (T** buffers, std::int32_t count, std::int32_t length)
    {
        T** fresh = newPointerArray (count);
        try
        {
            for (std::int32_t i = 0; i < count; ++i)
                fresh[i] = allocateBuffer (length);
        }
        catch (...)
        {
            releaseAll (fresh, count);
            delete[] fresh;
            throw;
        }
        for (std::int32_t i = 0; i < count; ++i)
        {
            std::free (buffers[i]);
            buffers[i] = fresh[i];
        }
        delete[] fresh;
    }

    void ensure (T**& buffers, std::int32_t& count, std::int32_t wanted)
    {
        if (wanted <= count)
            return;
        T** enlarged = newPointerArray (wanted);
        try
        {
            for (std::int32_t i = count; i < wanted; ++i)
                enlarged[i] = allocateBuffer (scratchLength);
        }
        catch (...)
        {
            releaseAll (enlarged + count, wanted - count);
            delete[] enlarged;
            throw;
        }
        for (std::int32_t i = 0; i < count; ++i)
            enlarged[i] = buffers[i];
        delete[] buffers;
        buffers = enlarged;
        count = wanted;
    }
};
} // namespace VantorLib
