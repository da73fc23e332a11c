/*
 * Checks that curves built from bit-identical tables share one cubic spline, that the shared
 * spline gives the same bits as a private one, and that sharing holds when curves are built on
 * several threads. The helpers make a grid, fill in values over it and wrap both as a
 * TransferCurve or ClampedTransferCurve; the tests compare interpolator addresses and the spline
 * count. That count follows the curves' lifetimes, so the order of construction and reset matters.
 */
#include "dsp-library/devices/SharedSpline.h"

#include "dsp-library/devices/TransferCurve.h"
#include "dsp-library/triode/ClampedTransferCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace VantorLib;

namespace
{
std::vector<double> grid (int n)
{
    std::vector<double> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = -5.0 + 0.1 * i;
    return x;
}

std::vector<double> curveOver (const std::vector<double>& x, double scale)
{
    std::vector<double> y (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = scale * (std::tanh (x[i]) + 0.01 * x[i]);
    return y;
}

std::unique_ptr<TransferCurve> curve (const std::vector<double>& x, const std::vector<double>& y)
{
    return std::unique_ptr<TransferCurve> (TransferCurve::fromTable (x.data(), y.data(), (int) x.size()));
}

std::unique_ptr<ClampedTransferCurve> clamped (const std::vector<double>& x, const std::vector<double>& y)
{
    // The constructor takes over both arrays and nulls the caller's pointers, so it gets malloc
    // copies and not the vectors' own storage.
    const size_t bytes = x.size() * sizeof (double);
    auto* xs = static_cast<double*> (std::malloc (bytes));
    auto* ys = static_cast<double*> (std::malloc (bytes));
    std::memcpy (xs, x.data(), bytes);
    std::memcpy (ys, y.data(), bytes);
    auto c = std::make_unique<ClampedTransferCurve> (xs, ys, (int) x.size());
    EXPECT_EQ (xs, nullptr);
    EXPECT_EQ (ys, nullptr);
    return c;
}
} // namespace

TEST (SharedSpline, EqualTablesShareOneSplineAndOthersDoNot)
{
    const auto x = grid (301);
    const auto y = curveOver (x, 2.0);
    auto oneBitOff = y;
    std::uint64_t bits;
    std::memcpy (&bits, &oneBitOff[150], sizeof bits);
    // Flips the lowest bit of one value near 2.2, a change of about 4e-16 that a comparison with a
    // tolerance would miss.
    bits ^= 1u;
    std::memcpy (&oneBitOff[150], &bits, sizeof bits);
    const auto shorterX = grid (300);
    const auto shorterY = curveOver (shorterX, 2.0);

    // Later counts are relative to this one, so splines that are already alive do not matter.
    const int before = countSharedCubicSplines();
    auto a = curve (x, y);
    auto b = curve (x, y);
    auto c = clamped (x, y);
    EXPECT_EQ (&a->getInterpolator(), &b->getInterpolator());
    EXPECT_EQ (&a->getInterpolator(), &c->getInterpolator());
    EXPECT_EQ (countSharedCubicSplines(), before + 1);

    auto d = curve (x, oneBitOff);
    auto e = curve (shorterX, shorterY);
    EXPECT_NE (&d->getInterpolator(), &a->getInterpolator());
    EXPECT_NE (&e->getInterpolator(), &a->getInterpolator());
    EXPECT_EQ (countSharedCubicSplines(), before + 3);

    // Each curve keeps its own ends: the shared spline is only the inside.
    EXPECT_EQ (a->evaluate (0.123), c->evaluate (0.123));
    EXPECT_NE (a->evaluate (100.0), c->evaluate (100.0));
    EXPECT_DOUBLE_EQ (c->evaluate (100.0), y.back());

    // A spline lives while a curve holds it.
    a.reset();
    c.reset();
    EXPECT_EQ (countSharedCubicSplines(), before + 3);
    // The temporary curve joins the spline b still holds and is gone by the end of the statement.
    EXPECT_EQ (b->evaluate (0.5), curve (x, y)->evaluate (0.5));
    b.reset();
    d.reset();
    e.reset();
    EXPECT_EQ (countSharedCubicSplines(), before);
}

// A shared spline gives the values a spline of its own gives, bit for bit.
TEST (SharedSpline, SharedValuesEqualAPrivateSpline)
{
    const auto x = grid (501);
    const auto y = curveOver (x, -3.0);
    auto shared1 = curve (x, y);
    auto shared2 = curve (x, y);
    const size_t bytes = x.size() * sizeof (double);
    auto* xs = static_cast<double*> (std::malloc (bytes));
    auto* ys = static_cast<double*> (std::malloc (bytes));
    std::memcpy (xs, x.data(), bytes);
    std::memcpy (ys, y.data(), bytes);
    const SharedCubicSpline own (xs, ys, (int) x.size());
    // The grid runs from -5 to 45, so every v is inside the table and evaluateInside needs no end
    // handling.
    for (double v = -4.99; v < 44.9; v += 0.0137)
    {
        ASSERT_EQ (shared2->getInterpolator().evaluateInside (v), own.evaluateInside (v)) << v;
        ASSERT_EQ (shared1->evaluate (v), shared2->evaluate (v)) << v;
    }
}

TEST (SharedSpline, CurvesBuiltOnSeveralThreadsAtOnce)
{
    const auto x = grid (2001);
    std::vector<std::vector<double>> ys;
    for (int k = 0; k < 4; ++k)
        ys.push_back (curveOver (x, 1.0 + k));
    // Sized before the threads start; each thread writes only its own elements, so the vector
    // needs no lock.
    std::vector<std::unique_ptr<TransferCurve>> curves (64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t] {
            // Thread t builds elements t, t + 4, up to t + 60: sixteen curves, all from table t.
            for (int i = t; i < 64; i += 4)
                curves[(size_t) i] = curve (x, ys[(size_t) i % 4]);
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (&curves[(size_t) i]->getInterpolator(), &curves[(size_t) i % 4]->getInterpolator()) << i;
        // 1.0 is grid point 60, so the spline returns the table value there; for i = 6 the scale
        // is 3.
        EXPECT_DOUBLE_EQ (curves[(size_t) i]->evaluate (1.0), (1.0 + i % 4) * (std::tanh (1.0) + 0.01)) << i;
    }
}
