/*
 * Allocates and fills the arrays of a curve under construction, then passes the pointers to the
 * finished curve; the destructor frees whatever is still held.
 */
#include "dsp-library/triode/CurveTable.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace VantorLib
{
CurveTable::CurveTable (double lo, double hi, double step)
{
    // From -3 to 1.2 in steps of 0.1 the span is about 42, giving 43 points; rounding absorbs the
    // division error.
    const double span = std::abs (hi - lo) / std::abs (step);
    // A spline needs two points, also when a sweep could not leave its start.
    count = std::isfinite (span) ? static_cast<int> (std::lround (span)) + 1 : 2;
    if (count < 2)
        count = 2;
    const size_t bytes = sizeof (double) * static_cast<size_t> (count);
    x = static_cast<double*> (std::malloc (bytes));
    y = static_cast<double*> (std::malloc (bytes));
    if (x == nullptr || y == nullptr)
    {
        // No destructor runs when this constructor throws, so both are freed here; freeing null
        // does nothing.
        std::free (x);
        std::free (y);
        throw std::bad_alloc();
    }
    const double delta = std::abs (step);
    double v = lo;
    for (int i = 0; i < count; ++i)
    {
        x[i] = v;
        y[i] = 0.0;
        v += delta;
    }
}

CurveTable::~CurveTable()
{
    std::free (x);
    std::free (y);
}

std::unique_ptr<TransferCurve> CurveTable::makeCurve()
{
    return std::make_unique<TransferCurve> (x, y, count);
}

std::unique_ptr<ClampedTransferCurve> CurveTable::makeClampedCurve()
{
    return std::make_unique<ClampedTransferCurve> (x, y, count);
}
} // namespace VantorLib
