#pragma once

#include "dsp-library/core/CoreTypes.h"

namespace VantorLib
{
// The interface every circuit filter stage, wrapper and smoother is driven through.
// Holds the sample rate and the (non-owning) list of coefficient listeners, room for 16 at first.
// Real time: construction allocates the listener list; the rest is as each implementation states.
//
// Header-only and built on the core's shared containers, so the framework uses this same class.
template<typename SampleType>
class BaseIIRFilter
{
public:
    class CoefficentsChangeListener
    {
    public:
        virtual ~CoefficentsChangeListener() = default;
        // The arrays are the filter's own (order + 1 entries each), valid during the call.
        virtual void coefficientsChanged (BaseIIRFilter* filter, const SampleType* analogDenominator,
                                          const SampleType* analogNumerator, const SampleType* digitalDenominator,
                                          const SampleType* digitalNumerator, int order) = 0;
    };

    explicit BaseIIRFilter (float rate = 44100.0f) : listeners (16), sampleRate (rate) {}
    BaseIIRFilter (const BaseIIRFilter&) = delete;
    BaseIIRFilter& operator= (const BaseIIRFilter&) = delete;
    virtual ~BaseIIRFilter() = default;

    virtual float getSampleRate() const noexcept { return sampleRate; }
    virtual void setSampleRate (float rate) { sampleRate = rate; }
    virtual void reset() noexcept = 0;

    // One virtual processSample call per sample; in and out may be the same array.
    virtual void processBlock (const SampleType* in, SampleType* out, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            out[i] = processSample (in[i]);
    }

    virtual SampleType processSample (SampleType x) noexcept = 0;

    // The first count samples of the impulse response at the given rate; not for the audio path.
    virtual void getImpulseResponse (SampleType* out, int count, float rate) = 0;

    // Notified in the order added; never owned.
    PointersArray<CoefficentsChangeListener> listeners;
    float sampleRate;
};
} // namespace VantorLib
