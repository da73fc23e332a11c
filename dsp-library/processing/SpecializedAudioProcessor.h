#pragma once

#include "dsp-library/processing/BaseSpecializedAudioProcessor.h"

#include <type_traits>

namespace VantorLib
{
// A processor written for one sample type T: the shape operations of the other sample type convert
// their input into the scratch buffers, run the native entry of the same shape (whatever the current
// mode bound there when the block began) and convert the result back into the caller's channels.
// Derived classes write their kernels for T only.
//
// A block longer than the scratch goes through in chunks of the scratch length rather than past its end;
// without scratch buffers (no block size set yet) or without the scratch channels a shape needs, the
// outputs are silenced instead of reading past the scratch arrays.
// Real time: as BaseSpecializedAudioProcessor; bridged processing never allocates.
template<typename T>
class SpecializedAudioProcessor : public BaseSpecializedAudioProcessor<T>
{
public:
    using Other = std::conditional_t<std::is_same_v<T, double>, float, double>;

    using BaseSpecializedAudioProcessor<T>::BaseSpecializedAudioProcessor;
    using AudioProcessor::processMono;
    using AudioProcessor::processMonoToStereoA;
    using AudioProcessor::processMonoToStereoB;
    using AudioProcessor::processStereoA;
    using AudioProcessor::processStereoB;

    void processMono (const Other* in, Other* out, std::int32_t n) override
    {
        const auto entry = native().mono.load (std::memory_order_relaxed);
        if (!canBridge (1, 1, n))
            return silence (out, nullptr, n);
        forEachChunk (n,
                      [&] (std::int32_t start, std::int32_t length)
                      {
                          convert (in + start, this->inputScratch[0], length);
                          entry (*this, this->inputScratch[0], this->outputScratch[0], length);
                          convert (this->outputScratch[0], out + start, length);
                      });
    }

    void processMonoToStereoA (const Other* in, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().monoToStereoA.load (std::memory_order_relaxed), in, l, r, n);
    }

    void processMonoToStereoB (const Other* in, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().monoToStereoB.load (std::memory_order_relaxed), in, l, r, n);
    }

    void processStereoA (const Other* inL, const Other* inR, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().stereoA.load (std::memory_order_relaxed), inL, inR, l, r, n);
    }

    void processStereoB (const Other* inL, const Other* inR, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().stereoB.load (std::memory_order_relaxed), inL, inR, l, r, n);
    }

private:
    using Native = AudioProcessor::Entries<T>;

    const Native& native() const noexcept
    {
        if constexpr (std::is_same_v<T, double>)
            return this->doubleEntries;
        else
            return this->floatEntries;
    }

    bool canBridge (std::int32_t inputs, std::int32_t outputs, std::int32_t n) const noexcept
    {
        return this->inputScratchCount >= inputs && this->outputScratchCount >= outputs &&
               (n <= 0 || this->scratchLength > 0);
    }

    // One call with n itself for an empty block, else chunks of at most the scratch length.
    template<typename Body>
    void forEachChunk (std::int32_t n, Body&& body)
    {
        if (n <= 0)
            return body (0, n);
        const std::int32_t chunk = this->scratchLength;
        for (std::int32_t start = 0; start < n; start += chunk)
            body (start, n - start < chunk ? n - start : chunk);
    }

    static void silence (Other* l, Other* r, std::int32_t n) noexcept
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            l[i] = Other (0);
            if (r != nullptr)
                r[i] = Other (0);
        }
    }

    template<typename From, typename To>
    static void convert (const From* in, To* out, std::int32_t n) noexcept
    {
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = static_cast<To> (in[i]);
    }

    void bridge (typename Native::MonoToStereo entry, const Other* in, Other* l, Other* r, std::int32_t n)
    {
        if (!canBridge (1, 2, n))
            return silence (l, r, n);
        forEachChunk (n,
                      [&] (std::int32_t start, std::int32_t length)
                      {
                          convert (in + start, this->inputScratch[0], length);
                          entry (*this, this->inputScratch[0], this->outputScratch[0], this->outputScratch[1], length);
                          convert (this->outputScratch[0], l + start, length);
                          convert (this->outputScratch[1], r + start, length);
                      });
    }

    void bridge (typename Native::Stereo entry, const Other* inL, const Other* inR, Other* l, Other* r, std::int32_t n)
    {
        if (!canBridge (2, 2, n))
            return silence (l, r, n);
        forEachChunk (n,
                      [&] (std::int32_t start, std::int32_t length)
                      {
                          convert (inL + start, this->inputScratch[0], length);
                          convert (inR + start, this->inputScratch[1], length);
                          entry (*this, this->inputScratch[0], this->inputScratch[1], this->outputScratch[0],
                                 this->outputScratch[1], length);
                          convert (this->outputScratch[0], l + start, length);
                          convert (this->outputScratch[1], r + start, length);
                      });
    }
};
} // namespace VantorLib
