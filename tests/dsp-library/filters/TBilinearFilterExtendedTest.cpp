/*
 * Checks the first-order filter's gain figure, magnitude response and sample processing. The
 * response is compared with hand evaluation at both ends of the band and with digitalResponse in
 * between, while processing is compared with the written-out difference equation and the resulting
 * history.
 */
#include "dsp-library/filters/TBilinearFilterExtended.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorTest;
using FirstOrder = VantorLib::TBilinearFilterExtended<double>;

TEST (TBilinearFilterExtended, GainFigure)
{
    struct Case
    {
        double numerator[2], denominator[2], gain;
    };
    // The figure is the ratio numerator[i] / denominator[i] of larger magnitude, sign kept: {-3,
    // 1} over {1, 1} compares 3 with 1 and yields -3.
    const Case cases[]{
        {{2, 1}, {1, 1}, 2.0},   {{0.5, 1}, {1, 1}, 1.0}, {{1, 0}, {3, 1}, 1.0 / 3.0},
        {{-3, 1}, {1, 1}, -3.0}, {{NAN, 1}, {1, 1}, 1.0}, // a ratio that is not a number never wins
    };
    for (const auto& c : cases)
    {
        FirstOrder f;
        std::copy (c.numerator, c.numerator + 2, f.analogNumerator.get());
        std::copy (c.denominator, c.denominator + 2, f.analogDenominator.get());
        EXPECT_DOUBLE_EQ (f.getGain(), c.gain) << c.numerator[0];
    }
}

TEST (TBilinearFilterExtended, MagnitudeResponseAgreesWithTheTransferFunction)
{
    FirstOrder f;
    const double b[]{0.4, -0.1}, a[]{2.0, -0.6}; // a0 is divided out here
    std::copy (b, b + 2, f.digitalNumerator.get());
    std::copy (a, a + 2, f.digitalDenominator.get());
    // z^-1 is 1 at w = 0 and -1 at pi, giving 0.3 / 1.4 and 0.5 / 2.6.
    EXPECT_NEAR (f.getMagnitudeResponse (0.0, false), std::fabs (b[0] + b[1]) / std::fabs (a[0] + a[1]), 1e-15);
    EXPECT_NEAR (f.getMagnitudeResponse (M_PI, false), std::fabs (b[0] - b[1]) / std::fabs (a[0] - a[1]), 1e-15);
    const double bn[]{b[0] / a[0], b[1] / a[0]}, an[]{1.0, a[1] / a[0]};
    for (double w : {0.01, 0.3, 1.0, 2.5})
    {
        const double expected = std::abs (digitalResponse (an, bn, 1, w));
        EXPECT_NEAR (f.getMagnitudeResponse (w, false), expected, 1e-14);
        EXPECT_NEAR (f.getMagnitudeResponse (w, true), 20.0 * std::log10 (expected), 1e-12);
    }
}

TEST (TBilinearFilterExtended, ProcessingShiftsBothHistoryEntries)
{
    FirstOrder f;
    f.digitalNumerator[0] = 0.5;
    f.digitalNumerator[1] = 0.25;
    f.digitalDenominator[1] = -0.5;
    const double y0 = f.processSample (1.0);
    const double y1 = f.processSample (2.0);
    EXPECT_DOUBLE_EQ (y0, 0.5);
    // 1.0 + 0.25 + 0.25 = 1.5; the feedback coefficient -0.5 is subtracted, hence the plus sign.
    EXPECT_DOUBLE_EQ (y1, 0.5 * 2.0 + 0.25 * 1.0 + 0.5 * y0);
    // Index 1 is the newest sample and index 2 the one before.
    EXPECT_EQ (f.inputHistory[1], 2.0);
    EXPECT_EQ (f.inputHistory[2], 1.0);
    EXPECT_EQ (f.outputHistory[1], y1);
    EXPECT_EQ (f.outputHistory[2], y0);
}
