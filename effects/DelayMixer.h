#pragma once

#include "effects/DelayLine.h"

#include <atomic>

namespace Vantor
{
/** A float delay line with a dry/wet mix, addressed by three parameters (0 delay in ms, 1 delay in
    samples, 2 mix): the processor type of the crossfaded delays. Real time: as DelayLine. */
template <typename T = float>
class DelayMixer : public DelayLine<T>
{
public:
    DelayMixer (std::int32_t length, float rate) : DelayLine<T> (length, rate)
    {
        delayMs = std::max (float (this->delaySamples) / rate * 1000.0f, 0.0f);
    }

    float getParameter (int index) const noexcept
    {
        switch (index)
        {
            case 0: return delayMs;
            case 1: return float (DelayLine<T>::fromFloat (std::ceil (delayMs * this->sampleRate / 1000.0f)));
            case 2: return mix.load (std::memory_order_relaxed);
            default: return 0.0f;
        }
    }

    void setParameter (int index, float value)
    {
        std::int32_t n;
        if (index == 0)
            n = DelayLine<T>::fromFloat (std::ceil (value * this->sampleRate / 1000.0f));
        else if (index == 1)
            n = DelayLine<T>::fromFloat (std::trunc (value));
        else
        {
            if (index == 2)
                mix.store (value, std::memory_order_relaxed);
            return;
        }
        this->setDelay (n, DelayLine<T>::samples);
        // A zero delay still reports the duration of one sample.
        delayMs = std::max (float (std::max (n, std::int32_t (1))) / this->sampleRate * 1000.0f, 0.0f);
    }

    /** Write first, so a zero delay returns the input itself. */
    T processSample (T x) noexcept
    {
        this->write (x);
        const T d = this->read();
        this->advance();
        const T m = T (mix.load (std::memory_order_relaxed));
        return (T (1) - m) * x + m * d;
    }

    // The mix is set on the parameter thread for both instances of a crossfaded pair while one plays.
    std::atomic<float> mix {1.0f};
    float delayMs = 0.0f;
};

} // namespace Vantor
