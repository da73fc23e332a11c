#pragma once

#include <atomic>
#include <cmath>

namespace Vantor
{
// The largest magnitude seen since the holder was last cleared. The audio thread feeds it while the
// editor reads and clears it: a clear made during a block is carried out by the next one, never lost.
template<typename T>
class PeakHolder;

template<>
class PeakHolder<float>
{
public:
    virtual ~PeakHolder() = default;

    void processBlock (const float* input, int count) noexcept
    {
        float p = clearRequested.exchange (false, std::memory_order_acq_rel) ? 0.0f : peak.load (std::memory_order_relaxed);
        for (int i = 0; i < count; ++i)
            p = std::fmax (p, std::fabs (input[i]));
        peak.store (p, std::memory_order_relaxed);
    }

    float getPeak() const noexcept { return peak.load (std::memory_order_relaxed); }

    void clear() noexcept
    {
        clearRequested.store (true, std::memory_order_release);
        peak.store (0.0f, std::memory_order_relaxed);
    }

    std::atomic<float> peak { 0.0f };

private:
    std::atomic<bool> clearRequested { false };
};
} // namespace Vantor
