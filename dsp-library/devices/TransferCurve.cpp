/*
 * Builds the curve over a shared spline and derives the straight lines that evaluate uses beyond
 * the table. fromTable copies the caller's arrays first, because the constructor takes ownership
 * of what it is given.
 */
#include "dsp-library/devices/TransferCurve.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace VantorLib
{
TransferCurve::TransferCurve (double*& xs, double*& ys, int count) : spline (shareCubicSpline (xs, ys, count))
{
    // The nodes are read from the spline, since xs and ys have been handed over by now.
    const double* x = spline->getX();
    const double* y = spline->getY();
    const int lo = spline->getLowAnchor();
    // hi + 1 is the node from which evaluate switches to the high line.
    const int hi = count + spline->getHighAnchorOffset() - 2;
    slopeLow = (y[lo] - y[lo + 1]) / (x[lo] - x[lo + 1]);
    // Points (1, 3) and (2, 5) give slope 2 and intercept -(3 * 2 - 5 * 1) / (1 - 2) = 1.
    interceptLow = -(y[lo] * x[lo + 1] - y[lo + 1] * x[lo]) / (x[lo] - x[lo + 1]);
    slopeHigh = (y[hi] - y[hi + 1]) / (x[hi] - x[hi + 1]);
    interceptHigh = -(y[hi] * x[hi + 1] - y[hi + 1] * x[hi]) / (x[hi] - x[hi + 1]);
}

TransferCurve* TransferCurve::fromTable (const double* x, const double* y, int count)
{
    const size_t bytes = sizeof (double) * static_cast<size_t> (count);
    auto* xs = static_cast<double*> (std::malloc (bytes));
    auto* ys = static_cast<double*> (std::malloc (bytes));
    if (xs == nullptr || ys == nullptr)
    {
        std::free (xs);
        std::free (ys);
        throw std::bad_alloc();
    }
    std::memcpy (xs, x, bytes);
    std::memcpy (ys, y, bytes);
    return new TransferCurve (xs, ys, count);
}
} // namespace VantorLib
