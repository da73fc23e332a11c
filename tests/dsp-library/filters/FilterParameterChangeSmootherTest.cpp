/*
 * Checks the parameter smoother around a small third-order filter whose coefficients follow one
 * knob, so that glide steps can be counted as coefficient computations. A test sets a target on
 * the smoother, feeds samples, since the glide moves on with processed samples and not with time,
 * and then reads the wrapped filter's knob through getFilter(). Where outputs are compared, the
 * expected ones come from a bare twin filter on the same knob value or from a second smoother. The
 * knob starts at 0.5, and the expected step counts follow from that.
 */
#include "dsp-library/filters/FilterParameterChangeSmoother.h"
#include "dsp-library/filters/ParametricIIRFilter.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// An interstage-like high-pass of order 3 whose corner follows its one knob; counts computations.
class Interstage : public VantorLib::ParametricIIRFilter<double, 3, 1, VantorLib::TDFII, 0>
{
public:
    // The call stands in this body and not in a base constructor, where a virtual call would not
    // reach the override below. By now the member initialiser has also set computations to 0, so
    // nothing counted here is lost.
    explicit Interstage (float rate) : ParametricIIRFilter (rate) { initialiseParameters(); }

    void computeCoefficients() override
    {
        ++computations;
        // The corner runs linearly from 20 Hz at knob 0 to 2020 Hz at knob 1; the starting knob of
        // 0.5 gives 1020 Hz. The leading factor turns hertz into radians per second.
        const double w = 6.283185307179586 * (20.0 + 2000.0 * parameterValues[0]);
        // (s / (s + w))^3
        analogDenominator[0] = w * w * w;
        analogDenominator[1] = 3.0 * w * w;
        analogDenominator[2] = 3.0 * w;
        analogDenominator[3] = 1.0;
        analogNumerator[0] = analogNumerator[1] = analogNumerator[2] = 0.0;
        analogNumerator[3] = 1.0;
        // Must come last, because it derives the digital coefficients from the analogue arrays
        // filled above.
        updateDigitalCoefficients();
    }

    int computations = 0;
};

using Smoother = VantorLib::FilterParameterChangeSmoother<double, Interstage>;

std::unique_ptr<Smoother> makeSmoother (float rate)
{
    // The glide ends once the knob is within 0.001 of its target, and each step covers 0.01 of the
    // remaining distance. The smoother takes ownership of the filter, so tests reach it only
    // through getFilter().
    return std::make_unique<Smoother> (std::make_unique<Interstage> (rate), 0.001f, 0.01f);
}

// Samples until the glide ends, with a bound.
int runUntilSettled (Smoother& s)
{
    int samples = 0;
    // Without the bound, a glide that never ended would hang the test; with it, the count of
    // 100000 makes the caller's comparison fail. A settled smoother yields 0.
    while (s.isSmoothing() && samples < 100000)
    {
        s.processSample (0.0);
        ++samples;
    }
    return samples;
}
} // namespace

TEST (FilterParameterChangeSmoother, NewSmootherIsSettledAndTransparent)
{
    auto s = makeSmoother (44100.0f);
    Interstage twin (44100.0f);
    EXPECT_FALSE (s->isSmoothing());
    for (double x : {1.0, 0.0, -0.5, 0.25, 0.0})
        EXPECT_EQ (s->processSample (x), twin.processSample (x));
    // Building the smoother costs one computation, and the five samples add none because no glide
    // is running.
    EXPECT_EQ (s->getFilter().computations, 1);
    EXPECT_EQ (s->getSampleRate(), 44100.0f);
}

TEST (FilterParameterChangeSmoother, StepCounts)
{
    // The distance shrinks by 0.99 per step, so from 0.5 to 1 it is 0.5 * 0.99^n, which first
    // drops below 0.001 at n = 619. Starting from a distance of 1 takes 688. A target equal to the
    // knob still costs one step, in which the smoother finds that it has arrived.
    struct Case
    {
        float from, to;
        int steps;
    };
    // 1 % of the remaining distance per step until within 0.001.
    const Case cases[]{{0.5f, 1.0f, 619}, {0.5f, 0.0f, 619}, {0.0f, 1.0f, 688}, {0.5f, 0.5f, 1}};
    for (const auto& c : cases)
    {
        auto s = makeSmoother (44100.0f);
        if (c.from != 0.5f)
        {
            // A glide alone would stop up to 0.001 short of the starting value, so the knob is
            // also set directly on the wrapped filter. The run that follows then only has to end
            // the smoothing state.
            s->setParameter (0, c.from);
            s->getFilter().setParameter (0, c.from, true);
            runUntilSettled (*s);
        }
        // Taken after the setup, so that its computations do not count towards the measured glide.
        const int before = s->getFilter().computations;
        s->setParameter (0, c.to);
        EXPECT_EQ (runUntilSettled (*s), c.steps) << c.from << " to " << c.to;
        EXPECT_EQ (s->getFilter().computations - before, c.steps);
        EXPECT_NEAR (s->getFilter().parameterValues[0], c.to, 0.001f);
    }
    auto s = makeSmoother (44100.0f);
    s->setParameter (0, 1.0f);
    runUntilSettled (*s);
    EXPECT_NEAR (s->getFilter().parameterValues[0], 0.99901f, 1e-5f) << "stops short of the target";
}

TEST (FilterParameterChangeSmoother, IntervalFollowsTheRate)
{
    struct Case
    {
        float rate;
        int interval;
    };
    for (const auto& c : {Case{22050.0f, 1}, Case{48000.0f, 1}, Case{88200.0f, 2}, Case{96000.0f, 2},
                          Case{176400.0f, 4}, Case{192000.0f, 4}})
    {
        // The interval is the rate divided by 44100, truncated and at least 1: 96000 / 44100 =
        // 2.18 gives 2, and 22050 / 44100 = 0.5 gives 1. It must come out the same whether the
        // rate is set later or passed at construction.
        auto s = makeSmoother (44100.0f);
        s->setSampleRate (c.rate);
        EXPECT_EQ (s->getUpdateInterval(), c.interval) << c.rate;
        EXPECT_EQ (s->getSampleRate(), c.rate);
        EXPECT_EQ (makeSmoother (c.rate)->getUpdateInterval(), c.interval);
    }
    // Rates no interval can stand for convert without undefined behaviour: the truncation saturates.
    for (const auto& c : {Case{NAN, 1}, Case{-44100.0f, 1}, Case{1e30f, INT_MAX}, Case{INFINITY, INT_MAX}})
    {
        auto s = makeSmoother (44100.0f);
        s->setSampleRate (c.rate);
        EXPECT_EQ (s->getUpdateInterval(), c.interval) << c.rate;
    }

    // The counter is never reset: after a completed run at interval 4 (619 steps, counter 2473),
    // the next change steps first on its fourth sample.
    auto s = makeSmoother (176400.0f);
    s->setParameter (0, 1.0f);
    // The very first sample already steps, and the other 618 steps follow four samples apart,
    // which makes 2473 samples.
    EXPECT_EQ (runUntilSettled (*s), 618 * 4 + 1);
    s->setParameter (0, 0.2f);
    const int before = s->getFilter().computations;
    // 2473 leaves a remainder of 1 when divided by 4, so three samples pass before the counter
    // reaches 2476 and a step is due.
    for (int i = 0; i < 3; ++i)
        s->processSample (0.0);
    EXPECT_EQ (s->getFilter().computations, before);
    s->processSample (0.0);
    EXPECT_EQ (s->getFilter().computations, before + 1);
}

TEST (FilterParameterChangeSmoother, NewTargetMidRunContinuesFromTheCurrentKnob)
{
    auto s = makeSmoother (44100.0f);
    s->setParameter (0, 1.0f);
    for (int i = 0; i < 100; ++i)
        s->processSample (0.0);
    // After 100 steps the knob is near 1 - 0.5 * 0.99^100 = 0.82, well short of the first target.
    const float knob = s->getFilter().parameterValues[0];
    EXPECT_GT (knob, 0.6f);
    s->setParameter (0, 0.0f);
    s->processSample (0.0);
    // With target 0 the step 0.99 * knob + 0.01 * target leaves just 0.99 * knob. A glide
    // restarted from 0.5 or from the old target would miss this value.
    EXPECT_FLOAT_EQ (s->getFilter().parameterValues[0], 0.99f * knob);
    runUntilSettled (*s);
    EXPECT_NEAR (s->getFilter().parameterValues[0], 0.0f, 0.001f);
}

TEST (FilterParameterChangeSmoother, ResetMidRunKeepsGliding)
{
    auto s = makeSmoother (44100.0f);
    Interstage twin (44100.0f);
    s->setParameter (0, 0.9f);
    for (int i = 0; i < 50; ++i)
        s->processSample (i == 0 ? 1.0 : 0.3);
    // The samples before have left the filter memory non-zero, so there is something to clear; the
    // glide state must survive.
    s->reset();
    EXPECT_TRUE (s->isSmoothing());
    // From here the wrapped stage runs from a cleared memory with the knob of the next step.
    twin.setParameter (0, 0.99f * s->getFilter().parameterValues[0] + 0.01f * 0.9f, true);
    // Equality holds only if the step is taken before the sample is filtered, as the twin already
    // has the stepped knob.
    EXPECT_EQ (s->processSample (1.0), twin.processSample (1.0));
}

TEST (FilterParameterChangeSmoother, BlockEqualsSamplesIncludingSteps)
{
    auto byBlock = makeSmoother (96000.0f), bySample = makeSmoother (96000.0f);
    byBlock->setParameter (0, 0.05f);
    bySample->setParameter (0, 0.05f);
    std::vector<double> in (300), out (300);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin (0.05 * (double)i);
    // At interval 2 the 300 samples hold 150 steps, while this glide needs about 608, so
    // coefficients keep changing inside the block up to its end.
    byBlock->processBlock (in.data(), out.data(), (int)in.size());
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ (out[i], bySample->processSample (in[i]));
    EXPECT_EQ (byBlock->getFilter().computations, bySample->getFilter().computations);
}

TEST (FilterParameterChangeSmoother, ImpulseResponseShowsTheCurrentStep)
{
    auto s = makeSmoother (44100.0f);
    s->setParameter (0, 0.0f);
    for (int i = 0; i < 10; ++i)
        s->processSample (0.0);
    Interstage twin (44100.0f);
    twin.setParameter (0, s->getFilter().parameterValues[0], true);
    std::vector<double> a (32), b (32);
    // The response must belong to the knob reached after ten steps, about 0.45, and not to the
    // target 0.
    s->getImpulseResponse (a.data(), 32, 44100.0f);
    twin.getImpulseResponse (b.data(), 32, 44100.0f);
    EXPECT_EQ (a, b);
}

TEST (FilterParameterChangeSmoother, GlidingDoesNotAllocate)
{
    auto s = makeSmoother (44100.0f);
    EXPECT_NO_ALLOCATION (s->setParameter (0, 0.8f));
    std::vector<double> block (256, 0.5);
    EXPECT_NO_ALLOCATION (s->processBlock (block.data(), block.data(), 256));
    EXPECT_NO_ALLOCATION (s->processSample (0.1));
    // The glide needs about 568 steps and only 257 samples were run, so the calls measured above
    // really included coefficient updates.
    EXPECT_TRUE (s->isSmoothing());
}

// A target set from another thread while the audio thread finishes a glide is never lost.
TEST (FilterParameterChangeSmoother, TargetsFromAnotherThreadAreAllReached)
{
    auto s = makeSmoother (44100.0f);
    std::atomic<bool> done{false};
    std::thread knob (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                // The two targets lie 0.0005 apart, less than the settling distance of 0.001, so
                // glides end after few samples and new targets often arrive just as one is ending.
                s->setParameter (0, (i % 2) ? 0.3f : 0.3005f);
                std::this_thread::yield();
            }
            s->setParameter (0, 0.7f);
            done = true;
        });
    // done is set after the final target, so this loop cannot end before 0.7 has been handed over.
    // If that target were lost, the knob would stay near 0.3.
    while (!done)
        s->processSample (0.0);
    knob.join();
    runUntilSettled (*s);
    EXPECT_NEAR (s->getFilter().parameterValues[0], 0.7f, 0.001f);
}
