/*
 * The arithmetic and conversion functions work through whole groups of 16 or 8 elements with SSE2,
 * then a scalar loop continues from the same index, so 20 floats give one group and four single
 * steps. Those with a separate source first ask partlyOverlaps; on a partial overlap the index
 * stays 0 and the scalar loop does the whole block. Loads and stores are the unaligned kind, so
 * callers need no aligned pointers. The remaining functions clean a block of non-finite samples
 * and manage aligned memory.
 */
#include "effects/graph/VectorOperations.h"

#include "core/common/ScratchChannels.h"

#include <cmath>
#include <cstdlib>
#include <emmintrin.h>

namespace Vantor::VectorOperations
{
namespace
{
// True when the destination shares memory with a source without being that source.
template<typename D, typename S>
bool partlyOverlaps (const D* dst, const S* src, std::int64_t n) noexcept
{
    // Integers are compared because the language gives no dependable order for pointers into
    // unrelated arrays.
    const auto d = reinterpret_cast<std::uintptr_t> (dst);
    const auto s = reinterpret_cast<std::uintptr_t> (src);
    // Working exactly in place is fine, since a group is loaded before it is stored over. With
    // different element sizes, element i of one array does not lie on element i of the other, so a
    // shared start counts as overlap.
    if (d == s && sizeof (D) == sizeof (S))
        return false;
    // The byte ranges exclude their ends: 16 floats at address 1000 end at 1064, so a float
    // destination at 1004 overlaps and one at 1064 does not.
    return d < s + static_cast<std::uintptr_t> (n) * sizeof (S) && s < d + static_cast<std::uintptr_t> (n) * sizeof (D);
}
} // namespace

void addFloats (float* dst, const float* a, const float* b, int n) noexcept
{
    int i = 0;
    // If dst were a + 1, the scalar loop would read a[1] after writing it, while a vector step
    // loads four values before storing; the test keeps the results from differing.
    if (n >= 16 && !partlyOverlaps (dst, a, n) && !partlyOverlaps (dst, b, n))
        for (; i + 16 <= n; i += 16)
            for (int k = 0; k < 16; k += 4)
                _mm_storeu_ps (dst + i + k, _mm_add_ps (_mm_loadu_ps (a + i + k), _mm_loadu_ps (b + i + k)));
    for (; i < n; ++i)
        dst[i] = a[i] + b[i];
}

void addDoubles (double* dst, const double* a, const double* b, int n) noexcept
{
    int i = 0;
    if (n >= 8 && !partlyOverlaps (dst, a, n) && !partlyOverlaps (dst, b, n))
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; k += 2)
                _mm_storeu_pd (dst + i + k, _mm_add_pd (_mm_loadu_pd (a + i + k), _mm_loadu_pd (b + i + k)));
    for (; i < n; ++i)
        dst[i] = a[i] + b[i];
}

void multiplyFloats (float gain, float* data, int n) noexcept
{
    // data is both source and destination, so no overlap test is needed.
    int i = 0;
    const __m128 g = _mm_set1_ps (gain);
    for (; i + 16 <= n; i += 16)
        for (int k = 0; k < 16; k += 4)
            _mm_storeu_ps (data + i + k, _mm_mul_ps (g, _mm_loadu_ps (data + i + k)));
    for (; i < n; ++i)
        data[i] = gain * data[i];
}

void multiplyDoubles (double gain, double* data, int n) noexcept
{
    int i = 0;
    const __m128d g = _mm_set1_pd (gain);
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; k += 2)
            _mm_storeu_pd (data + i + k, _mm_mul_pd (g, _mm_loadu_pd (data + i + k)));
    for (; i < n; ++i)
        data[i] = gain * data[i];
}

void mixFloats (float a, float b, const float* x, const float* y, float* out, int n) noexcept
{
    int i = 0;
    if (n >= 16 && !partlyOverlaps (out, x, n) && !partlyOverlaps (out, y, n))
    {
        const __m128 va = _mm_set1_ps (a), vb = _mm_set1_ps (b);
        for (; i + 16 <= n; i += 16)
            for (int k = 0; k < 16; k += 4)
                _mm_storeu_ps (out + i + k, _mm_add_ps (_mm_mul_ps (va, _mm_loadu_ps (x + i + k)),
                                                        _mm_mul_ps (vb, _mm_loadu_ps (y + i + k))));
    }
    for (; i < n; ++i)
        out[i] = a * x[i] + b * y[i];
}

void multiplyAddDoubles (double gain, const double* src, double* dst, int n) noexcept
{
    int i = 0;
    // dst is read only at the elements being written, so src alone needs the test.
    if (n >= 8 && !partlyOverlaps (dst, src, n))
    {
        const __m128d g = _mm_set1_pd (gain);
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; k += 2)
                _mm_storeu_pd (dst + i + k,
                               _mm_add_pd (_mm_loadu_pd (dst + i + k), _mm_mul_pd (g, _mm_loadu_pd (src + i + k))));
    }
    for (; i < n; ++i)
        dst[i] = dst[i] + gain * src[i];
}

void convertFloatsToDoubles (double* dst, const float* src, std::int64_t n) noexcept
{
    std::int64_t i = 0;
    if (n >= 8 && !partlyOverlaps (dst, src, n))
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; k += 4)
            {
                // The widening takes the low two floats, so the high pair is moved down for the
                // second store: 1, 2, 3, 4 is written as 1, 2 and then 3, 4.
                const __m128 v = _mm_loadu_ps (src + i + k);
                _mm_storeu_pd (dst + i + k, _mm_cvtps_pd (v));
                _mm_storeu_pd (dst + i + k + 2, _mm_cvtps_pd (_mm_movehl_ps (v, v)));
            }
    for (; i < n; ++i)
        dst[i] = static_cast<double> (src[i]);
}

void convertDoublesToFloats (float* dst, const double* src, std::int64_t n) noexcept
{
    std::int64_t i = 0;
    if (n >= 8 && !partlyOverlaps (dst, src, n))
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; k += 4)
            {
                // Each narrowing leaves its two floats in the low half of the register, and the
                // two halves are joined for one store.
                const __m128 lo = _mm_cvtpd_ps (_mm_loadu_pd (src + i + k));
                const __m128 hi = _mm_cvtpd_ps (_mm_loadu_pd (src + i + k + 2));
                _mm_storeu_ps (dst + i + k, _mm_movelh_ps (lo, hi));
            }
    for (; i < n; ++i)
        dst[i] = static_cast<float> (src[i]);
}

bool sanitizeFloats (float* data, int n) noexcept
{
    if (n <= 0)
        return false;
    // A NaN or infinity stays non-finite through further additions, so one test of the sum covers
    // the block. This relies on IEEE arithmetic; compiler modes that assume finite maths would
    // break it.
    float sum = 0.0f;
    int i = 0;
    for (; i + 4 <= n; i += 4)
        sum = sum + data[i] + data[i + 1] + data[i + 2] + data[i + 3];
    for (; i < n; ++i)
        sum += data[i];
    if (std::isfinite (sum))
        return false;
    for (i = 0; i < n; ++i)
        if (!std::isfinite (data[i]))
            data[i] = 0.0f;
    return true;
}

float* allocateAlignedFloats (std::int64_t count)
{
    return allocateAlignedBlock<float> (count);
}

double* allocateAlignedDoubles (std::int64_t count)
{
    return allocateAlignedBlock<double> (count);
}

// std::free ignores null, so the null returned for an empty request may be passed here.
void releaseAligned (void* block) noexcept
{
    std::free (block);
}
} // namespace Vantor::VectorOperations
