/*
 * Checks a first-order high-pass against its closed-form coefficient k / (1 + k), with k = sample
 * rate / (2 pi cutoff), and its settled gain, then checks what reset restores and how non-finite
 * input is handled.
 */
#include "dsp-library/devices/CouplingHighPass.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;

TEST (CouplingHighPass, CoefficientAtTenHertz)
{
    CouplingHighPass f;
    f.init (10.0, 44100.0);
    const double k = 44100.0 / (2.0 * M_PI * 10.0);
    EXPECT_NEAR (k, 701.87, 0.01);
    EXPECT_NEAR (f.getCoefficient(), k / (1.0 + k), 1e-15);
    EXPECT_NEAR (f.getCoefficient(), 0.998577, 1e-6);
    // Doubling the rate doubles k, and doubling the cutoff then halves it again, so the
    // coefficient returns to its first value. Each setter has to keep the other quantity.
    f.setSampleRate (88200.0);
    EXPECT_NEAR (f.getCoefficient(), 2.0 * k / (1.0 + 2.0 * k), 1e-15);
    f.setCutoffFrequency (20.0);
    EXPECT_NEAR (f.getCoefficient(), k / (1.0 + k), 1e-15);
}

TEST (CouplingHighPass, SettledGainFollowsTheAnalogueHighPass)
{
    for (double hz : {10.0, 100.0})
    {
        CouplingHighPass f;
        f.init (10.0, 48000.0);
        const double w = 2.0 * M_PI * hz / 48000.0;
        // Two seconds let the start-up transient die away before one second of peaks is measured.
        const int settle = 48000 * 2, measure = 48000;
        double peak = 0.0;
        for (int n = 0; n < settle + measure; ++n)
        {
            const double y = f.processSample (std::sin (w * n));
            if (n >= settle)
                peak = std::max (peak, std::abs (y));
        }
        const double ratio = hz / 10.0;
        // At the cutoff the ratio is 1 and the gain about 0.707; at ten times the cutoff it is
        // about 0.995.
        EXPECT_NEAR (peak, ratio / std::sqrt (1.0 + ratio * ratio), 2e-3) << hz;
    }
}

TEST (CouplingHighPass, PresetStateGivesNoStepAndResetRestoresIt)
{
    CouplingHighPass f;
    f.init (10.0, 44100.0);
    // The third argument makes this the state that reset returns to.
    f.setState (250.0, 0.0, true);
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (f.processSample (250.0), 0.0);
    for (int n = 0; n < 100; ++n)
        f.processSample (260.0);
    f.reset();
    EXPECT_EQ (f.getPreviousInput(), 250.0);
    EXPECT_EQ (f.getPreviousOutput(), 0.0);
    EXPECT_EQ (f.processSample (250.0), 0.0);
    // An unsaved state is not restored by reset.
    f.setState (1.0, 2.0, false);
    f.reset();
    EXPECT_EQ (f.getPreviousInput(), 250.0);
}

TEST (CouplingHighPass, NonFiniteInputDoesNotPoisonTheState)
{
    CouplingHighPass f;
    f.init (10.0, 44100.0);
    f.setState (100.0, 0.0, true);
    for (double bad : {std::nan (""), HUGE_VAL, -HUGE_VAL})
    {
        EXPECT_TRUE (std::isfinite (f.processSample (bad)));
        EXPECT_EQ (f.getPreviousInput(), 100.0);
    }
    // An output of exactly 0 shows that the previous output also survived the bad samples.
    EXPECT_EQ (f.processSample (100.0), 0.0);
}
