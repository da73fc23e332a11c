#pragma once

#include "dsp-library/devices/CubicInterpolator.h"

namespace VantorLib
{
// A tabulated curve that holds its end values beyond the table (natural cubic spline inside).
// Built once (allocates); evaluation is constant time, allocation-free and safe from any thread.
class ClampedTransferCurve
{
public:
    // Takes ownership of both arrays (C allocator, at least two points, equally spaced).
    ClampedTransferCurve (double*& x, double*& y, int count);

    double evaluate (double v) const noexcept
    {
        const double* x = interpolator.getX();
        if (v <= x[0])
            return firstValue;
        if (v >= x[interpolator.getCount() - 1])
            return lastValue;
        return interpolator.evaluateInside (v);
    }

    const CubicInterpolator<double, 2>& getInterpolator() const noexcept { return interpolator; }

private:
    double firstValue, lastValue;
    CubicInterpolator<double, 2> interpolator;
};
} // namespace VantorLib
