/*
 * Pins the analogue and digital coefficients of a second-order filter with a two-position switch
 * against stored figures. The tests set the switch through parameter 0, with a flag that asks for
 * an immediate recomputation, and then read the public coefficient arrays. The analogue
 * denominator is also rebuilt from the source resistance given to the constructor. Arrays run
 * upwards from the constant term.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTInputFilter.h"
#include "tests/dsp-library/models/ampeg-svt/AmpegSVTTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace VantorLib;
using namespace AmpegSVTTest;

namespace
{
// Figures for one switch position, with a source resistance of 5000 and a rate of 44.1 kHz. The
// rate matters to the digital arrays but not to the analogue ones.
struct InputCase
{
    float knob;
    double denominator[3];
    double numerator[3];
    double dcGain;
    double hz[3];
    double magnitude[3];
    double digitalDenominator[3];
    double digitalNumerator[3];
};

// The first row has a single magnitude figure, at 10 kHz, repeated to fill its three slots.
const InputCase inputCases[] = {
    {0.0f,
     {3453734789823.8745, 16788161.992068496, 0.12378720484133074},
     {3421959452054.7944, 1305941.1353424657, 0.05382012493150685},
     0.990799716914,
     {10000.0, 10000.0, 10000.0},
     {0.947926, 0.947926, 0.947926},
     {1.0, 1.39918234449, 0.399962802173},
     {0.716771154808, 1.386526446, 0.670094618106}},
    {1.0f,
     {92642719759.06714, 1773221.773885211, 1.0779350544005806},
     {28480980033.039726, 1348136.8079547633, 0.44794508088911317},
     0.307428150934,
     {1000.0, 5000.0, 10000.0},
     {0.318405, 0.473855, 0.624527},
     {1.0, 0.654612003051, -0.215090317575},
     {0.586075559076, 0.194201590503, -0.337727659583}},
};
} // namespace

TEST (AmpegSVTInputFilter, ReproducesTheNetworkAtBothSwitchPositions)
{
    for (const auto& c : inputCases)
    {
        AmpegSVTInputFilter f (5000.0, 44100.0f);
        f.setParameter (0, c.knob, true);
        expectArrays<2> (f.analogDenominator, c.denominator, 1e-13, "analog denominator");
        expectArrays<2> (f.analogNumerator, c.numerator, 1e-13, "analog numerator");
        // At s = 0 just the constant terms remain: with the switch on, 28480980033 / 92642719759 =
        // 0.3074.
        expectRelative (f.analogNumerator[0] / f.analogDenominator[0], c.dcGain, 1e-11, "DC gain");
        // The limit of 5e-7 is half a unit in the sixth decimal, the precision of the stored
        // magnitudes.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (analogMagnitude (f.analogDenominator, f.analogNumerator, 2, c.hz[i]), c.magnitude[i], 5e-7);
        expectArrays<2> (f.digitalDenominator, c.digitalDenominator, 1e-11, "digital denominator");
        expectArrays<2> (f.digitalNumerator, c.digitalNumerator, 1e-11, "digital numerator");
    }
}

TEST (AmpegSVTInputFilter, CoefficientsArePolynomialsInTheSourceResistance)
{
    // Off: 3450679468884.54 + 611064.18786692759 Rs, ...; on: 89587398819.732498 + ...
    for (double rs : {0.0, 1000.0, 250000.0})
    {
        // on is left as constructed, so this test also requires the filter to start with the
        // switch on.
        AmpegSVTInputFilter off (rs, 44100.0f), on (rs, 44100.0f);
        off.setParameter (0, 0.0f, true);
        // At rs = 5000 this formula gives 3450679468884.54 + 3055320939.33 = 3453734789823.87, the
        // first denominator value in inputCases.
        expectRelative (off.analogDenominator[0], 3450679468884.54 + 611064.18786692759 * rs, 1e-13);
        expectRelative (off.analogDenominator[1], 15299357.117307242 + 297.76097495225048 * rs, 1e-13);
        expectRelative (off.analogDenominator[2], 0.053820124931506848 + 1.3993415981964776e-05 * rs, 1e-13);
        expectRelative (on.analogDenominator[0], 89587398819.732498 + 611064.18786692759 * rs, 1e-13);
        expectRelative (on.analogDenominator[1], 1616217.6477468773 + 31.400825227666736 * rs, 1e-13);
        expectRelative (on.analogDenominator[2], 0.44794508088911317 + 0.00012599799470229349 * rs, 1e-13);
        // The numerator has no rs term, so it must be the same at the three resistances.
        expectRelative (on.analogNumerator[0], 28480980033.039726, 1e-13);
        expectRelative (on.analogNumerator[1], 1348136.8079547633, 1e-13);
    }
}

TEST (AmpegSVTInputFilter, SwitchThresholdAndNaN)
{
    AmpegSVTInputFilter f (5000.0, 44100.0f);
    // On starts at exactly 0.5, and values beyond 0 and 1 act like the nearer end. NaN counts as
    // off.
    const struct
    {
        float knob;
        bool on;
    } cases[] = {{0.5f, true}, {0.4999999f, false}, {std::nanf (""), false}, {7.0f, true}, {-1.0f, false}};
    for (const auto& c : cases)
    {
        f.setParameter (0, c.knob, true);
        // 0.1 lies between the two values of this coefficient, 0.0538 off and 0.4479 on.
        EXPECT_EQ (f.analogNumerator[2] > 0.1, c.on) << c.knob;
    }
}

TEST (AmpegSVTInputFilter, DigitalResponseFollowsThePrototypeAtTheOversampledRate)
{
    for (float knob : {0.0f, 1.0f})
    {
        AmpegSVTInputFilter f (5000.0, oversampledRate);
        f.setParameter (0, knob, true);
        expectMatchesPrototype (
            f.analogDenominator, f.analogNumerator, 2, oversampledRate,
            [&] (double w) { return VantorTest::digitalResponse (f.digitalDenominator, f.digitalNumerator, 2, w); });
    }
}

TEST (AmpegSVTInputFilter, StoredKnobWaitsForARecomputationAndSameRateDoesNothing)
{
    AmpegSVTInputFilter f (5000.0, 44100.0f);
    f.setParameter (0, 0.0f, true);
    const double before = f.digitalNumerator[0];
    // With false the knob is stored and the coefficients stay. The positions differ here, 0.7168
    // off and 0.5861 on, so a recomputation would show.
    f.setParameter (0, 1.0f, false);
    EXPECT_EQ (f.digitalNumerator[0], before);
    // A marker that a rebuild would overwrite. It must survive setting the same rate, even with a
    // changed knob waiting.
    f.digitalNumerator[0] = 123.0;
    f.setSampleRate (44100.0f);
    EXPECT_EQ (f.digitalNumerator[0], 123.0);
    EXPECT_NO_ALLOCATION (f.setParameter (0, 1.0f, true));
}
