/*
 * Tests the envelope follower on which dynamics effects build: threshold conversion, time
 * constants, and the choice between attack and release. Two detectors supply coefficients, while
 * the envelope itself is one shared value in the processor.
 */
#include "effects/BaseDynamicProcessor.h"

#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <limits>

using Vantor::BaseDynamicProcessor;

TEST (BaseDynamicProcessor, ThresholdInDecibelsAndLinear)
{
    BaseDynamicProcessor<double> p (44100.0f, 10.0, 100.0, 0.0);
    p.setThreshold (-60.0);
    EXPECT_EQ (p.getThreshold(), -60.0);
    // -60 dB is 10^(-60 / 20) = 0.001 in amplitude.
    EXPECT_NEAR (p.thresholdLinear, 0.001, 1e-15);
}

TEST (BaseDynamicProcessor, TimesUseTheStoredRateAndFollowLaterRateChanges)
{
    BaseDynamicProcessor<double> p (44100.0f, 10.0, 100.0, 0.0);
    p.setAttackAndRelease (5.0, 50.0);
    // 5 ms at 44100 Hz is 220.5 samples, giving 1 - exp(-1 / 220.5), about 0.0045. The times are
    // kept in milliseconds, so a new rate can recompute both coefficients.
    EXPECT_EQ (p.attack.coefficient, 1.0 - std::exp (-1000.0 / (44100.0 * 5.0)));
    p.setSampleRate (96000.0f);
    EXPECT_EQ (p.getAttack(), 5.0);
    EXPECT_EQ (p.getRelease(), 50.0);
    EXPECT_EQ (p.attack.coefficient, 1.0 - std::exp (-1000.0 / (96000.0 * 5.0)));
    EXPECT_EQ (p.release.coefficient, 1.0 - std::exp (-1000.0 / (96000.0 * 50.0)));
}

TEST (BaseDynamicProcessor, RisesWithAttackFallsWithReleaseAndHoldsOnEquality)
{
    BaseDynamicProcessor<double> p (48000.0f, 1.0, 100.0, 0.0);
    const double up = p.processSample (1.0);
    // From an envelope of 0, an input of 1 moves it by exactly the attack coefficient.
    EXPECT_DOUBLE_EQ (up, p.attack.coefficient);
    EXPECT_EQ (p.processSample (up), up); // equal: release, no movement
    const double down = p.processSample (0.0);
    EXPECT_DOUBLE_EQ (down, up - up * p.release.coefficient);
    EXPECT_EQ (p.attack.envelope, 0.0); // the detectors drive the shared state only
    p.reset();
    EXPECT_EQ (p.envelope, 0.0);
}

TEST (BaseDynamicProcessor, NonFiniteInputClearsOnResetWithoutAllocating)
{
    BaseDynamicProcessor<double> p (48000.0f, 1.0, 10.0, 0.0), fresh (48000.0f, 1.0, 10.0, 0.0);
    double after = 0.0, expected = 0.0;
    EXPECT_NO_ALLOCATION ({
        p.processSample (std::nan (""));
        p.processSample (-std::numeric_limits<double>::infinity());
        p.reset();
        after = p.processSample (0.5);
        expected = fresh.processSample (0.5);
    });
    EXPECT_EQ (after, expected);
}
