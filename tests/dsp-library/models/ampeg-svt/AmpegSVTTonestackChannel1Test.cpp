/*
 * Checks a seventh-order tone stack with two knobs at three levels: its analogue coefficients, the
 * magnitudes they give, and the digital filter derived from them. The tables hold reference values
 * per knob setting, and makeStage builds a stage at such a setting. Further tests cover knob
 * values outside 0 to 1, a source resistance of zero, and the factored cascade at the oversampled
 * rate.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTTonestackChannel1.h"
#include "tests/dsp-library/models/ampeg-svt/AmpegSVTTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;
using namespace AmpegSVTTest;

namespace
{
constexpr double gainStageResistance = 38238.299222592417;

// Index k holds the coefficient of s^k, numerator in n and denominator in d. The numerators start
// with two zeros, so the stage blocks DC.
struct ToneCase
{
    float bass, treble;
    double n[8], d[8];
};

const ToneCase toneCases[] = {
    {0.0f,
     0.0f,
     {0, 0, 28.5965983841, 0.0400855474231, 4.85100816278e-06, 1.50994752048e-10, 3.78088332695e-16, 1.16374374767e-22},
     {306887.868852459, 50753.5163453, 1448.67476003, 0.573493654091, 7.02314704156e-05, 3.34605614114e-09,
      5.51161713291e-14, 2.77285645417e-20}},
    {0.5f,
     0.5f,
     {0, 0, 186.244519394, 0.231131266339, 6.92690799653e-05, 7.29159077136e-09, 2.48579998433e-13, 8.81936701651e-20},
     {306887.868852459, 51660.0633816, 1573.92893241, 2.7543415652, 0.000885346613632, 9.34362855868e-08,
      2.78361738978e-12, 7.86714825732e-18}},
    {1.0f,
     1.0f,
     {0, 0, 1077.13854864, 0.760402982557, 0.000138568050074, 8.75730200079e-09, 4.24874056708e-14, 1.41143396836e-20},
     {306887.868852459, 56783.1080538, 1728.43520442, 4.20666500689, 0.00175353557264, 2.96000645649e-08,
      1.2299019277e-13, 9.550893384e-20}},
    {0.0f,
     1.0f,
     {0, 0, 28.5965983841, 0.0520609449874, 2.14706559789e-05, 1.6652599697e-09, 3.99596256097e-14, 1.41143527626e-20},
     {306887.868852459, 50882.0317788, 1469.91352841, 1.17754924398, 0.000236907633811, 1.10711480373e-08,
      1.05885054613e-13, 9.55090223428e-20}},
};

// Column i of each db row below belongs to frequencies[i], so the two lists must keep the same
// length and order.
const double frequencies[] = {20, 100, 500, 1000, 2000, 5000, 10000};
const struct
{
    float bass, treble;
    double db[7];
} magnitudeCases[] = {
    {0.0f, 0.0f, {-34.087, -31.926, -23.542, -21.036, -20.797, -23.787, -28.253}},
    {0.5f, 0.5f, {-18.305, -19.558, -22.299, -22.621, -22.401, -21.131, -20.604}},
    {1.0f, 1.0f, {-3.860, -7.737, -19.351, -22.829, -22.155, -16.603, -12.180}},
    {0.0f, 1.0f, {-34.093, -32.052, -24.247, -21.458, -19.642, -15.935, -12.055}},
    {1.0f, 0.0f, {-3.852, -7.629, -18.851, -22.064, -22.379, -24.236, -28.398}},
};

// Parameter 0 is bass and 1 is treble. The tests read the coefficient arrays straight after this
// returns, so both settings must have taken effect by then.
std::unique_ptr<AmpegSVTTonestackChannel1> makeStage (float bass, float treble, float rate = 44100.0f)
{
    auto f = std::make_unique<AmpegSVTTonestackChannel1> (gainStageResistance, rate);
    f->setParameter (0, bass, true);
    f->setParameter (1, treble, true);
    return f;
}
} // namespace

TEST (AmpegSVTTonestackChannel1, ReproducesTheReferenceCoefficients)
{
    for (const auto& c : toneCases)
    {
        // The order is given explicitly because the compiler cannot deduce N from an array bound
        // written as N + 1.
        const auto f = makeStage (c.bass, c.treble);
        expectArrays<7> (f->analogNumerator, c.n, 1e-9, "N");
        expectArrays<7> (f->analogDenominator, c.d, 1e-9, "D");
    }
}

TEST (AmpegSVTTonestackChannel1, ReproducesTheReferenceMagnitudes)
{
    // Also tells the two knobs apart: bass 0 / treble 1 and bass 1 / treble 0 differ.
    for (const auto& c : magnitudeCases)
    {
        const auto f = makeStage (c.bass, c.treble);
        // The table is rounded to three decimals, which alone can cost 0.0005 dB of the 0.0006 dB
        // allowed.
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR (decibels (analogMagnitude (f->analogDenominator, f->analogNumerator, 7, frequencies[i])),
                         c.db[i], 0.0006)
                << c.bass << " / " << c.treble << " at " << frequencies[i];
    }
}

TEST (AmpegSVTTonestackChannel1, DigitalArraysAt44100)
{
    const auto f = makeStage (0.5f, 0.5f);
    const double a[8] = {1,           -4.739940969, 8.664331217,  -6.998894993,
                         1.165333399, 1.953351328,  -1.289133017, 0.2449530354};
    const double b[8] = {0.07482174274, -0.3338381637, 0.5275342461,  -0.2311872444,
                         -0.2913803886, 0.422259187,   -0.2040226778, 0.03581329874};
    expectArrays<7> (f->digitalDenominator, a, 1e-8, "digital denominator");
    expectArrays<7> (f->digitalNumerator, b, 1e-8, "digital numerator");
    // The numerator's sum is its value at z = 1, which is DC. It has to vanish because the
    // analogue numerator has no constant term and the bilinear transform maps s = 0 to z = 1.
    double sum = 0.0;
    for (double v : f->digitalNumerator)
        sum += v;
    EXPECT_NEAR (sum, 0.0, 1e-12);
}

TEST (AmpegSVTTonestackChannel1, TaperClampsAndSourceResistanceOnlyMovesTheDenominator)
{
    // Knob 0.5 tapers to 0.1538461595773697; NaN reads as 0.995 like knob 1, negatives as 0.005.
    const auto half = makeStage (0.5f, 0.5f);
    const auto nan = makeStage (std::nanf (""), std::nanf (""));
    const auto one = makeStage (1.0f, 1.0f);
    const auto negative = makeStage (-3.0f, -3.0f);
    const auto zero = makeStage (0.0f, 0.0f);
    // Equality is exact here: clamped knobs must give the very same taper value, not merely a
    // close one.
    for (int k = 0; k <= 7; ++k)
    {
        EXPECT_EQ (nan->analogDenominator[k], one->analogDenominator[k]);
        EXPECT_EQ (negative->analogNumerator[k], zero->analogNumerator[k]);
    }
    const double tb = 0.1538461595773697;
    // The s^2 numerator term is linear in the bass taper: 23.3009 + 1059.1333 * 0.153846 =
    // 186.2445, the value in the 0.5 / 0.5 row. With the lowest taper of 0.005 it is about
    // 28.5966, as in the 0 / 0 row.
    expectRelative (half->analogNumerator[2], 23.300932113114754 + 1059.1332778688527 * tb, 1e-14, "N2");

    // No knob is set on this one, so matching numerators also show that a new stage starts with
    // both knobs at 0.5.
    AmpegSVTTonestackChannel1 shorted (0.0, 44100.0f);
    for (int k = 0; k <= 7; ++k)
    {
        EXPECT_EQ (shorted.analogNumerator[k], half->analogNumerator[k]);
        EXPECT_TRUE (std::isfinite (shorted.analogDenominator[k]));
    }
    // The constant term is the same in every row of the table and does not depend on the source
    // resistance; the s term grows with it.
    EXPECT_EQ (shorted.analogDenominator[0], 306887.868852459);
    EXPECT_LT (shorted.analogDenominator[1], half->analogDenominator[1]);
}

TEST (AmpegSVTTonestackChannel1, DigitalCascadeFollowsThePrototype)
{
    for (const auto& c : magnitudeCases)
    {
        auto stage = makeStage (c.bass, c.treble, oversampledRate);
        // Moving the unique_ptr leaves the stage at the same address, so f can still read the
        // prototype while the wrapper holds it.
        const auto* f = stage.get();
        FilterFactorizerWrapper<double, AmpegSVTTonestackChannel1, 7> wrapper (std::move (stage), 1, 0, 0, 1, 1000.0);
        expectMatchesPrototype (f->analogDenominator, f->analogNumerator, 7, oversampledRate,
                                [&] (double w) { return cascadeResponse (wrapper, w); });
    }
}
