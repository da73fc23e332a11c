#pragma once

#include "dsp-library/devices/SplineInterpolator.h"

#include <vector>

namespace VantorLib
{
// Natural cubic spline (zero second derivative at both ends) over an equally spaced,
// strictly increasing table of at least two points. Built once (allocates); evaluation is
// constant time, allocation-free and safe from any thread.
template<typename T, int Variant>
class CubicInterpolator : public SplineInterpolator<T, 3, Variant>
{
public:
    // Takes ownership of both arrays (C allocator) and nulls the caller's pointers.
    CubicInterpolator (T*& xs, T*& ys, int n) : SplineInterpolator<T, 3, Variant> (xs, ys, n) { computeSpline(); }

private:
    void computeSpline()
    {
        const T* x = this->x;
        const T* y = this->y;
        const int n = this->count;
        std::vector<T> d2 (static_cast<size_t> (n), T (0)), u (static_cast<size_t> (n), T (0));
        for (int i = 1; i <= n - 2; ++i)
        {
            const T sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
            const T p = sig * d2[i - 1] + T (2);
            d2[i] = (sig - T (1)) / p;
            u[i] = (T (6) * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                        (x[i + 1] - x[i - 1]) -
                    sig * u[i - 1]) /
                   p;
        }
        d2[0] = d2[n - 1] = T (0);
        for (int k = n - 2; k >= 0; --k)
            d2[k] = d2[k] * d2[k + 1] + u[k];
        for (int k = 0; k <= n - 2; ++k)
        {
            const T h = x[k + 1] - x[k];
            const T h2 = h * h;
            T* c = this->coefficients + 4 * k;
            c[0] = y[k];
            c[1] = y[k + 1] - y[k] - h2 * d2[k] / T (3) - h2 * d2[k + 1] / T (6);
            c[2] = h2 * d2[k] / T (2);
            c[3] = h2 * (d2[k + 1] - d2[k]) / T (6);
        }
        this->invStep = T (1) / (x[1] - x[0]);
    }
};
} // namespace VantorLib
