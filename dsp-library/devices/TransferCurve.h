#pragma once

#include "dsp-library/devices/SharedSpline.h"

#include <memory>

namespace VantorLib
{
// A tabulated curve: natural cubic spline inside the table, the straight line through the
// first (last) two points below (above) it. Built once (allocates); evaluation is constant
// time, allocation-free and safe from any thread. Curves over the same table share one spline.
class TransferCurve
{
public:
    // Takes ownership of both arrays (C allocator, at least two points, equally spaced).
    TransferCurve (double*& x, double*& y, int count);

    // Copies the table.
    static TransferCurve* fromTable (const double* x, const double* y, int count);

    double evaluate (double v) const noexcept
    {
        const SharedCubicSpline& s = *spline;
        const double* x = s.getX();
        if (v <= x[s.getLowAnchor()])
            return slopeLow * v + interceptLow;
        if (v >= x[s.getCount() + s.getHighAnchorOffset() - 1])
            return slopeHigh * v + interceptHigh;
        return s.evaluateInside (v);
    }

    const CubicInterpolator<double, 2>& getInterpolator() const noexcept { return *spline; }

    double slopeLow, interceptLow, slopeHigh, interceptHigh;

private:
    std::shared_ptr<const SharedCubicSpline> spline;
};
} // namespace VantorLib
