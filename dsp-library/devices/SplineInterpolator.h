#pragma once

#include "dsp-library/devices/AbstractSplineInterpolator.h"

namespace VantorLib
{
// A spline of the given order; Variant tells the end conditions of the concrete spline.
template<typename T, int Order, int Variant>
class SplineInterpolator : public AbstractSplineInterpolator<T, Order>
{
protected:
    SplineInterpolator (T*& xs, T*& ys, int n) : AbstractSplineInterpolator<T, Order> (xs, ys, n) {}
};
} // namespace VantorLib
