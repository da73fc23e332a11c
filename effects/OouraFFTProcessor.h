#pragma once

#include "effects/BaseFFTProcessor.h"

#include <cstddef>

namespace Vantor
{
/** The real FFT behind the convolver, the pitch detector and the internal cabinets, computed in
    double precision (float forms convert at the edges) by FFTW, whose plans are made in setSize;
    layouts and scaling as BaseFFTProcessor gives them.
    Real time: setSize allocates and plans (never on the audio thread); every transform is
    wait-free and allocation-free. One object serves one thread at a time. */
class OouraFFTProcessor : public BaseFFTProcessor
{
public:
    OouraFFTProcessor() = default;
    explicit OouraFFTProcessor (std::size_t n) { setSize (n); }
    ~OouraFFTProcessor() override;

    OouraFFTProcessor (const OouraFFTProcessor&) = delete;
    OouraFFTProcessor& operator= (const OouraFFTProcessor&) = delete;

    /** n: a power of two, at least 2; anything else, or the same size again, changes nothing. */
    void setSize (std::size_t n) override;
    std::size_t getSize() const noexcept { return size; }

    void forwardTransformSplit (const double* input, double* real, double* imag) override;
    void forwardTransform (const double* input, double* output) override;
    void forwardTransformInPlace (double* data) override;
    void forwardTransformSplit (const float* input, float* real, float* imag) override;
    void forwardTransform (const float* input, float* output) override;
    void forwardTransformInPlace (float* data) override;
    void inverseTransformSplit (double* output, const double* real, const double* imag) override;
    void inverseTransformSplit (float* output, const float* real, const float* imag) override;

    void inverseTransformInPlace (float* data);
    void inverseTransform (float* output, const float* input);
    void inverseTransformInPlace (double* data);

    /** The circular autocorrelation of input (count samples, at most n, the rest taken as zeros)
        into output (n values): the same values as forwardTransform, the power of every bin,
        inverseTransformInPlace, without the round trips through the packed layout. */
    template <typename T> void autocorrelate (const T* input, std::size_t count, double* output) noexcept;

private:
    template <typename T> void forward (const T* input) noexcept;
    // Reads X[k] = re[k * stride] + sign * i * im[k * stride] for 0 < k < n/2, X[0] = re[0] and
    // X[n/2] = nyquist, and leaves the scaled result in the work area.
    template <typename T> void inverse (const T* re, const T* im, std::size_t stride, double sign, double nyquist) noexcept;
    template <typename T> void writeTime (T* output) const noexcept;
    template <typename T> void writePacked (T* output) const noexcept;
    template <typename T> void writeSplit (T* real, T* imag) const noexcept;
    void release() noexcept;

    std::size_t size = 0;
    std::size_t zeroFrom = 0; // work[zeroFrom ..] is known to hold zeros
    double* work = nullptr;     // n samples
    double* spectrum = nullptr; // n/2 + 1 complex values, interleaved
    void* forwardPlan = nullptr;
    void* inversePlan = nullptr;
    float scale = 0.0f; // 2 / n
};
} // namespace Vantor
