/*
 * Pins the soft clipper's transfer law at hand-worked points and by general properties: linear in
 * the middle, bent towards the ceiling outside, smooth at both thresholds, odd and strictly
 * rising. The tests get their configured clipper from withCeiling, so setCeiling runs before any
 * sample is processed; the last one then sets the public drive, offset, slope and mix fields
 * directly.
 */
#include "dsp-library/devices/RationalSoftClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace VantorLib;

namespace
{
RationalSoftClipper withCeiling (double n)
{
    RationalSoftClipper c;
    c.setCeiling (n);
    return c;
}
} // namespace

TEST (RationalSoftClipper, DefaultsAreTheCeilingFourRecord)
{
    // The comparison is over raw bytes, so every stored field has to match, not only the ceiling.
    const RationalSoftClipper initial;
    const RationalSoftClipper set = withCeiling (4.0);
    EXPECT_EQ (std::memcmp (&initial, &set, sizeof (RationalSoftClipper)), 0);
}

TEST (RationalSoftClipper, LinearInsideCurvedOutside)
{
    const auto c = withCeiling (10.0);
    const struct
    {
        // With ceiling 10 the bend starts at 1.5; an input of 3 gives (3 - 0.225) / (0.3 + 0.7) =
        // 2.775.
        double in, out;
    } cases[] = {{0.0, 0.0},   {1.5, 1.5},     {-1.5, -1.5},           {0.7, 0.7},
                 {3.0, 2.775}, {-3.0, -2.775}, {1e12, 10.0 - 7.2e-11}, {-1e12, -10.0 + 7.2e-11}};
    for (const auto& k : cases)
        EXPECT_NEAR (c.processSample (k.in), k.out, 1e-12 * std::fmax (1.0, std::fabs (k.out))) << k.in;
    EXPECT_LT (c.processSample (1e6), 10.0);
    EXPECT_GT (c.processSample (-1e6), -10.0);
    // At 1e300 the distance to the ceiling is below double resolution, so landing exactly on 10 is
    // allowed.
    EXPECT_LE (c.processSample (1e300), 10.0);
    EXPECT_TRUE (std::isnan (c.processSample (std::numeric_limits<double>::quiet_NaN())));
}

TEST (RationalSoftClipper, ContinuousInValueAndSlopeAtTheThresholds)
{
    for (double n : {0.5, 4.0, 10.0, 20.0})
    {
        const auto c = withCeiling (n);
        for (double t : {c.upperThreshold, c.lowerThreshold})
        {
            const double h = 1e-7 * n;
            EXPECT_NEAR (c.processSample (t + h), t + h, 1e-12 * n) << n;
            EXPECT_NEAR (c.processSample (t - h), t - h, 1e-12 * n) << n;
            // Both samples of a slope lie on the same side of the threshold, so each side's slope
            // is measured alone.
            const double slopeOut = (c.processSample (t + 2 * h) - c.processSample (t + h)) / h;
            const double slopeIn = (c.processSample (t - h) - c.processSample (t - 2 * h)) / h;
            EXPECT_NEAR (slopeOut, 1.0, 1e-5) << n;
            EXPECT_NEAR (slopeIn, 1.0, 1e-5) << n;
        }
        // Monotonic and odd.
        double previous = -1e9;
        for (double x = -5 * n; x <= 5 * n; x += n / 97.0)
        {
            const double y = c.processSample (x);
            EXPECT_GT (y, previous);
            EXPECT_DOUBLE_EQ (c.processSample (-x), -y);
            previous = y;
        }
    }
}

TEST (RationalSoftClipper, ZeroCeilingSilences)
{
    const auto c = withCeiling (0.0);
    for (double x : {0.0, 1e-9, -3.0, 1e6, -1e300})
        EXPECT_EQ (c.processSample (x), 0.0) << x;
}

TEST (RationalSoftClipper, DriveOffsetSlopeAndMix)
{
    auto c = withCeiling (10.0);
    c.drive = 2.0;
    c.offset = 0.25;
    c.slope = 0.5;
    c.mix = 0.5;
    // u = 1: linear, c = 0.5 * 1 + 0.25; the dry half takes x, not u.
    EXPECT_DOUBLE_EQ (c.processSample (0.5), 0.5 * 0.5 + 0.5 * 0.75);
    // u = 6: 0.5 * (6 - 0.225) / (0.6 + 0.7) + 0.25.
    EXPECT_DOUBLE_EQ (c.processSample (3.0), 0.5 * 3.0 + 0.5 * (0.5 * (6.0 - 0.225) / (0.6 + 0.7) + 0.25));
}
