/*
 * Checks three small filters against fixed coefficient figures: an input buffer, a tone filter and
 * a level filter. Each is built, its public analogue arrays are read directly, and a knob is moved
 * where there is one to see which coefficients follow. Index k goes with the k-th power of s, so
 * the entries at 0 set the gain at DC and the highest ones the gain far above the band. Knob
 * values outside the range, NaN included, are covered as well.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSInputBuffer.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSLevelFilter.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSToneFilter.h"
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VantorLib;
using namespace VantorTest::CustomAmp;

TEST (FenwrightPurpleNightmareTSInputBuffer, TheSampleRateAsSourceResistanceGivesThePrintedBuffer)
{
    FenwrightPurpleNightmareTSInputBuffer f (44100.0, 44100.0f);
    const double* a = f.analogDenominator;
    const double* b = f.analogNumerator;
    EXPECT_DOUBLE_EQ (a[0], 1044100.01);
    EXPECT_DOUBLE_EQ (a[1], 356483.76950043597);
    EXPECT_DOUBLE_EQ (a[2], 3460.4310500219535);
    EXPECT_EQ (b[0], 0.0);
    EXPECT_EQ (b[1], 0.0);
    EXPECT_NEAR (b[2] / a[2], 0.95364, 5e-6);
    // The poles are the roots of a[0] + a[1] s + a[2] s^2, in radians per second, and both are
    // real. With b[0] and b[1] at zero the filter is a second-order high-pass.
    const double root = std::sqrt (a[1] * a[1] - 4.0 * a[0] * a[2]);
    EXPECT_NEAR ((-a[1] + root) / (2.0 * a[2]), -3.017, 5e-4);
    EXPECT_NEAR ((-a[1] - root) / (2.0 * a[2]), -99.9999, 5e-4);
    EXPECT_NEAR (FenwrightPurpleNightmareTSInputBuffer (0.0, 44100.0f).analogNumerator[2] /
                     FenwrightPurpleNightmareTSInputBuffer (0.0, 44100.0f).analogDenominator[2],
                 0.9999, 5e-5);

    // Direct form I, settled: the analogue response on the bilinear axis.
    EXPECT_NEAR (settledSineGain ([&] (double x) { return f.processSample (x); }, 900.0, 44100.0),
                 std::abs (analogResponse (b, a, 2, prewarped (900.0, 44100.0))), 1e-9);

    // The pointer a leads into the filter itself, so the old values have to be copied out before
    // the rate changes. The new rate must alter the digital set and leave the analogue one.
    double before[3];
    std::copy (a, a + 3, before);
    const double digitalBefore = f.digitalNumerator[0];
    f.setSampleRate (48000.0f);
    EXPECT_TRUE (std::equal (a, a + 3, before));
    EXPECT_NE (f.digitalNumerator[0], digitalBefore);
}

TEST (FenwrightPurpleNightmareTSToneFilter, TaperAndCoefficientsAtThePrintedKnobs)
{
    EXPECT_EQ (FenwrightPurpleNightmareTSToneFilter::taper (0.0f), 0.0f);
    EXPECT_EQ (FenwrightPurpleNightmareTSToneFilter::taper (0.5f), 0.5f);
    EXPECT_EQ (FenwrightPurpleNightmareTSToneFilter::taper (1.0f), 1.0f);
    EXPECT_NEAR (FenwrightPurpleNightmareTSToneFilter::taper (0.4f), 0.2f, 1e-6f);
    EXPECT_NEAR (FenwrightPurpleNightmareTSToneFilter::taper (0.6f), 0.8f, 1e-6f);
    // No clamp in the circuit; values outside the knob's range are read at its ends.
    EXPECT_EQ (FenwrightPurpleNightmareTSToneFilter::taper (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (FenwrightPurpleNightmareTSToneFilter::taper (-1.0f), 0.0f);
    EXPECT_EQ (FenwrightPurpleNightmareTSToneFilter::taper (3.0f), 1.0f);

    struct Case
    {
        float knob;
        double d1, n1;
    };
    FenwrightPurpleNightmareTSToneFilter f (0.0, 44100.0f);
    EXPECT_DOUBLE_EQ (f.analogDenominator[0], 220000200.0);
    EXPECT_DOUBLE_EQ (f.analogNumerator[0], 200000200.0);
    // The knob moves the first-order terms, while the ratio at index 0 stays 200000200 / 220000200
    // = 0.909091, so Tone leaves the DC gain alone.
    for (const auto [knob, d1, n1] :
         {Case{0.5f, 607535.9115553402, 548033.1581446102}, Case{0.0f, 137535.48855534018, 31032.1711441402},
          Case{1.0f, 43535.3945553402, 125033.20514508021}})
    {
        f.setParameter (0, knob, true);
        EXPECT_DOUBLE_EQ (f.analogDenominator[1], d1) << knob;
        EXPECT_DOUBLE_EQ (f.analogNumerator[1], n1) << knob;
        EXPECT_NEAR (f.analogNumerator[0] / f.analogDenominator[0], 0.909091, 5e-7) << knob;
        EXPECT_EQ (f.analogNumerator[3], 0.0);
        EXPECT_DOUBLE_EQ (f.digitalDenominator[0], 1.0);
    }
}

TEST (FenwrightPurpleNightmareTSLevelFilter, CoefficientsAndClampAtThePrintedKnobs)
{
    FenwrightPurpleNightmareTSLevelFilter f (0.0, 44100.0f);
    const double* a = f.analogDenominator;
    const double* b = f.analogNumerator;
    EXPECT_DOUBLE_EQ (a[1], 2.15200021);
    EXPECT_DOUBLE_EQ (a[2], 1.25570124122);
    EXPECT_DOUBLE_EQ (a[3], 0.10365357172101);
    EXPECT_DOUBLE_EQ (b[3], 0.0500000055);
    EXPECT_NEAR (b[3] / a[3], 0.4824, 5e-5);

    auto coefficients = [&] (float knob)
    {
        // Both a and b point at the live arrays, so the returned vector is a snapshot of one
        // setting; entries 0 to 3 are the denominator and 4 to 7 the numerator.
        f.setParameter (0, knob, true);
        return std::vector<double>{a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]};
    };
    const auto low = coefficients (0.005f), high = coefficients (0.995f);
    EXPECT_EQ (coefficients (0.0f), low);
    EXPECT_EQ (coefficients (0.001f), low);
    EXPECT_EQ (coefficients (-4.0f), low);
    EXPECT_EQ (coefficients (1.0f), high);
    // NaN ends at the upper clamp here, whereas the tone taper sends it to 0.
    EXPECT_EQ (coefficients (std::numeric_limits<float>::quiet_NaN()), high);
    EXPECT_LT (high[7] / high[3], 1.0);
    EXPECT_GT (high[7] / high[3], 0.9);
}
