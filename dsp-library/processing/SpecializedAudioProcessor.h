#pragma once

#include "dsp-library/processing/BaseSpecializedAudioProcessor.h"

#include <type_traits>

namespace VantorLib
{
// A processor written for one sample type T: the shape operations of the other sample type convert
// their input into the scratch buffers, run the native entry of the same shape (whatever the current
// mode bound there) and convert the result back into the caller's channels. Derived classes write their
// kernels for T only. A bridged block must not exceed the scratch length set through
// setMaximumBlockSize; shapes 1 to 4 need two scratch channels.
// Real time: as BaseSpecializedAudioProcessor; bridged processing converts in place and never allocates.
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
        convert (in, this->inputScratch[0], n);
        native().mono (*this, this->inputScratch[0], this->outputScratch[0], n);
        convert (this->outputScratch[0], out, n);
    }

    void processMonoToStereoA (const Other* in, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().monoToStereoA, in, l, r, n);
    }

    void processMonoToStereoB (const Other* in, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().monoToStereoB, in, l, r, n);
    }

    void processStereoA (const Other* inL, const Other* inR, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().stereoA, inL, inR, l, r, n);
    }

    void processStereoB (const Other* inL, const Other* inR, Other* l, Other* r, std::int32_t n) override
    {
        bridge (native().stereoB, inL, inR, l, r, n);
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

    template<typename From, typename To>
    static void convert (const From* in, To* out, std::int32_t n) noexcept
    {
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = static_cast<To> (in[i]);
    }

    void bridge (decltype (Native::monoToStereoA) entry, const Other* in, Other* l, Other* r, std::int32_t n)
    {
        convert (in, this->inputScratch[0], n);
        entry (*this, this->inputScratch[0], this->outputScratch[0], this->outputScratch[1], n);
        convert (this->outputScratch[0], l, n);
        convert (this->outputScratch[1], r, n);
    }

    void bridge (decltype (Native::stereoA) entry, const Other* inL, const Other* inR, Other* l, Other* r,
                 std::int32_t n)
    {
        convert (inL, this->inputScratch[0], n);
        convert (inR, this->inputScratch[1], n);
        entry (*this, this->inputScratch[0], this->inputScratch[1], this->outputScratch[0], this->outputScratch[1], n);
        convert (this->outputScratch[0], l, n);
        convert (this->outputScratch[1], r, n);
    }
};
} // namespace VantorLib
