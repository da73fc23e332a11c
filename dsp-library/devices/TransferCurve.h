#pragma once

#include "dsp-library/devices/CubicInterpolator.h"

namespace VantorLib
{
// A tabulated curve: natural cubic spline inside the table, the straight line through the
// first (last) two points below (above) it. Built once (allocates); evaluation is constant
// time, allocation-free and safe from any thread.
class TransferCurve
{
public:
    // Takes ownership of both arrays (C allocator, at least two points, equally spaced).
    TransferCurve (double*& x, double*& y, int count);

    // Copies the table.
    static TransferCurve* fromTable (const double* x, const double* y, int count);

    double evaluate (double v) const noexcept
    {
        const double* x = interpolator.getX();
        if (v <= x[interpolator.getLowAnchor()])
            return slopeLow * v + interceptLow;
        if (v >= x[interpolator.getCount() + interpolator.getHighAnchorOffset() - 1])
            return slopeHigh * v + interceptHigh;
        return interpolator.evaluateInside (v);
    }

    const CubicInterpolator<double, 2>& getInterpolator() const noexcept { return interpolator; }

    double slopeLow, interceptLow, slopeHigh, interceptHigh;

private:
    CubicInterpolator<double, 2> interpolator;
};
} // namespace VantorLib
