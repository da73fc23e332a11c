#pragma once

#include "dsp-library/devices/SharedSpline.h"

#include <memory>

namespace VantorLib
{
// A tabulated curve that holds its end values beyond the table (natural cubic spline inside).
// Built once (allocates); evaluation is constant time, allocation-free and safe from any thread.
// Curves over the same table share one spline.
class ClampedTransferCurve
{
public:
    // Takes ownership of both arrays (C allocator, at least two points, equally spaced).
    ClampedTransferCurve (double*& x, double*& y, int count);

    double evaluate (double v) const noexcept
    {
        const SharedCubicSpline& s = *spline;
        const double* x = s.getX();
        if (v <= x[0])
            return firstValue;
        if (v >= x[s.getCount() - 1])
            return lastValue;
        return s.evaluateInside (v);
    }

    const CubicInterpolator<double, 2>& getInterpolator() const noexcept { return *spline; }

private:
    double firstValue, lastValue;
    std::shared_ptr<const SharedCubicSpline> spline;
};
} // namespace VantorLib
