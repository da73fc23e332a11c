/*
 * Compares two filters with their own analogue coefficient arrays and with fixed figures. For the
 * input filter a knob value is mapped to one of two positions, the position decides the
 * coefficients, and the digital arrays are held to the analogue response, to a settled sine and to
 * a reference recursion. One test moves the knob from a second thread while blocks are running.
 * The other filter has its gain, phase, DC and sample-rate behaviour tested at one fixed
 * construction value.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareInputFilter.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareFxLoopFilter.h"
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace VantorLib;
using namespace VantorTest::CustomAmp;

namespace
{
constexpr double rs = 5000.0;
} // namespace

TEST (FenwrightPurpleNightmareInputFilter, PositionsFollowTheChannelKnobWithoutAFloatToIntConversion)
{
    struct Case
    {
        float knob;
        int position;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The magnitude decides, with the switch at 0.5: -0.4 gives 0 and -0.5 gives 1. NaN, infinity
    // and -1e30 give 1; casting any of these to int would be undefined behaviour in C++, so the
    // mapping must not go through such a cast.
    for (const auto [knob, position] :
         {Case{0.0f, 0}, Case{0.49f, 0}, Case{0.5f, 1}, Case{1.0f, 1}, Case{-0.4f, 0}, Case{-0.5f, 1}, Case{2.0f, 1},
          Case{nan, 1}, Case{std::numeric_limits<float>::infinity(), 1}, Case{-1e30f, 1}})
        EXPECT_EQ (FenwrightPurpleNightmareInputFilter::position (knob), position) << knob;
}

TEST (FenwrightPurpleNightmareInputFilter, ResponseOfBothPositions)
{
    struct Case
    {
        float knob;
        double rp, at1k, at20k;
    };
    FenwrightPurpleNightmareInputFilter f (rs, 192000.0f);
    EXPECT_EQ (f.parameterValues[0], 0.5f);
    for (const auto& c : {Case{0.49f, 68750.0, 0.9947, 0.8453}, Case{0.5f, 152777.77777777778, 0.9971, 0.7643},
                          Case{1.0f, 152777.77777777778, 0.9971, 0.7643}})
    {
        f.setParameter (0, c.knob, true);
        const double* a = f.analogDenominator;
        const double* b = f.analogNumerator;
        EXPECT_DOUBLE_EQ (b[0] / a[0], 1000000.0 / 1005000.0) << c.knob;
        EXPECT_NEAR (std::abs (analogResponse (b, a, 2, 1000.0)), c.at1k, 5e-5) << c.knob;
        EXPECT_NEAR (std::abs (analogResponse (b, a, 2, 20000.0)), c.at20k, 5e-5) << c.knob;
        // The s squared terms carry rp, which is 68750 at position 0 and about 152778 at position
        // 1, so a wrong position shows here even though the DC gain is the same for both.
        EXPECT_DOUBLE_EQ (b[2] / a[2],
                          270.0 * c.rp / (8910000.0 + 278.91 * rs + 14668.56 * c.rp + 0.45098856 * rs * c.rp));
        EXPECT_EQ (f.digitalDenominator[0], 1.0);

        // The digital filter is the analogue one on the bilinear axis, also as a settled sine.
        const double rate = f.getSampleRate();
        // The bilinear transform maps a digital frequency f to rate / pi * tan (pi * f / rate) on
        // the analogue axis: 20 kHz at 192 kHz lands near 20.75 kHz. Comparing at the unwarped 20
        // kHz would miss the 1e-9 bound.
        const auto h = analogResponse (b, a, 2, prewarped (20000.0, rate));
        EXPECT_NEAR (std::abs (digitalResponse (f.digitalNumerator, f.digitalDenominator, 2, 20000.0, rate)),
                     std::abs (h), 1e-9);
        f.reset();
        EXPECT_NEAR (settledSineGain ([&] (double x) { return f.processSample (x); }, 4000.0, rate),
                     std::abs (analogResponse (b, a, 2, prewarped (4000.0, rate))), 1e-6);
    }
}

TEST (FenwrightPurpleNightmareInputFilter, PlaysThePositionsSetBitForBitAcrossRatesAndSwitches)
{
    FenwrightPurpleNightmareInputFilter f (rs, 44100.0f);
    for (const float rate : {44100.0f, 192000.0f})
    {
        f.setSampleRate (rate);
        // Positions run 0, 1, 0, so the switch is taken in both directions at each rate.
        for (const float knob : {0.2f, 0.8f, 0.0f})
        {
            f.setParameter (0, knob, true);
            EXPECT_EQ (f.getPlayingPosition(), FenwrightPurpleNightmareInputFilter::position (knob));
            // The same recursion over the filter's own (just computed) arrays.
            TDFII<double> reference (2);
            // The test does not reset the filter between knobs, so the reference has to start from
            // the state the filter holds after the switch; started from zero it could differ at
            // the first samples.
            reference.state[0] = f.realisation.state[0];
            reference.state[1] = f.realisation.state[1];
            for (int n = 0; n < 500; ++n)
            {
                const double x = std::sin (0.01 * n) + (n == 100 ? 1.0 : 0.0);
                const double expected = reference.tickOfOrder<2> (x, f.digitalDenominator, f.digitalNumerator);
                ASSERT_EQ (f.processSample (x), expected) << rate << " " << knob << " " << n;
            }
        }
    }
}

// Channel changes on another thread while the audio thread runs the filter (run under tools/tsan.sh too).
TEST (FenwrightPurpleNightmareInputFilter, ChannelChangesFromAnotherThreadAreSafe)
{
    FenwrightPurpleNightmareInputFilter f (rs, 192000.0f);
    std::atomic<bool> done{false};
    std::thread producer (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                f.setParameter (0, (i % 2) ? 1.0f : 0.0f, true);
            done = true;
        });
    std::vector<double> block (64);
    // Runs until the producer is done and at least 200 blocks have passed, so a producer that
    // finishes early still leaves blocks to process.
    for (int n = 0; !done || n < 200; ++n)
    {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = std::sin (0.05 * (double)(n * 64 + (int)i));
        f.processBlock (block.data(), block.data(), (int)block.size());
        for (double v : block)
            ASSERT_TRUE (std::isfinite (v));
    }
    producer.join();
}

TEST (FenwrightPurpleNightmareFxLoopFilter, InvertsTheMidBandAboutTwentyNineTimesAndPassesNoDC)
{
    FenwrightPurpleNightmareFxLoopFilter f (615.0159296417289, 44100.0f);
    const double* a = f.analogDenominator;
    const double* b = f.analogNumerator;
    const auto h = analogResponse (b, a, 4, 1000.0);
    EXPECT_NEAR (std::abs (h), 29.27, 0.005);
    // The angle may come out near pi or near -pi, both being an inversion; the two absolute values
    // accept either. An angle of -178 degrees leaves 2 degrees.
    EXPECT_LT (std::abs (std::abs (std::arg (h)) - M_PI), 5.0 * M_PI / 180.0);
    EXPECT_EQ (b[0], 0.0);
    EXPECT_EQ (b[1], 0.0);

    double phase = 0.0;
    const double gain = settledSineGain ([&] (double x) { return f.processSample (x); }, 900.0, 44100.0, &phase);
    EXPECT_NEAR (gain, std::abs (analogResponse (b, a, 4, prewarped (900.0, 44100.0))), 1e-6);
    EXPECT_LT (std::abs (std::abs (phase) - M_PI), 5.0 * M_PI / 180.0); // inverted

    // DC dies out.
    f.reset();
    double y = 0.0;
    for (int n = 0; n < 44100; ++n)
        y = f.processSample (1.0);
    EXPECT_LT (std::abs (y), 1e-6);

    // A new rate transforms the same analogue set again.
    double before[5];
    // a points into the filter's own array, so the values are copied out before the rate change.
    std::copy (a, a + 5, before);
    f.setSampleRate (96000.0f);
    EXPECT_TRUE (std::equal (a, a + 5, before));
    FenwrightPurpleNightmareFxLoopFilter atNewRate (615.0159296417289, 96000.0f);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (f.digitalDenominator[k], atNewRate.digitalDenominator[k]) << k;
        EXPECT_EQ (f.digitalNumerator[k], atNewRate.digitalNumerator[k]) << k;
    }
}
