#include "dsp-library/devices/TransferCurve.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace VantorLib;

namespace
{
std::unique_ptr<TransferCurve> makeCurve (const std::vector<double>& x, const std::vector<double>& y)
{
    return std::unique_ptr<TransferCurve> (TransferCurve::fromTable (x.data(), y.data(), static_cast<int> (x.size())));
}
} // namespace

TEST (TransferCurve, TwoPointsGiveTheLineEverywhere)
{
    const auto curve = makeCurve ({1.0, 3.0}, {2.0, 6.0});
    for (double v : {-10.0, 1.0, 1.5, 2.0, 2.9, 3.0, 50.0})
        EXPECT_NEAR (curve->evaluate (v), 2.0 * v, 1e-12) << v;
}

TEST (TransferCurve, NaturalSplineValues)
{
    // Natural spline through (0,0), (1,1), (2,0): second derivative -3 at the middle knot.
    const auto curve = makeCurve ({0.0, 1.0, 2.0}, {0.0, 1.0, 0.0});
    const double* c = curve->getInterpolator().getCoefficients();
    EXPECT_DOUBLE_EQ (c[0], 0.0);
    EXPECT_DOUBLE_EQ (c[1], 1.5);
    EXPECT_DOUBLE_EQ (c[2], 0.0);
    EXPECT_DOUBLE_EQ (c[3], -0.5);
    EXPECT_DOUBLE_EQ (curve->evaluate (0.5), 0.6875);
    EXPECT_DOUBLE_EQ (curve->evaluate (1.5), 0.6875);
    EXPECT_EQ (c[8], 0.0); // the last point's slot stays empty
}

TEST (TransferCurve, EndsAndStraightLineExtrapolation)
{
    std::vector<double> x, y;
    for (int i = 0; i < 50; ++i)
    {
        x.push_back (-2.0 + 0.1 * i);
        y.push_back (std::tanh (x.back()));
    }
    const auto curve = makeCurve (x, y);
    EXPECT_NEAR (curve->evaluate (x.front()), y.front(), 1e-15);
    EXPECT_NEAR (curve->evaluate (x.back()), y.back(), 1e-15);
    const double lowSlope = (y[1] - y[0]) / (x[1] - x[0]);
    const double highSlope = (y[49] - y[48]) / (x[49] - x[48]);
    EXPECT_NEAR (curve->evaluate (-12.0), y[0] + lowSlope * (-12.0 - x[0]), 1e-12);
    EXPECT_NEAR (curve->evaluate (20.0), y[49] + highSlope * (20.0 - x[49]), 1e-12);
    // Inside, a cubic spline on a 0.1 grid follows a smooth function closely (the natural
    // end condition costs a little accuracy in the end segments).
    for (double v = -1.95; v < 2.8; v += 0.37)
        EXPECT_NEAR (curve->evaluate (v), std::tanh (v), 1e-4) << v;
    // A NaN is read as segment 0 and does not crash.
    EXPECT_TRUE (std::isnan (curve->evaluate (std::numeric_limits<double>::quiet_NaN())));
}

TEST (TransferCurve, FlatStartStaysConstantBelowTheTable)
{
    const auto curve = makeCurve ({0.0, 1.0, 2.0, 3.0}, {5.0, 5.0, 4.0, 1.0});
    EXPECT_DOUBLE_EQ (curve->evaluate (-1000.0), 5.0);
}

TEST (TransferCurve, AccumulatedGridFindsItsSegment)
{
    // A table built by adding 0.1 from -252 V, as the curve sweeps build theirs.
    std::vector<double> x, y;
    double a = -252.0;
    for (int i = 0; i < 4651; ++i, a += 0.1)
    {
        x.push_back (a);
        y.push_back (0.5 * a);
    }
    const auto curve = makeCurve (x, y);
    EXPECT_EQ (curve->getInterpolator().segmentOf (-45.0), 2070);
    EXPECT_NEAR (x[2070], -45.0, 1e-9);
    EXPECT_NEAR (curve->evaluate (-45.0), -22.5, 1e-9);
    // Just below the last abscissa the index is kept on the last segment.
    EXPECT_EQ (curve->getInterpolator().segmentOf (std::nextafter (x.back(), 0.0)), 4649);
    EXPECT_NEAR (curve->evaluate (std::nextafter (x.back(), 0.0)), 0.5 * x.back(), 1e-9);
}

TEST (TransferCurve, ConstructorTakesOwnership)
{
    auto* xs = static_cast<double*> (std::malloc (2 * sizeof (double)));
    auto* ys = static_cast<double*> (std::malloc (2 * sizeof (double)));
    xs[0] = 0.0;
    xs[1] = 1.0;
    ys[0] = 1.0;
    ys[1] = 3.0;
    TransferCurve curve (xs, ys, 2);
    EXPECT_EQ (xs, nullptr);
    EXPECT_EQ (ys, nullptr);
    double out = 0.0;
    EXPECT_NO_ALLOCATION (out = curve.evaluate (0.25));
    EXPECT_DOUBLE_EQ (out, 1.5);
}
