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
        bridge().one (*this, native().load0(), in, out, n);
    }

    void processMonoToStereoA (const Other* in, Other* l, Other* r, std::int32_t n) override
    {
        bridge().split (*this, native().load1(), in, l, r, n);
    }

    void processMonoToStereoB (const Other* in, Other* l, Other* r, std::int32_t n) override
    {
        bridge().split (*this, native().load2(), in, l, r, n);
    }

    void processStereoA (const Other* inL, const Other* inR, Other* l, Other* r, std::int32_t n) override
    {
        bridge().pair (*this, native().load3(), inL, inR, l, r, n);
    }

    void processStereoB (const Other* inL, const Other* inR, Other* l, Other* r, std::int32_t n) override
    {
        bridge().pair (*this, native().load4(), inL, inR, l, r, n);
    }

private:
    const AudioProcessor::Entries<T>& native() const noexcept
    {
        if constexpr (std::is_same_v<T, double>)
            return this->doubleEntries;
        else
            return this->floatEntries;
    }

    Vantor::ScratchBridge<T, Other, Vantor::PlainConvert> bridge() const noexcept
    {
        return {this->inputScratch, this->outputScratch, this->scratchLength};
    }
};
} // namespace VantorLib
