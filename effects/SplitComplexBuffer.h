#pragma once

#include "core/common/Uncopyable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Vantor
{
/** One spectrum in split form: real and imaginary parts in two 16-byte aligned float arrays.
    Resizing keeps the first min (old, new) values and zeroes the rest. Allocates in resize only. */
class SplitComplexBuffer : private Uncopyable
{
public:
    SplitComplexBuffer() = default;
    explicit SplitComplexBuffer (std::int32_t n) { resize (n); }
    ~SplitComplexBuffer()
    {
        std::free (real);
        std::free (imag);
    }

    void resize (std::int32_t n)
    {
        real = replace (real, n);
        imag = replace (imag, n);
        size = n > 0 ? n : 0;
    }

    void clear() noexcept
    {
        if (size > 0)
        {
            std::memset (real, 0, sizeof (float) * (std::size_t) size);
            std::memset (imag, 0, sizeof (float) * (std::size_t) size);
        }
    }

    std::int32_t getSize() const noexcept { return size; }

    float* real = nullptr;
    float* imag = nullptr;

private:
    float* replace (float* old, std::int32_t n)
    {
        float* fresh = nullptr;
        if (n > 0)
        {
            const std::size_t bytes = (sizeof (float) * (std::size_t) n + 15) & ~std::size_t (15);
            fresh = static_cast<float*> (std::aligned_alloc (16, bytes));
            const std::int32_t keep = old != nullptr ? (size < n ? size : n) : 0;
            if (keep > 0)
                std::memcpy (fresh, old, sizeof (float) * (std::size_t) keep);
            std::memset (fresh + keep, 0, bytes - sizeof (float) * (std::size_t) keep);
        }
        std::free (old);
        return fresh;
    }

    std::int32_t size = 0;
};
} // namespace Vantor
