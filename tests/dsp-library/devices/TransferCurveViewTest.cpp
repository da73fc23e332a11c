#include "dsp-library/devices/TransferCurveView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace VantorLib;

namespace
{
// A bent, equally spaced table as the stages' curves are (C allocator, as the curves take it).
void makeTable (double*& x, double*& y, int count)
{
    x = static_cast<double*> (std::malloc (sizeof (double) * count));
    y = static_cast<double*> (std::malloc (sizeof (double) * count));
    for (int i = 0; i < count; ++i)
    {
        x[i] = -7.25 + 0.37 * i;
        y[i] = 180.0 * std::tanh (0.2 * x[i]) + 0.01 * x[i] * x[i];
    }
}

// Inside, on every knot and segment edge, beyond both ends, and the non-finite values.
std::vector<double> probes (double low, double high)
{
    std::vector<double> v;
    for (int i = 0; i <= 20000; ++i)
        v.push_back (low - 3.0 + (high - low + 6.0) * i / 20000.0);
    for (double step = 0.0; step <= (high - low) + 1e-9; step += 0.37)
        for (double e : {-1e-13, 0.0, 1e-13})
            v.push_back (low + step + e);
    const double inf = std::numeric_limits<double>::infinity();
    for (double e : {low, high, std::nextafter (low, -inf), std::nextafter (high, inf), inf, -inf,
                     std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300})
        v.push_back (e);
    return v;
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
}
} // namespace

TEST (TransferCurveView, GivesTheBitsOfBothCurveKinds)
{
    constexpr int count = 57;
    double* x = nullptr;
    double* y = nullptr;
    makeTable (x, y, count);
    const std::unique_ptr<TransferCurve> linear (TransferCurve::fromTable (x, y, count));
    const double low = x[0], high = x[count - 1];
    const ClampedTransferCurve clamped (x, y, count); // takes the arrays
    const TransferCurveView<false> linearView (*linear);
    const TransferCurveView<true> clampedView (clamped);
    int mismatches = 0;
    for (double v : probes (low, high))
    {
        mismatches += sameBits (linearView.evaluate (v), linear->evaluate (v)) ? 0 : 1;
        mismatches += sameBits (clampedView.evaluate (v), clamped.evaluate (v)) ? 0 : 1;
    }
    EXPECT_EQ (mismatches, 0);
    // The probes reach the lines and the held values beyond the table.
    EXPECT_NE (linearView.evaluate (high + 2.0), linearView.evaluate (high));
    EXPECT_EQ (clampedView.evaluate (high + 2.0), clampedView.evaluate (high));
}
