#pragma once

#include <cstdint>

namespace Vantor::VectorOperations
{
// Block loops of the processing graph: add, scale, mix, convert, clean, and the aligned scratch
// allocation. Each output element comes from the same elements by the same single operation whatever
// the grouping, so the vector steps (16 floats, 8 doubles) and the scalar remainder give equal bits.
// A destination may be exactly a source; a partial overlap falls back to the scalar loop.
// Real time: every function but the two allocators is allocation-free and wait-free. A count of 0 or
// less does nothing.

void addFloats (float* dst, const float* a, const float* b, int n) noexcept;
void addDoubles (double* dst, const double* a, const double* b, int n) noexcept;
void multiplyFloats (float gain, float* data, int n) noexcept;
void multiplyDoubles (double gain, double* data, int n) noexcept;
// out[i] = a x[i] + b y[i].
void mixFloats (float a, float b, const float* x, const float* y, float* out, int n) noexcept;
// dst[i] = dst[i] + gain src[i].
void multiplyAddDoubles (double gain, const double* src, double* dst, int n) noexcept;
void convertFloatsToDoubles (double* dst, const float* src, std::int64_t n) noexcept;
void convertDoublesToFloats (float* dst, const double* src, std::int64_t n) noexcept;
// False, nothing changed, when the single-precision sum of the block is finite. Otherwise every
// non-finite sample becomes 0 and the answer is true (also for a finite block whose sum overflows).
bool sanitizeFloats (float* data, int n) noexcept;
// 16-byte aligned, zero-filled, byte size rounded up to 16; null for a count of 0 or less. Release with
// releaseAligned. These allocate: never on the audio thread.
float* allocateAlignedFloats (std::int64_t count);
double* allocateAlignedDoubles (std::int64_t count);
void releaseAligned (void* block) noexcept;

// The conversions in the form the sample-type bridges take.
struct Convert
{
    static void convert (const float* in, double* out, std::int32_t n) noexcept { convertFloatsToDoubles (out, in, n); }
    static void convert (const double* in, float* out, std::int32_t n) noexcept { convertDoublesToFloats (out, in, n); }
};
} // namespace Vantor::VectorOperations
