/*
 * Pins a sixth-order filter with a gain knob and two switches against reference coefficients and
 * magnitudes, and probes the knobs at their edges. makeStage sets the three parameters with an
 * immediate recomputation, so the tests can read the coefficient arrays straight away. The last
 * test moves the filter into a factorising wrapper and compares its chain of sections with the
 * analogue prototype.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTInterstage23Channel1.h"
#include "tests/dsp-library/models/ampeg-svt/AmpegSVTTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;
using namespace AmpegSVTTest;

namespace
{
// The reference figures below go with the 1000.0 given here, and the digital ones with the default
// rate as well.
std::unique_ptr<AmpegSVTInterstage23Channel1> makeStage (float gain, float low, float high, float rate = 44100.0f)
{
    auto f = std::make_unique<AmpegSVTInterstage23Channel1> (1000.0, rate);
    f->setParameter (0, gain, true);
    f->setParameter (1, low, true);
    f->setParameter (2, high, true);
    return f;
}

struct ArrayCase
{
    const char* name;
    float gain, low, high;
    // a is the denominator and b the numerator, from s^0 up to s^6.
    double a[7], b[7];
};

// b[0] is 0 in each row, so DC is blocked. In the out-of-range row the low knob selects no
// position: a[5], a[6] and b[4] to b[6] are exactly 0, and the filter drops to fourth order in
// arrays of the same length.
const ArrayCase arrayCases[] = {
    {"defaults",
     0.5f,
     0.0f,
     0.0f,
     {258323521280160, 4229234245067.24, 17206547863.0553, 14485952.9998038, 2997.23513035748, 0.0324461873637683,
      2.27938716925458e-10},
     {0, 1290005229.00051, 4583824.07251632, 4582792.01735571, 1380.75955633891, 0.00183919373274154,
      1.50506113619231e-10}},
    {"construction",
     0.5f,
     0.5f,
     0.5f,
     {258323521280160, 77075568526875.3, 3557506495023.03, 25278325574.3184, 10379610.4851085, 949.828174133833,
      0.000113399511670416},
     {0, 1290005229.00051, 229425930.463775, 11457021730.5507, 6287497.66293437, 855.3984610457, 7.48767915255672e-05}},
    {"all at 1",
     1.0f,
     1.0f,
     1.0f,
     {361201433160.02, 3915644108.45723, 3600610.63661478, 736.928797426178, 0.0362387110126862, 9.61933676523496e-08,
      1.05001750106724e-14},
     {0, 2567110418.01346, 704864.569990498, 211.274842290362, 0.0319610055274538, 8.09586106637519e-08,
      6.84616068571403e-15}},
    {"out of range",
     0.5f,
     1.5f,
     0.0f,
     {322501280160.02, 3132725026.87001, 827529.128264017, 9.09573307813751, 4.30784202220777e-08, 0, 0},
     {0, 1290005229.00051, 1725.49910651001, 0.000141240712824221, 0, 0, 0}},
};

const double frequencies[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
// The ten gains in dB of a row match the entries of frequencies one by one and hold for the gain
// knob at 0.5.
const struct
{
    float low, high;
    double db[10];
} magnitudeCases[] = {
    {0.0f, 0.0f, {-35.01, -21.35, -14.51, -9.90, -7.12, -6.54, -6.43, -6.81, -8.07, -11.05}},
    {0.5f, 0.0f, {-9.35, -6.94, -6.47, -6.33, -6.26, -6.24, -6.28, -6.72, -8.00, -11.00}},
    {1.0f, 0.0f, {-11.04, -9.52, -9.96, -12.38, -24.04, -18.54, -11.19, -7.99, -8.51, -11.29}},
    {0.0f, 1.0f, {-35.03, -21.44, -14.70, -10.19, -6.63, -4.25, -2.40, -1.46, -1.29, -1.25}},
};
} // namespace

TEST (AmpegSVTInterstage23Channel1, ReproducesTheReferenceArrays)
{
    for (const auto& c : arrayCases)
    {
        const auto f = makeStage (c.gain, c.low, c.high);
        expectArrays<6> (f->analogDenominator, c.a, 1e-13, c.name);
        expectArrays<6> (f->analogNumerator, c.b, 1e-13, c.name);
    }
    // The digital figures belong to the knobs of the "defaults" row. They are normalised, hence
    // the leading 1 in the denominator.
    const auto f = makeStage (0.5f, 0.0f, 0.0f);
    const double da[7] = {
        1, -2.89481323161, 1.79904351733, 1.98178091886, -2.78551791887, 0.903618031565, -0.00411127194887};
    const double db[7] = {0.264816445708,  -0.566996139546, -0.117465538634, 0.912463705887,
                          -0.334881586851, -0.351683755955, 0.193746869392};
    expectArrays<6> (f->digitalDenominator, da, 1e-10, "digital denominator");
    expectArrays<6> (f->digitalNumerator, db, 1e-10, "digital numerator");
}

TEST (AmpegSVTInterstage23Channel1, ReproducesTheReferenceMagnitudes)
{
    for (const auto& c : magnitudeCases)
    {
        const auto f = makeStage (0.5f, c.low, c.high);
        // The figures are rounded to two decimals, which can cost 0.005 dB; 0.0051 leaves a little
        // room above that.
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR (decibels (analogMagnitude (f->analogDenominator, f->analogNumerator, 6, frequencies[i])),
                         c.db[i], 0.0051)
                << c.low << " / " << c.high << " at " << frequencies[i];
    }
}

TEST (AmpegSVTInterstage23Channel1, SwitchesAndGainFromSinglePrecisionValues)
{
    // a[6] tells the positions apart (0 and 1 share Ra, Rb; 2 differs; out of range has none).
    const auto p0 = makeStage (0.5f, 0.0f, 0.0f), p1 = makeStage (0.5f, 0.5f, 0.0f), p2 = makeStage (0.5f, 1.0f, 0.0f);
    // The expected positions fit three times the knob, cut toward zero, with 3 counted as position
    // 2. So 0.3333333f falls just short of 1 and gives 0, -0.3 gives -0.9 and also 0, while 4/3
    // gives 4 and -1/3 gives -1, which select nothing. NaN selects nothing either.
    const struct
    {
        float low;
        // Borrowed from p0, p1 and p2, which outlive the table. nullptr marks a knob value without
        // a position.
        const AmpegSVTInterstage23Channel1* expected;
    } lowCases[] = {{1.0f / 3.0f, p1.get()}, {0.3333333f, p0.get()},   {2.0f / 3.0f, p2.get()},
                    {1.0f, p2.get()},        {-0.3f, p0.get()},        {4.0f / 3.0f, nullptr},
                    {-1.0f / 3.0f, nullptr}, {std::nanf (""), nullptr}};
    for (const auto& c : lowCases)
    {
        const auto f = makeStage (0.5f, c.low, 0.0f);
        // Without a position the order drops to four, so a[5] is exactly 0.
        if (c.expected == nullptr)
            EXPECT_EQ (f->analogDenominator[5], 0.0) << c.low;
        else
            EXPECT_EQ (f->analogDenominator[6], c.expected->analogDenominator[6]) << c.low;
    }

    const auto off = makeStage (0.5f, 0.0f, 0.0f), on = makeStage (0.5f, 0.0f, 0.5f);
    // The high switch turns on at 0.5, and a value below the range counts as off. NaN is off too,
    // and the conditional in the loop agrees, since NaN >= 0.5f is false.
    for (float high : {1.0f, 0.4999999f, -1.0f, std::nanf ("")})
    {
        const auto f = makeStage (0.5f, 0.0f, high);
        EXPECT_EQ (f->analogNumerator[6], (high >= 0.5f ? on : off)->analogNumerator[6]) << high;
    }

    // Gain ends: Rp1 = 4999.999888241291 and 995000.0047683716 Ohm; a[0] does not depend on it.
    const auto low = makeStage (0.0f, 0.0f, 0.0f), high = makeStage (1.0f, 0.0f, 0.0f);
    // The product of these three is about 2580.01. Times 5000 it gives b1 = 1.29e7 at gain 0, and
    // times 995000 it gives 2.567e9 at gain 1, the b[1] of the "all at 1" row.
    const double K = 258001.02, cc = 1e-07, r1 = 100000.01;
    expectRelative (low->analogNumerator[1], K * cc * r1 * 4999.999888241291, 1e-14, "b1 at gain 0");
    expectRelative (high->analogNumerator[1], K * cc * r1 * 995000.0047683716, 1e-14, "b1 at gain 1");
    // A gain below the range acts like 0. NaN ends up at the upper end, unlike at the switches,
    // where it means off or no position.
    EXPECT_EQ (makeStage (-2.0f, 0.0f, 0.0f)->analogNumerator[1], low->analogNumerator[1]);
    EXPECT_EQ (makeStage (std::nanf (""), 0.0f, 0.0f)->analogNumerator[1], high->analogNumerator[1]);
    expectRelative (low->analogDenominator[0], high->analogDenominator[0], 1e-15, "a0");
}

TEST (AmpegSVTInterstage23Channel1, DigitalCascadeFollowsThePrototype)
{
    // Eighteen combinations: the three low positions, both high positions, and the gain at its two
    // ends and its middle.
    for (float low : {0.0f, 0.5f, 1.0f})
        for (float high : {0.0f, 1.0f})
            for (float gain : {0.0f, 0.5f, 1.0f})
            {
                auto stage = std::make_unique<AmpegSVTInterstage23Channel1> (2794.52, oversampledRate);
                stage->setParameter (0, gain, true);
                stage->setParameter (1, low, true);
                stage->setParameter (2, high, true);
                // Taken before the move, because stage is null afterwards. The wrapper then owns
                // the filter, so f is good for this loop pass and no longer.
                const auto* f = stage.get();
                FilterFactorizerWrapper<double, AmpegSVTInterstage23Channel1, 6> wrapper (std::move (stage), 1, 0, 0, 1,
                                                                                          1000.0);
                expectMatchesPrototype (f->analogDenominator, f->analogNumerator, 6, oversampledRate,
                                        [&] (double w) { return cascadeResponse (wrapper, w); });
            }
}
