#pragma once

#include <cstddef>

namespace Vantor
{
/** A real DFT of power-of-two length, forward and inverse, in single or double precision.
    Packed layout (n + 2 values): element 2k is Re X[k], 2k + 1 is -Im X[k]. Split layout (two
    arrays of n/2 + 1): real[k] = Re X[k], imag[k] = Im X[k]. Each inverse takes the layout of its
    own forward family and scales by 2/n, so inverse (forward (x)) = x. */
class BaseFFTProcessor
{
public:
    virtual ~BaseFFTProcessor() = default;
    virtual void setSize (std::size_t n) = 0;
    virtual void forwardTransformSplit (const double* input, double* real, double* imag) = 0;
    virtual void forwardTransform (const double* input, double* output) = 0;
    virtual void forwardTransformInPlace (double* data) = 0;
    virtual void forwardTransformSplit (const float* input, float* real, float* imag) = 0;
    virtual void forwardTransform (const float* input, float* output) = 0;
    virtual void forwardTransformInPlace (float* data) = 0;
    virtual void inverseTransformSplit (double* output, const double* real, const double* imag) = 0;
    virtual void inverseTransformSplit (float* output, const float* real, const float* imag) = 0;
};
} // namespace Vantor
