#include "effects/OouraFFTProcessor.h"

#include <fftw3.h>

#include <mutex>

namespace Vantor
{
namespace
{
// FFTW's planner is not thread-safe; its plans' execution is.
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

OouraFFTProcessor::~OouraFFTProcessor() { release(); }

void OouraFFTProcessor::release() noexcept
{
    std::lock_guard<std::mutex> guard (plannerLock());
    if (forwardPlan != nullptr)
        fftw_destroy_plan (static_cast<fftw_plan> (forwardPlan));
    if (inversePlan != nullptr)
        fftw_destroy_plan (static_cast<fftw_plan> (inversePlan));
    fftw_free (work);
    fftw_free (spectrum);
    forwardPlan = inversePlan = nullptr;
    work = spectrum = nullptr;
}

void OouraFFTProcessor::setSize (std::size_t n)
{
    if (n == size || n < 2 || (n & (n - 1)) != 0)
        return;
    release();
    size = n;
    zeroFrom = n;
    scale = 2.0f / float (n);
    std::lock_guard<std::mutex> guard (plannerLock());
    work = fftw_alloc_real (n);
    spectrum = reinterpret_cast<double*> (fftw_alloc_complex (n / 2 + 1));
    auto* bins = reinterpret_cast<fftw_complex*> (spectrum);
    // Estimated plans: the same algorithm, so the same bits, on every run.
    forwardPlan = fftw_plan_dft_r2c_1d ((int) n, work, bins, FFTW_ESTIMATE);
    inversePlan = fftw_plan_dft_c2r_1d ((int) n, bins, work, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
}

template <typename T>
void OouraFFTProcessor::forward (const T* input) noexcept
{
    for (std::size_t j = 0; j < size; ++j)
        work[j] = double (input[j]);
    zeroFrom = size;
    fftw_execute (static_cast<fftw_plan> (forwardPlan));
}

template <typename T>
void OouraFFTProcessor::inverse (const T* re, const T* im, std::size_t stride, double sign, double nyquist) noexcept
{
    const std::size_t m = size / 2;
    spectrum[0] = double (re[0]);
    spectrum[1] = 0.0;
    for (std::size_t k = 1; k < m; ++k)
    {
        spectrum[2 * k] = double (re[k * stride]);
        spectrum[2 * k + 1] = sign * double (im[k * stride]);
    }
    spectrum[2 * m] = nyquist;
    spectrum[2 * m + 1] = 0.0;
    zeroFrom = size;
    fftw_execute (static_cast<fftw_plan> (inversePlan));
}

template <typename T>
void OouraFFTProcessor::writeTime (T* output) const noexcept
{
    // The planner's inverse is unscaled (n x); the stored factor 2/n is that of a half-length inverse.
    const double s = 0.5 * double (scale);
    for (std::size_t j = 0; j < size; ++j)
        output[j] = T (work[j] * s);
}

template <typename T>
void OouraFFTProcessor::writePacked (T* output) const noexcept
{
    const std::size_t m = size / 2;
    for (std::size_t k = 0; k <= m; ++k)
    {
        output[2 * k] = T (spectrum[2 * k]);
        output[2 * k + 1] = T (-spectrum[2 * k + 1]);
    }
    output[1] = T (0);
    output[2 * m + 1] = T (0);
}

template <typename T>
void OouraFFTProcessor::writeSplit (T* real, T* imag) const noexcept
{
    const std::size_t m = size / 2;
    for (std::size_t k = 0; k <= m; ++k)
    {
        real[k] = T (spectrum[2 * k]);
        imag[k] = T (spectrum[2 * k + 1]);
    }
    imag[0] = T (0);
    imag[m] = T (0);
}

template <typename T>
void OouraFFTProcessor::autocorrelate (const T* input, std::size_t count, double* output) noexcept
{
    const std::size_t m = size / 2;
    count = count < size ? count : size;
    for (std::size_t j = 0; j < count; ++j)
        work[j] = double (input[j]);
    // The forward plan leaves its input alone: zeros written once stay until another call uses the area.
    for (std::size_t j = count; j < zeroFrom; ++j)
        work[j] = 0.0;
    zeroFrom = count;
    fftw_execute (static_cast<fftw_plan> (forwardPlan));
    // As the packed layout carries them: no imaginary part at DC and Nyquist, the others negated
    // (squared alike), and the inverse's imaginary parts -0 as the packed inverse reads them. The
    // output's scale (a power of two) is taken here: every rounding of the inverse scales with it
    // exactly, so the values are those of scaling afterwards.
    const double s = 0.5 * double (scale);
    const auto square = [] (double x) { return x * x; };
    spectrum[0] = (square (spectrum[0]) + square (0.0)) * s;
    spectrum[1] = 0.0;
    for (std::size_t k = 1; k < m; ++k)
    {
        spectrum[2 * k] = (square (spectrum[2 * k]) + square (-spectrum[2 * k + 1])) * s;
        spectrum[2 * k + 1] = -1.0 * 0.0;
    }
    spectrum[2 * m] = (square (spectrum[2 * m]) + square (0.0)) * s;
    spectrum[2 * m + 1] = 0.0;
    auto* bins = reinterpret_cast<fftw_complex*> (spectrum);
    // Straight into the output where its alignment lets the plan run there; else through the work area.
    if (fftw_alignment_of (output) == fftw_alignment_of (work))
        fftw_execute_dft_c2r (static_cast<fftw_plan> (inversePlan), bins, output);
    else
    {
        fftw_execute (static_cast<fftw_plan> (inversePlan));
        zeroFrom = size;
        for (std::size_t j = 0; j < size; ++j)
            output[j] = work[j];
    }
}

template void OouraFFTProcessor::autocorrelate<float> (const float*, std::size_t, double*) noexcept;
template void OouraFFTProcessor::autocorrelate<double> (const double*, std::size_t, double*) noexcept;

void OouraFFTProcessor::forwardTransformSplit (const double* input, double* real, double* imag)
{
    forward (input);
    writeSplit (real, imag);
}

void OouraFFTProcessor::forwardTransform (const double* input, double* output)
{
    forward (input);
    writePacked (output);
}

void OouraFFTProcessor::forwardTransformInPlace (double* data) { forwardTransform (data, data); }

void OouraFFTProcessor::forwardTransformSplit (const float* input, float* real, float* imag)
{
    forward (input);
    writeSplit (real, imag);
}

void OouraFFTProcessor::forwardTransform (const float* input, float* output)
{
    forward (input);
    writePacked (output);
}

void OouraFFTProcessor::forwardTransformInPlace (float* data) { forwardTransform (data, data); }

void OouraFFTProcessor::inverseTransformSplit (double* output, const double* real, const double* imag)
{
    inverse (real, imag, 1, 1.0, real[size / 2]);
    writeTime (output);
}

void OouraFFTProcessor::inverseTransformSplit (float* output, const float* real, const float* imag)
{
    inverse (real, imag, 1, 1.0, double (real[size / 2]));
    writeTime (output);
}

void OouraFFTProcessor::inverseTransformInPlace (float* data) { inverseTransform (data, data); }

void OouraFFTProcessor::inverseTransform (float* output, const float* input)
{
    inverse (input, input + 1, 2, -1.0, double (input[size]));
    writeTime (output);
}

void OouraFFTProcessor::inverseTransformInPlace (double* data)
{
    inverse (data, data + 1, 2, -1.0, data[size]);
    writeTime (data);
}
} // namespace Vantor
