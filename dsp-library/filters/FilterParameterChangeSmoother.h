#pragma once

#include "dsp-library/filters/BaseIIRFilter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace VantorLib
{
// Runs a parametric stage directly and glides its knobs to new targets: every updateInterval samples
// each knob covers the smoothing coefficient's fraction of its remaining distance (single precision),
// followed by one coefficient computation, until every knob is within the settle threshold.
// The interval is max(1, rate / 44100), so a glide lasts the same time at every rate.
// Real time: construction allocates; setParameter is wait-free from any one thread; processing,
// reset and setSampleRate are wait-free on the audio thread. Targets cross threads as atomics and
// changes are counted, so a target set while a glide is ending is never lost.
template<typename SampleType, typename F>
class FilterParameterChangeSmoother : public BaseIIRFilter<SampleType>
{
public:
    static constexpr int numParameters = F::numParameters;

    FilterParameterChangeSmoother (std::unique_ptr<F> stage, float threshold, float coefficient)
        : BaseIIRFilter<SampleType> (44100.0f), filter (std::move (stage)), settleThreshold (threshold),
          smoothingCoefficient (coefficient)
    {
        updateInterval = intervalFor (filter->getSampleRate());
        for (int i = 0; i < numParameters; ++i)
            targetValues[(size_t)i].store (filter->parameterValues[i], std::memory_order_relaxed);
    }

    float getSampleRate() const noexcept override { return filter->getSampleRate(); }

    void setSampleRate (float rate) override
    {
        filter->setSampleRate (rate);
        updateInterval = intervalFor (filter->getSampleRate());
    }

    // Clears the stage's memory; a glide in progress goes on.
    void reset() noexcept override { filter->reset(); }

    SampleType processSample (SampleType x) noexcept override
    {
        const std::uint32_t seen = changeCount.load (std::memory_order_acquire);
        if (seen != settledAtChange)
        {
            if (sampleCounter % static_cast<std::uint64_t> (updateInterval) == 0)
                step (seen);
            ++sampleCounter;
        }
        return filter->processSample (x);
    }

    void getImpulseResponse (SampleType* out, int count, float rate) override
    {
        filter->getImpulseResponse (out, count, rate);
    }

    // Stores a new target for knob index (0 .. P - 1); the audio thread moves towards it.
    void setParameter (int index, float value) noexcept
    {
        targetValues[(size_t)index].store (value, std::memory_order_relaxed);
        changeCount.fetch_add (1, std::memory_order_release);
    }

    // Whether the knobs are still moving; read on the audio thread.
    bool isSmoothing() const noexcept { return changeCount.load (std::memory_order_acquire) != settledAtChange; }

    int getUpdateInterval() const noexcept { return updateInterval; }
    F& getFilter() noexcept { return *filter; }

private:
    // max(1, trunc(rate / 44100)) in single precision; a NaN gives 1 and a quotient beyond int saturates
    // instead of converting with undefined behaviour.
    static int intervalFor (float rate) noexcept
    {
        const float quotient = rate / 44100.0f;
        if (!(quotient >= 1.0f))
            return 1;
        return quotient < 2147483648.0f ? static_cast<int> (quotient) : std::numeric_limits<int>::max();
    }

    void step (std::uint32_t seen) noexcept
    {
        const float c = smoothingCoefficient;
        bool allSettled = true;
        for (int i = 0; i < numParameters; ++i)
        {
            const float knob = filter->parameterValues[i];
            const float target = targetValues[(size_t)i].load (std::memory_order_relaxed);
            const float keep = 1.0f - c;
            const float moved = c * target;
            const float kept = keep * knob;
            const float value = kept + moved;
            filter->setParameter (i, value, false);
            if (allSettled && std::fabs (value - target) > settleThreshold)
                allSettled = false;
        }
        filter->computeCoefficients();
        // Settled for every change up to `seen`; a later change keeps the glide going.
        if (allSettled)
            settledAtChange = seen;
    }

    std::unique_ptr<F> filter;
    std::atomic<std::uint32_t> changeCount{0};
    std::uint32_t settledAtChange = 0;
    std::uint64_t sampleCounter = 0;
    int updateInterval = 1;
    float settleThreshold;
    float smoothingCoefficient;
    std::array<std::atomic<float>, (size_t)numParameters> targetValues{};
};
} // namespace VantorLib
