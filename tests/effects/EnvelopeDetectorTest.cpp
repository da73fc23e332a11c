/*
 * Checks three level followers: one that approaches its input with a single time constant, one
 * that rises at once and falls with its time, and one that holds the largest magnitude until
 * cleared. Each follower keeps its state between calls, so a signal cut into blocks must end at
 * the same value as one pass or as single samples. Comparisons between two forms are exact, while
 * those against a time constant allow a tolerance.
 */
#include "effects/EnvelopeDetector.h"
#include "effects/PeakDetector.h"
#include "effects/PeakHolder.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using Vantor::EnvelopeDetector;
using Vantor::PeakDetector;
using Vantor::PeakHolder;

namespace
{
// Samples of a unit step until the follower has covered 1 - 1/e of the way.
template<typename T>
int samplesToOneTimeConstant (EnvelopeDetector<T>& d)
{
    // Expects a follower at zero. The loop does not count the sample that crosses the threshold,
    // so one is added on return.
    int n = 0;
    while (d.processSample (T (1)) < T (1) - std::exp (T (-1)))
        ++n;
    return n + 1;
}
} // namespace

TEST (EnvelopeDetector, StepCoversOneMinusOneOverEAfterItsTimeAtEveryRate)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
        for (double ms : {1.0, 10.0, 200.0})
        {
            EnvelopeDetector<double> d (rate, ms);
            // The time in samples, for example 441 for 10 ms at 44100 Hz. One sample of tolerance
            // is needed because the crossing falls on a whole sample, while 1 ms is 44.1.
            const double expected = rate * ms / 1000.0;
            EXPECT_NEAR (samplesToOneTimeConstant (d), expected, 1.0) << rate << " Hz, " << ms << " ms";
        }
}

TEST (EnvelopeDetector, RateChangeKeepsTimeAndEnvelope)
{
    EnvelopeDetector<float> d (44100.0f, 50.0f);
    d.setValue (0.25f);
    d.setSampleRate (96000.0f);
    EXPECT_EQ (d.timeMs, 50.0f);
    EXPECT_EQ (d.envelope, 0.25f);
    // A new rate only recomputes the coefficient from the stored time. Here the exponent is
    // -1/4800, as 50 ms are 4800 samples at 96000 Hz.
    EXPECT_FLOAT_EQ (d.coefficient, 1.0f - std::exp (-1000.0f / (96000.0f * 50.0f)));
}

TEST (EnvelopeDetector, StepDrivesAnOutsideStateOnly)
{
    EnvelopeDetector<double> d (44100.0, 1.0);
    double s = 0.0;
    // From 0 towards 1 one step covers exactly the coefficient. The state belongs to the caller,
    // and the detector's own envelope must not move.
    d.step (1.0, s);
    EXPECT_DOUBLE_EQ (s, d.coefficient);
    EXPECT_EQ (d.envelope, 0.0);
}

TEST (EnvelopeDetector, BlockFormsFollowMagnitudesAndResetClears)
{
    const std::vector<float> x{-1.0f, -1.0f, 0.5f, -0.25f};
    EnvelopeDetector<float> a (44100.0f, 0.05f), b (44100.0f, 0.05f);
    std::vector<float> out (x.size());
    a.processBlockAbs (x.data(), out.data(), (int)x.size());
    b.analyseBlock (x.data(), (int)x.size());
    // One form writes the envelope for each sample, the other only keeps the last one; both must
    // end on the same value.
    EXPECT_EQ (b.envelope, out.back());
    // Both inputs so far are negative, so a positive envelope shows that magnitudes are followed.
    EXPECT_GT (out[1], 0.0f);
    a.reset();
    EXPECT_EQ (a.envelope, 0.0f);
}

TEST (PeakDetector, MeterHoldsThePeakThenFallsWithItsTime)
{
    PeakDetector<float> meter;
    // The defaults are 44100 Hz and 200 ms, which makes 8820 samples.
    EXPECT_FLOAT_EQ (meter.coefficient, 1.0f - std::exp (-1000.0f / (44100.0f * 200.0f)));
    std::vector<float> block (256, 0.1f);
    block[100] = -0.8f;
    meter.analyseBlock (block.data(), (int)block.size());
    // A fall step takes at most 0.8 times the coefficient, so 156 such steps, about 0.014, bound
    // the loss from above.
    EXPECT_NEAR (meter.envelope, 0.8f, 0.8f * 156.0f * meter.coefficient); // 155 samples of fall since the peak
    meter.setValue (0.0f);
    const float peak[1] = {-0.8f};
    meter.analyseBlock (peak, 1);
    // Exact equality: a rise takes a single sample and has no smoothing.
    EXPECT_EQ (meter.envelope, 0.8f);
    std::vector<float> silence (8820, 0.0f);
    meter.analyseBlock (silence.data(), (int)silence.size());
    // 8820 samples of silence are one full time constant, so the level ends near 0.8 / e, about
    // 0.294.
    EXPECT_NEAR (meter.envelope, 0.8f * std::exp (-1.0f), 1e-3f);
}

// The meters' block form takes the very steps of the sample form.
TEST (PeakDetector, BlockFormEqualsTheSampleSteps)
{
    std::vector<float> x (1000);
    // Every 97th sample is scaled up sixfold, which mixes sudden rises with stretches of falling.
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin (0.01f * (float)i) * (i % 97 == 0 ? 3.0f : 0.5f);
    PeakDetector<float> block (48000.0f), samples (48000.0f);
    // The uneven split shows that the envelope carries over from one block to the next.
    block.analyseBlock (x.data(), 700);
    block.analyseBlock (x.data() + 700, 300);
    // The sample form takes magnitudes, so the sign is removed here, which the block form does
    // itself.
    for (float v : x)
        samples.processSample (std::abs (v));
    EXPECT_EQ (block.envelope, samples.envelope);
    EXPECT_GT (block.envelope, 0.0f);
}

// Two meters read in one loop take the very steps of their own block passes, each at its own rate.
TEST (PeakDetector, PairedBlocksEqualEachMetersOwnPass)
{
    std::vector<float> x (700), y (700);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        x[i] = std::sin (0.013f * (float)i) * (i % 61 == 0 ? 2.0f : 0.4f);
        y[i] = std::cos (0.007f * (float)i) * (i % 89 == 0 ? -1.5f : 0.3f);
    }
    // The pairs differ in rate, time and starting value, so a mixed-up coefficient or state would
    // show.
    PeakDetector<float> a (48000.0f), b (96000.0f, 50.0f), ownA (48000.0f), ownB (96000.0f, 50.0f);
    a.setValue (0.2f);
    ownA.setValue (0.2f);
    PeakDetector<float>::analyseBlocks (a, x.data(), b, y.data(), 300);
    PeakDetector<float>::analyseBlocks (a, x.data() + 300, b, y.data() + 300, 400);
    ownA.analyseBlock (x.data(), (int)x.size());
    ownB.analyseBlock (y.data(), (int)y.size());
    EXPECT_EQ (a.envelope, ownA.envelope);
    EXPECT_EQ (b.envelope, ownB.envelope);
    // Guards the two equalities above: with equal envelopes a swap of the meters would go
    // unnoticed.
    EXPECT_NE (a.envelope, b.envelope);
}

TEST (PeakDetector, StepRisesAtOnceOnAnOutsideState)
{
    PeakDetector<float> d;
    float s = 0.1f;
    d.step (0.7f, s);
    EXPECT_EQ (s, 0.7f);
    // The fall is gradual, so after one silent sample the state is only a little below 0.7.
    d.step (0.0f, s);
    EXPECT_LT (s, 0.7f);
    EXPECT_EQ (d.envelope, 0.0f);
}

TEST (PeakHolder, HoldsTheLargestMagnitudeUntilCleared)
{
    PeakHolder<float> holder;
    const float x[3] = {-0.9f, 0.3f, 0.5f};
    holder.processBlock (x, 3);
    EXPECT_EQ (holder.getPeak(), 0.9f);
    const float quieter[1] = {0.2f};
    // A quieter block must not lower the held peak; only clear() does.
    holder.processBlock (quieter, 1);
    EXPECT_EQ (holder.getPeak(), 0.9f);
    holder.clear();
    EXPECT_EQ (holder.getPeak(), 0.0f);
    holder.processBlock (quieter, 1);
    EXPECT_EQ (holder.getPeak(), 0.2f);
}

// Any length and any place of the largest value, NaNs skipped as fmax skips them: the same peak as
// the plain running fmax.
TEST (PeakHolder, EveryLengthHoldsThePeakOfTheRunningFmax)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> x = {0.1f, -0.7f, nan, 0.3f, -0.2f, 0.65f, nan, -0.05f, 0.69f, 0.0f, -0.0f, 0.4f, 0.2f};
    for (int rotation = 0; rotation < (int)x.size(); ++rotation)
    {
        // One place further on each round, so each value, the NaNs included, comes first once, and
        // n runs from the empty block to the full length.
        std::rotate (x.begin(), x.begin() + 1, x.end());
        for (int n = 0; n <= (int)x.size(); ++n)
        {
            PeakHolder<float> holder;
            // A small peak held beforehand. An empty block, or a single NaN, must leave this 0.01
            // standing.
            const float start[1] = {0.01f};
            holder.processBlock (start, 1);
            holder.processBlock (x.data(), n);
            // std::fmax returns the other operand when one is NaN, so the reference never becomes
            // NaN.
            float expected = 0.01f;
            for (int i = 0; i < n; ++i)
                expected = std::fmax (expected, std::fabs (x[(std::size_t)i]));
            EXPECT_EQ (holder.getPeak(), expected) << rotation << " " << n;
        }
    }
}

TEST (PeakHolder, AClearDuringABlockIsCarriedOutByTheNextBlock)
{
    PeakHolder<float> holder;
    const float loud[1] = {0.9f}, quiet[1] = {0.1f};
    holder.processBlock (loud, 1);
    // A block that read the held peak before the clear stores its maximum after it ...
    holder.clear();
    // Plays the late store of another thread by hand, in a fixed order. Zeroing the peak alone
    // would be undone here, so the clear must be remembered apart from the value.
    holder.peak.store (0.9f);
    // ... and the next block starts again from zero.
    holder.processBlock (quiet, 1);
    EXPECT_EQ (holder.getPeak(), 0.1f);
}

TEST (EnvelopeDetector, NonFiniteInputClearsOnResetWithoutAllocating)
{
    EnvelopeDetector<double> e (48000.0f, 5.0);
    PeakDetector<float> p;
    std::vector<float> block (64, 0.5f);
    block[10] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NO_ALLOCATION ({
        e.processSample (std::numeric_limits<double>::infinity());
        e.processSample (std::numeric_limits<double>::quiet_NaN());
        p.analyseBlock (block.data(), (int)block.size());
        e.reset();
        p.reset();
        e.processSample (1.0);
        p.analyseBlock (block.data(), 5);
    });
    // Starting from zero again, a step to 1 gives the coefficient itself; a leftover NaN would
    // fail the comparison.
    EXPECT_DOUBLE_EQ (e.envelope, e.coefficient);
    // Only the first five samples are read, so the NaN at index 10 is not reached.
    EXPECT_EQ (p.envelope, 0.5f);
}
