#pragma once

#include "core/common/RelaxedAtomic.h"

#include <cmath>

namespace Vantor
{
// A one-pole follower, y += (x - y) c with c = 1 - exp (-1000 / (rate x ms)): after timeMs a step has
// covered 1 - 1/e of the distance. step drives an outside state, so two detectors can share one.
// There is no setter for the time: an owner writes timeMs and coefficient together.
// Real time: a plain record; nothing allocates or locks. Setters are plain stores by the owner. The
// envelope is a relaxed atomic: a meter's view reads it on another thread while blocks write it.
template<typename T>
class EnvelopeDetector
{
public:
    EnvelopeDetector (float rate, T milliseconds) noexcept
        : sampleRate (rate), timeMs (milliseconds), coefficient (coefficientFor (rate, milliseconds))
    {
    }

    virtual ~EnvelopeDetector() = default;

    // Keeps the time in milliseconds; the envelope stays.
    virtual void setSampleRate (float rate) noexcept
    {
        sampleRate = rate;
        coefficient = coefficientFor (rate, timeMs);
    }

    virtual void processBlock (const T* input, T* output, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            output[i] = processSample (input[i]);
    }

    virtual void step (T x, T& state) noexcept { state += (x - state) * coefficient; }

    virtual T processSample (T x) noexcept
    {
        const T e = envelope;
        envelope = e + (x - e) * coefficient;
        return envelope;
    }

    virtual T processSampleAbs (T x) noexcept { return processSample (std::abs (x)); }

    // Only the envelope after the block is kept (how the meters are fed).
    virtual void analyseBlock (const T* input, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            processSample (std::abs (input[i]));
    }

    virtual void processBlockAbs (const T* input, T* output, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            output[i] = processSample (std::abs (input[i]));
    }

    virtual void reset() noexcept { envelope = T (0); }
    virtual void setValue (T x) noexcept { envelope = x; }

    static T coefficientFor (float rate, T milliseconds) noexcept
    {
        return T (1) - std::exp (T (-1000) / (T (rate) * milliseconds));
    }

    float sampleRate;
    T timeMs;
    T coefficient;
    RelaxedAtomic<T> envelope{T (0)};
};
} // namespace Vantor
