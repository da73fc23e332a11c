#pragma once

#include "effects/graph/BaseSpecializedAudioProcessor.h"
#include "effects/graph/VectorOperations.h"

#include <type_traits>

namespace Vantor
{
// A processor written for one sample type T. The shape entries of the other type convert the inputs
// into the scratch, run the native binding of the shape (the kernel of the current mode and state) and
// convert the outputs back; so a float processor called in double rounds its input to float, also
// while bypassed. A block longer than the scratch runs in scratch-sized chunks; before a block size is
// set, or for a shape with more channels than the scratch has, the outputs are silenced.
// Real time: as BaseSpecializedAudioProcessor; the bridges never allocate.
template<typename T>
class SpecializedAudioProcessor : public BaseSpecializedAudioProcessor<T>
{
public:
    using Other = std::conditional_t<std::is_same_v<T, double>, float, double>;

    using BaseSpecializedAudioProcessor<T>::BaseSpecializedAudioProcessor;
    using AudioProcessor::processDual;
    using AudioProcessor::processMono;
    using AudioProcessor::processMonoToDual;
    using AudioProcessor::processMonoToStereo;
    using AudioProcessor::processStereo;

    void processMono (const Other* in, Other* out, int n) override { bridge().one (*this, native().load0(), in, out, n); }
    void processMonoToDual (const Other* in, Other* out1, Other* out2, int n) override
    {
        bridge().split (*this, native().load1(), in, out1, out2, n);
    }
    void processMonoToStereo (const Other* in, Other* out1, Other* out2, int n) override
    {
        bridge().split (*this, native().load2(), in, out1, out2, n);
    }
    void processStereo (const Other* in1, const Other* in2, Other* out1, Other* out2, int n) override
    {
        bridge().pair (*this, native().load3(), in1, in2, out1, out2, n);
    }
    void processDual (const Other* in1, const Other* in2, Other* out1, Other* out2, int n) override
    {
        bridge().pair (*this, native().load4(), in1, in2, out1, out2, n);
    }

private:
    const AudioProcessor::Entries<T>& native() const noexcept
    {
        if constexpr (std::is_same_v<T, double>)
            return this->doubleEntries;
        else
            return this->floatEntries;
    }

    ScratchBridge<T, Other, VectorOperations::Convert> bridge() const noexcept
    {
        return {this->inputScratch, this->outputScratch, this->scratchCapacity};
    }
};
} // namespace Vantor
