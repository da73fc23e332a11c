/*
 * Checks a sixth-order tone network filter against separate formulas, pinned coefficients and gain
 * figures, and then in its sectioned digital form. partsOf turns four knobs into resistances and
 * referenceTerms turns those into polynomial coefficients, while filterAt sets the knobs on the
 * filter under test. Coefficient arrays run from s^0 to s^6. The last test hands the filter to the
 * factorising wrapper and multiplies the section responses, whose product must follow the analogue
 * curve.
 */
#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKIIToneVolumeFilter.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace VantorLib;
using VantorTest::analogResponse;

namespace
{
constexpr double pi = 3.141592653589793;

struct Parts
{
    // Ohms: two complementary halves each for voice, filter and loudness, and one value for scoop.
    // rd is fixed and must equal the 10000.0 given to the filter's constructor, because it enters
    // den[1].
    double rv1, rv2, rf1, rf2, rs, rl1, rl2, rd = 10000.0;
};
Parts partsOf (double voice, double filter, double scoop, double loudness)
{
    // Voice 0.3 gives rv1 = 350001 and rv2 = 150001, and their sum stays 500002 at each position.
    // rl1 + rl2 is likewise fixed at 100151. The added ohms keep a part from reaching zero at the
    // end of its travel.
    return {500000.0 * (1.0 - voice) + 1.0, 500000.0 * voice + 1.0,   100000.0 * (1.0 - filter) + 1.0,
            100000.0 * filter + 1.0,        50000.0 * scoop + 1500.0, 100000.0 * (1.0 - loudness) + 150.0,
            100000.0 * loudness + 1.0};
}

// The network's numerator and low-order denominator as printed with the circuit.
void referenceTerms (const Parts& p, double* den, double* num)
{
    // Only den[0] and den[1] are filled. The entries from 2 up stay unset and must not be read by
    // the caller.
    den[0] = 91175297.9500103;
    den[1] = 49612961.9672621 + 91.1752979500103 * p.rd + 194.777789010608 * p.rf1 + 103.602491060597 * p.rf2 +
             4285.23900365048 * p.rl1 + 4285.23900365048 * p.rl2 + 191.468125695022 * p.rs + 3.00878483235034 * p.rv1 +
             0.300878483235034 * p.rv2;
    // With the three lowest terms zero the response starts at s^3, so DC is blocked.
    num[0] = num[1] = num[2] = 0.0;
    // rl2 is a factor of each term from here to num[6]. At loudness 0 it is still 1 ohm, so the
    // numerator becomes very small but not zero.
    num[3] = -0.00110450123845014 * p.rf1 * p.rl2 - 0.00110450123845014 * p.rl2 * p.rs;
    num[4] = -1.32308243447337e-6 * p.rl2 * p.rs - 4.009339495574e-11 * p.rf1 * p.rl2 * p.rs -
             3.64485408688545e-11 * p.rf1 * p.rl2 * p.rv1 - 3.64485408688545e-12 * p.rf1 * p.rl2 * p.rv2 -
             4.009339495574e-11 * p.rf2 * p.rl2 * p.rs - 3.64485408688545e-11 * p.rl2 * p.rs * p.rv1 -
             3.64485408688545e-12 * p.rl2 * p.rs * p.rv2;
    num[5] = -1.32308243447337e-13 * p.rf2 * p.rl2 * p.rs - 3.9692473034201e-15 * p.rl2 * p.rs * p.rv1 -
             3.9692473034201e-15 * p.rl2 * p.rs * p.rv2 -
             1.2028018486722e-19 *
                 (p.rf1 * p.rl2 * p.rs * p.rv1 + p.rf1 * p.rl2 * p.rs * p.rv2 + p.rf1 * p.rl2 * p.rv1 * p.rv2 +
                  p.rf2 * p.rl2 * p.rs * p.rv1 + p.rf2 * p.rl2 * p.rs * p.rv2 + p.rl2 * p.rs * p.rv1 * p.rv2);
    num[6] = -3.96924730342011e-22 * (p.rf2 * p.rl2 * p.rs * p.rv1 + p.rf2 * p.rl2 * p.rs * p.rv2);
}

using Filter = WayHugeSwollenPickleMKIIToneVolumeFilter;
// The knobs are narrowed to float, the type the filter stores. Passing true brings the
// coefficients up to date, so the result can be read at once.
std::unique_ptr<Filter> filterAt (double voice, double filter, double scoop, double loudness, float rate = 48000.0f)
{
    auto f = std::make_unique<Filter> (10000.0, rate);
    const float knobs[4]{(float)voice, (float)filter, (float)scoop, (float)loudness};
    for (int k = 0; k < 4; ++k)
        f->setParameter (k, knobs[k], true);
    return f;
}

double decibels (const std::unique_ptr<Filter>& f, double hz)
{
    return 20.0 * std::log10 (std::abs (analogResponse (f->analogDenominator, f->analogNumerator, 6, 2.0 * pi * hz)));
}
} // namespace

TEST (WayHugeSwollenPickleMKIIToneVolumeFilter, GeneratedTermsEqualTheCircuitsPrintedTerms)
{
    const double positions[][4]{{0.0, 0.5, 0.5, 0.5},
                                {1.0, 0.0, 0.0, 1.0},
                                {0.3, 1.0, 1.0, 0.1},
                                {0.77, 0.21, 0.64, 0.0},
                                {0.5, 0.5, 0.5, 0.5}};
    for (const auto& k : positions)
    {
        SCOPED_TRACE (testing::Message() << k[0] << " " << k[1] << " " << k[2] << " " << k[3]);
        const auto f = filterAt (k[0], k[1], k[2], k[3]);
        double den[7], num[7];
        // The knobs are read back from the filter instead of taken from k. As a float, 0.3 is
        // about 1.2e-8 too high, which moves rv1 by 0.006 ohm, a relative change of 1.7e-8 and far
        // above the tolerances below.
        const float* knob = f->parameterValues;
        referenceTerms (partsOf (knob[0], knob[1], knob[2], knob[3]), den, num);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR (f->analogDenominator[i], den[i], 1e-13 * std::abs (den[i])) << i;
        // The tolerance is relative, so it is zero for num[0] to num[2], and the filter must give
        // exactly 0 there.
        for (int i = 0; i <= 6; ++i)
            EXPECT_NEAR (f->analogNumerator[i], num[i], 1e-12 * std::abs (num[i])) << i;
        // For the higher terms this test asks just for the sign: one negative coefficient among
        // positive ones would mean a pole outside the left half-plane.
        for (int i = 2; i <= 6; ++i)
            EXPECT_GT (f->analogDenominator[i], 0.0) << i;
    }
}

// The derivation's own outputs at the default knobs (its generated code as committed): the higher
// denominator terms, which no printed figure holds, are pinned here.
TEST (WayHugeSwollenPickleMKIIToneVolumeFilter, HigherDenominatorTermsAtTheDefaultKnobs)
{
    const auto f = filterAt (0.0, 0.5, 0.5, 0.5);
    EXPECT_EQ (f->analogDenominator[0], 91175297.9500103);
    // The list starts at s^2, hence the offset of 2 in the loop.
    const double pinned[5]{152923447.6282781, 9905193.806134962, 145452.83221738445, 326.44781427380104,
                           0.02655473355398824};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (f->analogDenominator[i + 2], pinned[i], 1e-12 * pinned[i]) << i + 2;
}

TEST (WayHugeSwollenPickleMKIIToneVolumeFilter, AnalogueResponseMatchesTheCircuitsFigures)
{
    struct Figure
    {
        double voice, filter, scoop, loudness, hz, db;
    };
    // Each row holds the four knobs, the frequency and the gain in dB. With voice at 0 and the
    // others at 0.5 the curve falls to -22.6 dB at 300 Hz and climbs back to -6.3 dB at 10 kHz.
    const Figure figures[]{
        {0, 0.5, 0.5, 0.5, 50, -6.4},    {0, 0.5, 0.5, 0.5, 100, -10.2},  {0, 0.5, 0.5, 0.5, 300, -22.6},
        {0, 0.5, 0.5, 0.5, 1000, -13.8}, {0, 0.5, 0.5, 0.5, 3000, -7.7},  {0, 0.5, 0.5, 0.5, 10000, -6.3},
        {0, 0.0, 0.5, 0.5, 50, 0.2},     {0, 0.0, 0.5, 0.5, 100, -2.0},   {0, 0.0, 0.5, 0.5, 300, -9.3},
        {0, 0.0, 0.5, 0.5, 1000, -19.4}, {0, 0.0, 0.5, 0.5, 3000, -29.0}, {0, 0.0, 0.5, 0.5, 10000, -39.5},
        {0, 1.0, 0.5, 0.5, 50, -12.8},   {0, 1.0, 0.5, 0.5, 100, -17.5},  {0, 1.0, 0.5, 0.5, 300, -16.1},
        {0, 1.0, 0.5, 0.5, 1000, -5.1},  {0, 1.0, 0.5, 0.5, 3000, 1.1},   {0, 1.0, 0.5, 0.5, 10000, 2.9},
        {0, 0.5, 0.0, 0.5, 1000, -37.6}, {1, 0.5, 0.5, 0.5, 300, -8.1},   {1, 0.5, 0.5, 0.5, 1000, -6.3},
    };
    for (const Figure& g : figures)
        EXPECT_NEAR (decibels (filterAt (g.voice, g.filter, g.scoop, g.loudness), g.hz), g.db, 0.5)
            << g.voice << " " << g.filter << " " << g.scoop << " " << g.loudness << " at " << g.hz << " Hz";

    // Loudness must move the level and not the shape. rl2 is 100001, 50001 and 10001 ohms at 1.0,
    // 0.5 and 0.1, which gives +6.02 dB and -13.98 dB against the middle at each frequency tried.
    const auto middle = filterAt (0, 0.5, 0.5, 0.5), loud = filterAt (0, 0.5, 0.5, 1.0),
               quiet = filterAt (0, 0.5, 0.5, 0.1);
    for (double hz : {50.0, 300.0, 3000.0})
    {
        EXPECT_NEAR (decibels (loud, hz) - decibels (middle, hz), 6.0, 0.5) << hz;
        EXPECT_NEAR (decibels (quiet, hz) - decibels (middle, hz), -14.0, 0.5) << hz;
    }
    // Third-order slope far below the audio band, and inverting (negative at high frequencies).
    EXPECT_NEAR (decibels (middle, 0.002) - decibels (middle, 0.001), 18.06, 0.1);
    EXPECT_LT (middle->analogNumerator[6] / middle->analogDenominator[6], 0.0);
}

// Played as the model plays it: factorised into sections, each transformed at the rate.
TEST (WayHugeSwollenPickleMKIIToneVolumeFilter, FactorisedSectionsFollowTheAnalogueAtEveryRate)
{
    for (float rate : {48000.0f, 176400.0f, 192000.0f})
    {
        // The filter is handed over with its unique_ptr, so its analogue coefficients are reached
        // through getFilter from here on.
        FilterFactorizerWrapper<double, Filter, 6> wrapper (std::make_unique<Filter> (10000.0, rate), 1, 0, 0, 1,
                                                            1000.0);
        wrapper.setParameter (0, 0.0);
        const auto& f = wrapper.getFilter();
        double silence[1]{0.0};
        wrapper.processBlock (silence, silence, 1);
        for (double hz : {30.0, 100.0, 1000.0, 3000.0})
        {
            const double w = 2.0 * pi * hz / rate;
            // The sections run in series, so their complex responses multiply, starting from 1.
            VantorTest::Complex d = 1.0;
            for (int i = 0; i < wrapper.getCurrentSectionCount(); ++i)
            {
                const auto* section = wrapper.getCurrentSection (i);
                d *= VantorTest::digitalResponse (section->digitalDenominator.get(), section->digitalNumerator.get(),
                                                  section->order, w);
            }
            // Bilinear without prewarping: the analogue response at the warped frequency.
            const double warped = 2.0 * rate * std::tan (w / 2.0);
            // At 48 kHz and 3000 Hz, w is 0.3927 and warped is 96000 * tan (0.19635) = 19096
            // rad/s, or about 3039 Hz. Comparing at 3000 Hz itself would miss the 1e-6 limit.
            const auto a = analogResponse (f.analogDenominator, f.analogNumerator, 6, warped);
            EXPECT_NEAR (std::abs (d) / std::abs (a), 1.0, 1e-6) << rate << " " << hz;
        }
    }
}
