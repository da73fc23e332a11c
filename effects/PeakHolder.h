#pragma once

#include <atomic>
#include <cmath>
#include <emmintrin.h>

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
        // A plain load first: the locked exchange only when a clear is pending.
        const bool cleared = clearRequested.load (std::memory_order_acquire)
                             && clearRequested.exchange (false, std::memory_order_acq_rel);
        float p = cleared ? 0.0f : peak.load (std::memory_order_relaxed);
        // Four running maxima: the largest of magnitudes is the same in any order, and a NaN never
        // wins (_mm_max_ps answers its second operand then), as with fmax.
        const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        __m128 m = _mm_set1_ps (p);
        int i = 0;
        for (; i + 4 <= count; i += 4)
            m = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (input + i), magnitude), m);
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, m);
        for (float lane : lanes)
            p = std::fmax (p, lane);
        for (; i < count; ++i)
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
