#include "effects/FFTConvolver.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
const float unitImpulse[64] = {1.0f};

// acc += a * b over n complex bins.
__attribute__ ((always_inline)) inline void multiplyAddBins (SplitComplexBuffer& acc, const SplitComplexBuffer& a,
                                                             const SplitComplexBuffer& b, int n) noexcept
{
    float* __restrict re = acc.real;
    float* __restrict im = acc.imag;
    const float* __restrict ar = a.real;
    const float* __restrict ai = a.imag;
    const float* __restrict br = b.real;
    const float* __restrict bi = b.imag;
    for (int k = 0; k < n; ++k)
    {
        re[k] += ar[k] * br[k] - ai[k] * bi[k];
        im[k] += ar[k] * bi[k] + ai[k] * br[k];
    }
}

// Eight bins per step where the processor has AVX: the same operations on every bin, so the same
// sums. Chosen by an explicit check, not an ifunc (which runs before the sanitizers' start-up).
__attribute__ ((target ("avx"))) void multiplyAddAvx (SplitComplexBuffer& acc, const SplitComplexBuffer& a,
                                                     const SplitComplexBuffer& b, int n) noexcept
{
    multiplyAddBins (acc, a, b, n);
}

void multiplyAdd (SplitComplexBuffer& acc, const SplitComplexBuffer& a, const SplitComplexBuffer& b, int n) noexcept
{
    static const bool hasAvx = __builtin_cpu_supports ("avx") != 0;
    if (hasAvx)
        multiplyAddAvx (acc, a, b, n);
    else
        multiplyAddBins (acc, a, b, n);
}
} // namespace

FFTConvolver<float, 1>::FFTConvolver() { setImpulseResponse (unitImpulse, 64, 64, 0.0f); }

FFTConvolver<float, 1>::FFTConvolver (const float* response, int length, int size, float threshold)
{
    setImpulseResponse (response, length, size, threshold);
}

FFTConvolver<float, 1>& FFTConvolver<float, 1>::operator= (const FFTConvolver& other)
{
    if (&other != this)
        setImpulseResponse (other.impulseResponse.data(), other.impulseLength, other.blockSize, 0.0f);
    return *this;
}

void FFTConvolver<float, 1>::setImpulseResponse (const float* response, int length, int size, float threshold)
{
    // An unusable block size or response falls back to the pass-through default.
    if (size < 1)
        size = 64;
    if (response == nullptr || length < 1)
    {
        response = unitImpulse;
        length = 64;
    }
    int b = 1;
    while (b < size && b < (1 << 30))
        b <<= 1;
    blockSize = b;
    overlap.assign ((std::size_t) b, 0.0f);
    inputBuffer.assign ((std::size_t) b, 0.0f);
    storeResponse (response, length, threshold);
    rebuildPartitions();
}

void FFTConvolver<float, 1>::updateImpulseResponse (const float* response, int length, float threshold, bool rebuild)
{
    if (response == nullptr || length < 1)
    {
        response = unitImpulse;
        length = 64;
    }
    storeResponse (response, length, threshold);
    if (rebuild)
        rebuildPartitions();
}

void FFTConvolver<float, 1>::storeResponse (const float* response, int length, float threshold)
{
    const float limit = std::fabs (threshold);
    int kept = length;
    if (length > 64)
        while (kept > 64 && std::fabs (response[kept - 1]) < limit)
            --kept;
    impulseResponse.reserve ((std::size_t) std::max (kept, reservedLength));
    impulseResponse.assign (response, response + kept);
    impulseLength = kept;
}

void FFTConvolver<float, 1>::rebuildPartitions()
{
    segmentSize = 2 * blockSize;
    segmentCount = (int) std::ceil ((float) impulseLength / (float) blockSize);
    complexSize = blockSize + 1;
    // Spare partitions beyond the response's own keep room for a reserved length.
    const int spectra = std::max (segmentCount, (reservedLength + blockSize - 1) / blockSize);

    inputSpectra.clear();
    responseSpectra.clear();
    for (int i = 0; i < spectra; ++i)
    {
        inputSpectra.push_back (std::make_unique<SplitComplexBuffer> (complexSize));
        responseSpectra.push_back (std::make_unique<SplitComplexBuffer> (complexSize));
    }

    fft.setSize ((std::size_t) segmentSize);
    fftBuffer.assign ((std::size_t) segmentSize, 0.0f);
    transformPartitions();
    if (preMultiplied.getSize() != complexSize)
        preMultiplied.resize (complexSize);
    if (convolved.getSize() != complexSize)
        convolved.resize (complexSize);
    currentSegment = 0;
    inputFill = 0;
}

void FFTConvolver<float, 1>::transformPartitions() noexcept
{
    for (int j = 0; j < segmentCount; ++j)
    {
        std::fill (fftBuffer.begin(), fftBuffer.end(), 0.0f);
        const int start = j * blockSize;
        const int count = std::min (blockSize, impulseLength - start);
        std::copy (impulseResponse.begin() + start, impulseResponse.begin() + start + count, fftBuffer.begin());
        SplitComplexBuffer& spectrum = *responseSpectra[(std::size_t) j];
        fft.forwardTransformSplit (fftBuffer.data(), spectrum.real, spectrum.imag);
    }
}

void FFTConvolver<float, 1>::reserve (int maxLength)
{
    if (maxLength <= reservedLength)
        return;
    reservedLength = maxLength;
    impulseResponse.reserve ((std::size_t) maxLength);
    const int spectra = (maxLength + blockSize - 1) / blockSize;
    while ((int) responseSpectra.size() < spectra)
    {
        inputSpectra.push_back (std::make_unique<SplitComplexBuffer> (complexSize));
        responseSpectra.push_back (std::make_unique<SplitComplexBuffer> (complexSize));
    }
}

bool FFTConvolver<float, 1>::replaceImpulseResponse (const float* response, int length, float threshold) noexcept
{
    if (response == nullptr || length < 1)
    {
        response = unitImpulse;
        length = 64;
    }
    const float limit = std::fabs (threshold);
    int kept = length;
    while (kept > 64 && std::fabs (response[kept - 1]) < limit)
        --kept;
    const int segments = (kept + blockSize - 1) / blockSize;
    if ((std::size_t) kept > impulseResponse.capacity() || segments > (int) responseSpectra.size())
        return false;
    impulseResponse.assign (response, response + kept); // within capacity: no allocation
    impulseLength = kept;
    if (segments != segmentCount)
    {
        segmentCount = segments;
        clearState();
    }
    transformPartitions();
    return true;
}

void FFTConvolver<float, 1>::clearState() noexcept
{
    for (auto& spectrum : inputSpectra)
        spectrum->clear();
    std::fill (overlap.begin(), overlap.end(), 0.0f);
    std::fill (inputBuffer.begin(), inputBuffer.end(), 0.0f);
    currentSegment = 0;
    inputFill = 0;
}

void FFTConvolver<float, 1>::process (const float* input, float* output, int length) noexcept
{
    int done = 0;
    while (done < length)
    {
        const int chunk = std::min (length - done, blockSize - inputFill);
        std::copy (input + done, input + done + chunk, inputBuffer.begin() + inputFill);

        std::copy (inputBuffer.begin(), inputBuffer.end(), fftBuffer.begin());
        std::fill (fftBuffer.begin() + blockSize, fftBuffer.end(), 0.0f);
        SplitComplexBuffer& current = *inputSpectra[(std::size_t) currentSegment];
        fft.forwardTransformSplit (fftBuffer.data(), current.real, current.imag);

        // The older partitions' sum changes once per block, not once per chunk.
        if (inputFill == 0)
        {
            preMultiplied.clear();
            for (int i = 1; i < segmentCount; ++i)
                multiplyAdd (preMultiplied, *responseSpectra[(std::size_t) i],
                             *inputSpectra[(std::size_t) ((currentSegment + i) % segmentCount)], complexSize);
        }
        std::copy (preMultiplied.real, preMultiplied.real + complexSize, convolved.real);
        std::copy (preMultiplied.imag, preMultiplied.imag + complexSize, convolved.imag);
        multiplyAdd (convolved, current, *responseSpectra[0], complexSize);
        fft.inverseTransformSplit (fftBuffer.data(), convolved.real, convolved.imag);

        for (int k = 0; k < chunk; ++k)
            output[done + k] = fftBuffer[(std::size_t) (inputFill + k)] + overlap[(std::size_t) (inputFill + k)];

        inputFill += chunk;
        done += chunk;
        if (inputFill == blockSize)
        {
            std::fill (inputBuffer.begin(), inputBuffer.end(), 0.0f);
            inputFill = 0;
            std::copy (fftBuffer.begin() + blockSize, fftBuffer.end(), overlap.begin());
            currentSegment = currentSegment == 0 ? segmentCount - 1 : currentSegment - 1;
        }
    }
}
} // namespace Vantor
