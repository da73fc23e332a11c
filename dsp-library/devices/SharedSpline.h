#pragma once

#include "dsp-library/devices/CubicInterpolator.h"

#include <memory>

namespace VantorLib
{
using SharedCubicSpline = CubicInterpolator<double, 2>;

/** The natural cubic spline over a table, shared read-only by every curve in the process built
    over the same table (same count, same bits): the amplifier models tabulate the same device
    curves in every instance, and each spline costs some hundred kilobytes. A spline lives while a
    curve holds it. Takes ownership of both arrays (C allocator) and nulls the caller's pointers,
    whether the spline is new or shared. Locks: call at construction only, never while processing. */
std::shared_ptr<const SharedCubicSpline> shareCubicSpline (double*& x, double*& y, int count);

/** Splines currently shared (alive), for tests and measurements. */
int countSharedCubicSplines();
} // namespace VantorLib
