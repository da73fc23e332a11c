/*
 * Pins the knob conversions at their ends, at the middle and beyond the normal range, NaN
 * included. The rational taper passes out-of-range values on, and the clamp applied after it
 * brings the result back into 0.005 to 0.995.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VantorLib;

namespace
{
const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float belowHalf = std::nextafter (0.5f, 0.0f);
} // namespace

TEST (FenwrightPurpleNightmareKnobs, TapersHitTheirEndsAndKnees)
{
    EXPECT_EQ (rationalPotTaper (0.0f), 0.0f);
    EXPECT_EQ (rationalPotTaper (1.0f), 1.0f);
    EXPECT_EQ (rationalPotTaper (0.5f), 0.5f / 3.25f);
    EXPECT_FLOAT_EQ (rationalPotTaper (1.5f), -1.2f);

    struct Knee
    {
        float m, slope;
    };
    // The slope belongs to the upper line, which runs from m at 0.5 to 1 at 1, so it is (1 - m) /
    // 0.5: 1.8 for m = 0.1. A slope that does not match m would miss 1 at the top.
    for (const auto [m, slope] : {Knee{0.1f, 1.8f}, Knee{0.55f, 0.9f}, Knee{0.45f, 1.1f}})
    {
        EXPECT_EQ (kneePotTaper (0.0f, m, slope), 0.0f) << m;
        EXPECT_EQ (kneePotTaper (0.5f, m, slope), m) << m;
        EXPECT_NEAR (kneePotTaper (std::nextafter (0.5f, 1.0f), m, slope), m, 2e-7f) << m; // the upper line starts at m
        EXPECT_NEAR (kneePotTaper (1.0f, m, slope), 1.0f, 1e-7f) << m;
    }
    // As the crunch stack's reference state prints them.
    EXPECT_EQ ((double)kneePotTaper (0.5f, 0.55f, 0.9f), 0.550000011920929);
    EXPECT_EQ ((double)kneePotTaper (0.5f, 0.1f, 1.8f), 0.10000000149011612);
}

TEST (FenwrightPurpleNightmareKnobs, ClampSwitchAndUnitKnobHoldEveryValue)
{
    EXPECT_EQ ((double)clampPotPosition (0.0f), 0.004999999888241291);
    EXPECT_EQ ((double)clampPotPosition (1.0f), 0.9950000047683716);
    // NaN goes to the upper limit here, while switchPosition and unitKnob turn it into 0, so the
    // same bad value ends at opposite sides.
    EXPECT_EQ (clampPotPosition (notANumber), 0.995f);
    EXPECT_EQ (clampPotPosition (rationalPotTaper (1.5f)), 0.005f);
    EXPECT_EQ (clampPotPosition (rationalPotTaper (notANumber)), 0.995f);
    EXPECT_EQ (clampPotPosition (0.3f), 0.3f);

    EXPECT_EQ (switchPosition (0.5f), 1);
    EXPECT_EQ (switchPosition (belowHalf), 0);
    EXPECT_EQ (switchPosition (notANumber), 0);
    EXPECT_EQ (switchPosition (7.0f), 1);

    EXPECT_EQ (unitKnob (notANumber), 0.0f);
    EXPECT_EQ (unitKnob (-3.0f), 0.0f);
    EXPECT_EQ (unitKnob (4.0f), 1.0f);
    EXPECT_EQ (unitKnob (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (unitKnob (0.37f), 0.37f);
}
