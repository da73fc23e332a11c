#pragma once

#include "dsp-library/devices/Interpolator.h"

#include <cstdlib>
#include <new>

namespace VantorLib
{
// Piecewise polynomial of the given order over an equally spaced table, stored per segment in
// the normalised coordinate t = (v - x[k]) / h. Evaluation is constant time and allocates
// nothing; construction allocates.
template<typename T, int Order>
class AbstractSplineInterpolator : public Interpolator<T>
{
public:
    static constexpr int defaultCoefficientsPerSegment = Order + 1;
    static constexpr int defaultLowAnchor = 0;
    static constexpr int defaultHighAnchorOffset = 0;

    ~AbstractSplineInterpolator() override { std::free (coefficients); }

    // Segment of v from the first interval's width; a NaN gives 0, and rounding just below the
    // last abscissa is kept on the last segment.
    int segmentOf (T v) const noexcept
    {
        const T position = (v - this->x[0]) * invStep;
        if (!(position >= T (0)))
            return 0;
        if (position >= T (this->count - 2))
            return this->count - 2;
        return static_cast<int> (position);
    }

    // Value inside the table; v must lie in [x[0], x[count - 1]].
    T evaluateInside (T v) const noexcept
    {
        const int k = segmentOf (v);
        const T t = (v - this->x[k]) * invStep;
        const T* c = coefficients + coefficientsPerSegment * k;
        T result = c[Order];
        for (int j = Order - 1; j >= 0; --j)
            result = c[j] + t * result;
        return result;
    }

    const T* getCoefficients() const noexcept { return coefficients; }
    T getInvStep() const noexcept { return invStep; }
    int getLowAnchor() const noexcept { return lowAnchor; }
    int getHighAnchorOffset() const noexcept { return highAnchorOffset; }

protected:
    AbstractSplineInterpolator (T*& xs, T*& ys, int n)
        : Interpolator<T> (xs, ys, n),
          coefficients (
              static_cast<T*> (std::calloc (static_cast<size_t> (defaultCoefficientsPerSegment * n), sizeof (T)))),
          invStep (T (1) / (this->x[1] - this->x[0])), coefficientsPerSegment (defaultCoefficientsPerSegment),
          lowAnchor (defaultLowAnchor), highAnchorOffset (defaultHighAnchorOffset)
    {
        if (coefficients == nullptr)
            throw std::bad_alloc();
    }

    T* coefficients;
    T invStep;
    int coefficientsPerSegment;
    int lowAnchor;
    int highAnchorOffset;
};
} // namespace VantorLib
