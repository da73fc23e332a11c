/*
 * Reads both end values before the spline receives the arrays; member declaration order ensures
 * this.
 */
#include "dsp-library/triode/ClampedTransferCurve.h"

namespace VantorLib
{
ClampedTransferCurve::ClampedTransferCurve (double*& xs, double*& ys, int count)
    : firstValue (ys[0]), lastValue (ys[count - 1]), spline (shareCubicSpline (xs, ys, count))
{
}
} // namespace VantorLib
