/*
 * Checks the second-order filter's gain figure, magnitude response and sample processing. Analog
 * coefficients are stored in ascending powers of s and digital ones in ascending powers of z^-1.
 * The response test carries analog sections through bilinearTransformOrder2 and compares the
 * result with the analog prototype, and the processing test runs the difference equation next to
 * the filter.
 */
#include "dsp-library/filters/TBiquadraticFilter.h"
#include "dsp-library/filters/BilinearTransform.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VantorTest;
using Biquad = VantorLib::TBiquadraticFilter<double>;

namespace
{
// Copies as many values as it is given, so the vectors must hold at most three for this order.
void loadAnalog (Biquad& f, std::vector<double> numerator, std::vector<double> denominator)
{
    std::copy (numerator.begin(), numerator.end(), f.analogNumerator.get());
    std::copy (denominator.begin(), denominator.end(), f.analogDenominator.get());
}
} // namespace

TEST (TBiquadraticFilter, GainFigure)
{
    struct Case
    {
        std::vector<double> numerator, denominator;
        double gain;
    };
    // Where both rows have an s^2 term, the figure is the ratio of those terms times |z| / |p| for
    // each root pair, a ratio below 1 counting as 1: the second case gives (2 / 1) * (3 / 1) = 6.
    const Case cases[]{
        {{1, 0, 0}, {2, 3, 1}, 0.5},    // constant numerator: DC gain
        {{6, 5, 1}, {1, 2, 1}, 6.0},    // zeros -2, -3 over poles -1, -1
        {{2, 1, 0}, {2, 3, 1}, 2.0},    // zero -2 over pole -1, no s^2 factor
        {{1, 2, 4}, {4, 2, 1}, 4.0},    // |z| = 0.5 < |p| = 2: both raised to 1, times 4
        {{0.5, 0, 2}, {16, 0, 1}, 2.0}, // complex roots: |z| = 0.5, |p| = 4
        {{0, 1, 0}, {100, 20, 1}, 1.0}, // zero at 0
    };
    for (const auto& c : cases)
    {
        Biquad f;
        loadAnalog (f, c.numerator, c.denominator);
        EXPECT_DOUBLE_EQ (f.getGain(), c.gain) << c.numerator[0] << " " << c.numerator[1] << " " << c.numerator[2];
        // Computing the gain must not normalise the stored rows in place.
        EXPECT_EQ (f.analogNumerator[0], c.numerator[0]) << "numerator kept";
        EXPECT_EQ (f.analogDenominator[1], c.denominator[1]) << "denominator kept";
    }
}

TEST (TBiquadraticFilter, MagnitudeMatchesAnalogPrototypeOnWarpedAxis)
{
    const double twoPi = 6.283185307179586;
    struct Case
    {
        std::vector<double> numerator, denominator;
        float rate;
    };
    const double w0 = twoPi * 1000;
    // In the third case the s^2 and constant terms cancel at w0, leaving (1 / 8) / (1 / 0.5) =
    // 0.0625, a deep dip.
    const Case cases[]{
        {{w0 * w0, 0, 0}, {w0 * w0, w0 / 0.7071, 1}, 44100.0f},
        {{0, 0, 1}, {w0 * w0, w0 / 3.0, 1}, 48000.0f},
        {{w0 * w0, w0 / 8.0, 1}, {w0 * w0, w0 / 0.5, 1}, 96000.0f},
        {{4.0e6, 3.0e3, 0}, {1.0e7, 5.0e3, 1}, 176400.0f},
    };
    for (const auto& c : cases)
    {
        Biquad f;
        loadAnalog (f, c.numerator, c.denominator);
        VantorLib::bilinearTransformOrder2 (c.rate, f.analogDenominator.get(), f.analogNumerator.get(),
                                            f.digitalDenominator.get(), f.digitalNumerator.get());
        for (double hz : {20.0, 300.0, 1000.0, 4000.0, 15000.0})
        {
            const double w = twoPi * hz / c.rate;
            // The bilinear transform maps digital w to analog 2 * rate * tan(w / 2). For 1000 Hz
            // at a rate of 44100 that is about 6294 rad/s, not 6283, so an unwarped comparison
            // would miss the tolerance.
            const double expected = std::abs (
                analogResponse (c.denominator.data(), c.numerator.data(), 2, 2.0 * c.rate * std::tan (w / 2.0)));
            EXPECT_NEAR (f.getMagnitudeResponse (w, false) / expected, 1.0, 1e-9) << hz << " Hz at " << c.rate;
            EXPECT_NEAR (f.getMagnitudeResponse (w, true), 20.0 * std::log10 (expected), 1e-7);
        }
    }
}

TEST (TBiquadraticFilter, ProcessingFollowsTheDifferenceEquation)
{
    Biquad f;
    const double b[]{0.2, 0.3, -0.1}, a[]{1.0, -0.5, 0.25};
    std::copy (b, b + 3, f.digitalNumerator.get());
    std::copy (a, a + 3, f.digitalDenominator.get());
    f.digitalDenominator[0] = 7.0; // never read

    const double input[]{1.0, -0.5, 0.25, 0.0, 2.0, 0.0, 0.0};
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double x : input)
    {
        const double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
        double out = 0;
        EXPECT_NO_ALLOCATION (out = f.processSample (x));
        EXPECT_NEAR (out, y, 1e-15);
        // Older entries move first; assigning x1 before x2 would lose the previous sample.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
    }
    EXPECT_EQ (f.inputHistory[2], 0.0);
    EXPECT_EQ (f.outputHistory[1], y1);
    EXPECT_EQ (f.outputHistory[2], y2);
}

TEST (TBiquadraticFilter, GainFigureDoesNotAllocate)
{
    Biquad f;
    // Loading builds vectors, which allocate, so it stays outside the counted expression.
    loadAnalog (f, {6, 5, 1}, {1, 2, 1});
    double gain = 0;
    EXPECT_NO_ALLOCATION (gain = f.getGain());
    EXPECT_DOUBLE_EQ (gain, 6.0);
}
