/*
 * Compares the digital tone and level network with its analogue prototype, and the prototype's
 * coefficients with closed formulas in the two pot positions. A knob value passes through its
 * taper and a limit, becomes analogue coefficients and then digital ones, and the tests look at
 * each of these stages. The last test checks the taper curves by themselves.
 */
#include "simulation/amp/TubeScreamerToneLevelCircuit.h"

#include "simulation/amp/OverdriveTaper.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using Vantor::TubeScreamerToneLevelCircuit;

namespace
{
constexpr double pi = 3.141592653589793;

double db (std::complex<double> h)
{
    return 20.0 * std::log10 (std::abs (h));
}

std::complex<double> analogueAt (const TubeScreamerToneLevelCircuit& f, double hz)
{
    return VantorTest::analogResponse (f.analogDenominator, f.analogNumerator, 2, 2.0 * pi * hz);
}

std::complex<double> digitalAt (const TubeScreamerToneLevelCircuit& f, double hz)
{
    return VantorTest::digitalResponse (f.digitalDenominator, f.digitalNumerator, 2, 2.0 * pi * hz / f.sampleRate);
}
} // namespace

// The digital network against its analogue prototype from 20 Hz to 20 kHz on the bilinear axis (the
// analogue response at 2 fs tan(w / 2)): far inside 0.1 dB, across both pots, at every rate the chain
// runs at. (Without prewarping the plain axis differs by up to 11 dB at 20 kHz at 44.1 kHz.)
TEST (TubeScreamerToneLevelCircuit, DigitalFollowsTheAnalogueNetwork)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 176400.0f, 192000.0f})
        for (float tone : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
            for (float level : {0.05f, 0.5f, 1.0f})
            {
                TubeScreamerToneLevelCircuit f (rate);
                // Index 0 is tone and index 1 is level. The coefficients are read right after
                // these calls, with no block processed in between.
                f.setParameter (0, tone, true);
                f.setParameter (1, level, true);
                double worstWarped = 0.0;
                // Steps of 5 percent give 142 frequencies spaced evenly on a logarithmic axis.
                for (double hz = 20.0; hz <= 20000.0; hz *= 1.05)
                {
                    // The bilinear transform squeezes the whole analogue axis below half the
                    // sample rate, so each digital frequency must meet its own analogue one. At
                    // 44.1 kHz, 20 kHz corresponds to about 95.4 kHz.
                    const double warped = 2.0 * rate * std::tan (pi * hz / rate) / (2.0 * pi);
                    worstWarped =
                        std::fmax (worstWarped, std::fabs (db (digitalAt (f, hz)) - db (analogueAt (f, warped))));
                }
                EXPECT_LT (worstWarped, 1e-9) << rate << " tone " << tone << " level " << level;
            }
}

TEST (TubeScreamerToneLevelCircuit, LevelPotAloneSetsTheDcGain)
{
    TubeScreamerToneLevelCircuit f (48000.0f);
    f.setParameter (1, 1.0f, true);
    const double full = f.analogNumerator[0] / f.analogDenominator[0];
    // Knob 1 acts as 0.995: 1.02e19 * 0.995 / (1.122e19 + 2.2e18 * 0.995 * 0.005) = 0.9037. A pot
    // that reached 1 would give 0.909 and fail.
    EXPECT_NEAR (full, 0.904, 0.001);
    for (float tone : {0.0f, 0.3f, 1.0f})
    {
        f.setParameter (0, tone, true);
        // Exact equality holds only if tone stays out of both constant coefficients. The digital
        // gain agrees because the bilinear transform maps DC to DC.
        EXPECT_EQ (f.analogNumerator[0] / f.analogDenominator[0], full);
        EXPECT_NEAR (std::abs (digitalAt (f, 0.0)), full, 1e-12);
    }
    // The pots stop short of their ends: knob 0 acts as 0.005.
    f.setParameter (1, 0.0f, true);
    const double v = 0.005;
    EXPECT_DOUBLE_EQ (f.analogNumerator[0], 1.02e19 * v);
    // The v * (1 - v) term is zero at both ends of the pot and largest in the middle, so the level
    // also changes the denominator.
    EXPECT_DOUBLE_EQ (f.analogDenominator[0], 1.122e19 + 2.2e18 * v * (1 - v));
}

// Tone turns the treble up: knob 1 lifts 5 kHz above knob 0, the pot taper is the S-curve.
TEST (TubeScreamerToneLevelCircuit, ToneTurnsTheTrebleUp)
{
    TubeScreamerToneLevelCircuit dark (48000.0f), bright (48000.0f);
    dark.setParameter (0, 0.0f, true);
    bright.setParameter (0, 1.0f, true);
    EXPECT_GT (db (analogueAt (bright, 5000.0)) - db (analogueAt (dark, 5000.0)), 10.0);
    EXPECT_EQ (dark.toneTaper, 3);
    EXPECT_EQ (dark.levelTaper, 0);

    TubeScreamerToneLevelCircuit tapered (48000.0f);
    tapered.setParameter (0, 0.3f, true);
    // Knob 0.3 becomes (0.6 / (5.5 - 0.6 * 4.5)) / 2 = 0.107 before it enters the polynomial.
    const double t = Vantor::overdriveTaper (0.3f, 3);
    EXPECT_DOUBLE_EQ (tapered.analogNumerator[1], 0.5 * (4.9368e14 + 4.7124e16 * t - 4.488e16 * t * t));
}

TEST (OverdriveTaper, KindsWithTheConstantFiveAndAHalf)
{
    const float c = 5.5f;
    for (float a : {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 1.0f})
    {
        // Kind 1 rises slowly and kind 2 is its mirror image: at 0.5 they give 0.154 and 0.846.
        EXPECT_FLOAT_EQ (Vantor::overdriveTaper (a, 1), a / (c - (c - 1) * a));
        EXPECT_FLOAT_EQ (Vantor::overdriveTaper (a, 2), c * a / ((c - 1) * a + 1));
        // Kind 3 joins a halved kind 1 to a halved kind 2, so it is flat at the ends and steep in
        // the middle: 0.3 gives 0.107 and 0.7 gives 0.893. Kind 4 swaps the halves and is flat in
        // the middle. Both pass through 0.5 at 0.5.
        const float s3 =
            a < 0.5f ? (2 * a / (c - 2 * a * (c - 1))) / 2 : ((2 * a - 1) * c / ((2 * a - 1) * (c - 1) + 1) + 1) / 2;
        const float s4 =
            a < 0.5f ? (2 * a * c / (2 * a * (c - 1) + 1)) / 2 : ((2 * a - 1) / (c - (2 * a - 1) * (c - 1)) + 1) / 2;
        EXPECT_FLOAT_EQ (Vantor::overdriveTaper (a, 3), s3);
        EXPECT_FLOAT_EQ (Vantor::overdriveTaper (a, 4), s4);
        // Kinds 5 and 6 are two straight lines that meet at 0.1 and 0.9 in the middle of the knob.
        EXPECT_FLOAT_EQ (Vantor::overdriveTaper (a, 5), a <= 0.5f ? 0.2f * a : 0.1f + 1.8f * (a - 0.5f));
        EXPECT_FLOAT_EQ (Vantor::overdriveTaper (a, 6), a <= 0.5f ? 1.8f * a : 0.9f + 0.2f * (a - 0.5f));
        // Kind 0 and a number without a curve both return the knob unchanged.
        EXPECT_EQ (Vantor::overdriveTaper (a, 0), a);
        EXPECT_EQ (Vantor::overdriveTaper (a, 9), a);
    }
}
