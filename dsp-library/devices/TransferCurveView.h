#pragma once

#include "dsp-library/devices/TransferCurve.h"
#include "dsp-library/triode/ClampedTransferCurve.h"

namespace VantorLib
{
// A tabulated curve's evaluate with everything it reads besides the segment's own values (table
// ends, spacing, coefficient array, the lines or values beyond the table) copied into the view once,
// where the curve would reach them through its spline at every sample: the same operations in the
// same order, so the same bits as TransferCurve::evaluate (clamped false) or
// ClampedTransferCurve::evaluate (clamped true). Valid while the curve lives.
template<bool clamped>
struct TransferCurveView
{
    explicit TransferCurveView (const TransferCurve& curve) noexcept requires (!clamped)
        : TransferCurveView (curve.getInterpolator())
    {
        lowSlope = curve.slopeLow;
        lowValue = curve.interceptLow;
        highSlope = curve.slopeHigh;
        highValue = curve.interceptHigh;
    }

    explicit TransferCurveView (const ClampedTransferCurve& curve) noexcept requires clamped
        : TransferCurveView (curve.getInterpolator())
    {
        // The curve holds its end values from the table's ends on.
        const SharedCubicSpline& s = curve.getInterpolator();
        lowEdge = s.getX()[0];
        highEdge = s.getX()[s.getCount() - 1];
        lowValue = curve.evaluate (lowEdge);
        highValue = curve.evaluate (highEdge);
    }

    __attribute__ ((always_inline)) double evaluate (double v) const noexcept
    {
        if (v <= lowEdge)
        {
            if constexpr (clamped)
                return lowValue;
            else
                return lowSlope * v + lowValue;
        }
        if (v >= highEdge)
        {
            if constexpr (clamped)
                return highValue;
            else
                return highSlope * v + highValue;
        }
        // AbstractSplineInterpolator::evaluateInside for the cubic spline.
        const double position = (v - x0) * invStep;
        const int k = !(position >= 0.0) ? 0 : position >= lastPosition ? lastSegment : static_cast<int> (position);
        const double t = (v - x[k]) * invStep;
        const double* c = coefficients + 4 * k;
        double result = c[3];
        result = c[2] + t * result;
        result = c[1] + t * result;
        result = c[0] + t * result;
        return result;
    }

    double lowEdge, highEdge, x0, invStep, lastPosition;
    double lowSlope = 0.0, lowValue = 0.0, highSlope = 0.0, highValue = 0.0;
    const double* x;
    const double* coefficients;
    int lastSegment;

private:
    explicit TransferCurveView (const SharedCubicSpline& s) noexcept
        : lowEdge (s.getX()[s.getLowAnchor()]),
          highEdge (s.getX()[s.getCount() + s.getHighAnchorOffset() - 1]),
          x0 (s.getX()[0]),
          invStep (s.getInvStep()),
          lastPosition (static_cast<double> (s.getCount() - 2)),
          x (s.getX()),
          coefficients (s.getCoefficients()),
          lastSegment (s.getCount() - 2)
    {
        static_assert (SharedCubicSpline::defaultCoefficientsPerSegment == 4);
    }
};
} // namespace VantorLib
