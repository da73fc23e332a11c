/*
 * Checks a stereo reverb core through its public parts: the delay lengths, taps and coefficients
 * that follow from rate and parameters, and the sound it makes from an impulse or a short tone.
 * makeCore gives most tests a core with known settings, stageLengths and tankLengths read its
 * integer lengths, and impulseEnvelope turns its output into one level per time window. A core
 * carries its state from call to call, so tests that compare outputs use separate cores or reset
 * first.
 */
#include "effects/DattorroReverb.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Reverb = Vantor::DattorroReverb<double>;

namespace
{
// Set as the effect sets its cores: every parameter, reverb only.
std::unique_ptr<Reverb> makeCore (float rate, double decay = 0.5, double size = 1.0)
{
    auto r = std::make_unique<Reverb>();
    // Indices used by the tests below: 0 is the pre-delay in milliseconds, 3 the decay, 5 the
    // density, 6 the size and 8 the dry share, here 0 so that the input itself never reaches the
    // output.
    const double values[10] = {0.0, 0.5, 1.0, decay, 0.5, 0.45, size, 1.0, 0.0, 1.0};
    for (int i = 0; i < 10; ++i)
        r->setParameter (i, values[i]);
    // A new core already runs at 44100 Hz. Another rate is set after the parameters, so the
    // lengths they gave must be carried over to it.
    if (rate != 44100.0f)
        r->setSampleRate (rate);
    return r;
}

// The order here is the order of Case::stages and of the expected vector in the size test; change
// them together.
std::vector<int> stageLengths (const Reverb& r)
{
    return {r.inputDiffuser1.getDelaySamples(),     r.inputDiffuser2.getDelaySamples(),
            r.inputDiffuser3.getDelaySamples(),     r.inputDiffuser4.getDelaySamples(),
            r.modulatedDiffuser1.getDelaySamples(), r.decayDiffuser1.getDelaySamples(),
            r.modulatedDiffuser2.getDelaySamples(), r.decayDiffuser2.getDelaySamples()};
}

std::vector<int> tankLengths (const Reverb& r)
{
    return {r.delayA.getDelaySamples(), r.delayB.getDelaySamples(), r.delayC.getDelaySamples(),
            r.delayD.getDelaySamples()};
}

// RMS of each consecutive window of the stereo output after an impulse.
std::vector<double> impulseEnvelope (Reverb& r, int windows, int window)
{
    // The impulse is only in the first window. The core keeps ringing between calls, so entry w
    // covers the samples from w * window on.
    const auto n = size_t (window);
    std::vector<double> in (n, 0.0), left (n), right (n), rms;
    in[0] = 1.0;
    for (int w = 0; w < windows; ++w)
    {
        r.processStereo (in.data(), in.data(), left.data(), right.data(), window);
        in[0] = 0.0;
        double e = 0.0;
        for (int i = 0; i < window; ++i)
            e += left[size_t (i)] * left[size_t (i)] + right[size_t (i)] * right[size_t (i)];
        // The sum runs over two channels, hence the mean over 2 * window values.
        rms.push_back (std::sqrt (e / (2.0 * window)));
    }
    return rms;
}
} // namespace

TEST (DattorroReverb, LengthsAtThreeRates)
{
    struct Case
    {
        float rate;
        std::vector<int> stages, tank;
        int excursion;
    };
    // Rows describe the same times at different rates: a first tank length of 6599 samples at
    // 44100 Hz and 14365 at 96000 Hz are both about 149.6 ms.
    const Case cases[] = {
        {44100.0f, {211, 159, 562, 411, 1020, 2668, 1370, 3936}, {6599, 5513, 6249, 4687}, 24},
        {48000.0f, {230, 173, 612, 447, 1110, 2904, 1491, 4284}, {7183, 6000, 6802, 5102}, 26},
        {96000.0f, {459, 346, 1223, 894, 2220, 5807, 2981, 8568}, {14365, 12000, 13603, 10203}, 52},
    };
    for (const auto& c : cases)
    {
        auto r = makeCore (c.rate);
        EXPECT_EQ (stageLengths (*r), c.stages) << c.rate;
        EXPECT_EQ (tankLengths (*r), c.tank) << c.rate;
        EXPECT_EQ (r->getExcursionSamples(), c.excursion) << c.rate;
        EXPECT_DOUBLE_EQ (r->getOutputTap (0), 8.93787 * c.rate / 1000.0) << c.rate;
        EXPECT_DOUBLE_EQ (r->getOutputTap (13), 4.06572 * c.rate / 1000.0) << c.rate;
        EXPECT_DOUBLE_EQ (r->earlyLeft.getTapPosition (0), 19.7 * c.rate / 1000.0) << c.rate;
    }
}

// Lengths are whole samples, so converting one rounded length into the next could drift by a
// sample per change. Returning to 44100 Hz must give the first values again.
TEST (DattorroReverb, RateChangesThereAndBackKeepTheLengths)
{
    auto r = makeCore (44100.0f);
    const auto stages = stageLengths (*r), tank = tankLengths (*r);
    for (float rate : {48000.0f, 96000.0f, 44100.0f, 48000.0f, 44100.0f})
        r->setSampleRate (rate);
    EXPECT_EQ (stageLengths (*r), stages);
    EXPECT_EQ (tankLengths (*r), tank);
}

// The points fit decay + 0.15 held between 0.25 and 0.5: 0.0 gives 0.15, raised to 0.25; 0.2 gives
// 0.35; 0.9 gives 1.05, lowered to 0.5.
TEST (DattorroReverb, DecayDiffuserCoefficients)
{
    Reverb r;
    for (auto [decay, g] : {std::pair{0.0, 0.25}, {0.2, 0.35}, {0.9, 0.5}})
    {
        r.setParameter (3, decay);
        EXPECT_DOUBLE_EQ (r.decayDiffuser1.coefficient, g);
        EXPECT_DOUBLE_EQ (r.decayDiffuser2.coefficient, g);
    }
}

TEST (DattorroReverb, PreDelayLengths)
{
    Reverb r;
    // The default is 10 ms, 441 samples at 44100 Hz. Zero milliseconds still leaves one sample,
    // and 200 ms at 48000 Hz is 9600.
    EXPECT_EQ (r.preDelay.getDelaySamples(), 441);
    r.setParameter (0, 0.0);
    EXPECT_EQ (r.preDelay.getDelaySamples(), 1);
    r.setSampleRate (48000.0f);
    r.setParameter (0, 200.0);
    EXPECT_EQ (r.preDelay.getDelaySamples(), 9600);
    EXPECT_EQ (r.getParameter (0), 200.0);
}

TEST (DattorroReverb, BandwidthOnePassesAndZeroMutes)
{
    Reverb r;
    r.setParameter (2, 1.0);
    EXPECT_EQ (r.earlyFilterLeft.inputCoefficient, 1.0);
    EXPECT_EQ (r.bandwidthFilter.inputCoefficient, 1.0);
    EXPECT_EQ (r.bandwidthFilter.feedbackCoefficient, 0.0);

    auto muted = makeCore (44100.0f);
    muted->setParameter (2, 0.0);
    // The dry share must be 0 here, or the impulse would reach the output beside the muted reverb.
    muted->setParameter (8, 0.0);
    const auto rms = impulseEnvelope (*muted, 4, 4410);
    for (double v : rms)
        EXPECT_EQ (v, 0.0);
}

TEST (DattorroReverb, SizeScalesStagesAndTapsButNotTheTank)
{
    auto r = makeCore (44100.0f);
    const auto tank = tankLengths (*r);
    r->setParameter (6, 0.1);
    // A tenth of each full length, rounded up: 211 gives 21.1 and so 22, while 1020 gives exactly
    // 102. The excursion follows the same way, from 24 to 2.4 to 3.
    const std::vector<int> tenth{22, 16, 57, 42, 102, 267, 137, 394};
    EXPECT_EQ (stageLengths (*r), tenth);
    EXPECT_EQ (tankLengths (*r), tank);
    EXPECT_DOUBLE_EQ (r->getOutputTap (1), 0.1 * 99.92943 * 44100.0 / 1000.0);
    EXPECT_EQ (r->getExcursionSamples(), 3);
}

TEST (DattorroReverb, TailDecaysForFiniteDecay)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        double previousRemainder = 0.0;
        for (double decay : {0.2, 0.5, 0.9})
        {
            auto r = makeCore (rate, decay);
            const auto rms = impulseEnvelope (*r, 40, int (rate / 10)); // 4 s
            EXPECT_GT (rms[1], 1e-5) << decay;
            // The second window is the reference because the first holds the onset. The remainder
            // is what is left of it after 4 s.
            const double remainder = rms.back() / rms[1];
            EXPECT_LT (remainder, 0.1) << rate << " Hz, decay " << decay;
            EXPECT_GT (remainder, previousRemainder) << "a longer decay rings longer";
            previousRemainder = remainder;
            // Each window is compared with the one two before it, which leaves room for a ripple
            // between neighbours while the trend must fall.
            for (size_t w = 3; w < rms.size(); ++w)
                EXPECT_LT (rms[w], rms[w - 2]) << rate << " Hz, decay " << decay << ", window " << w;
        }
    }
}

TEST (DattorroReverb, LargestDecayStaysFinite)
{
    for (double density : {0.45, 1.0})
    {
        auto r = makeCore (48000.0f, 1.0);
        r->setParameter (5, density);
        const auto rms = impulseEnvelope (*r, 300, 4800); // 30 s
        EXPECT_TRUE (std::isfinite (rms.back()));
        // At decay 1.0 the tail need not fall, it must only not build up: after 30 s it may be at
        // most twice the level of the third window.
        EXPECT_LT (rms.back(), 2.0 * rms[2]) << density;
    }
}

TEST (DattorroReverb, RateChangeClears)
{
    auto r = makeCore (44100.0f);
    impulseEnvelope (*r, 2, 4410);
    r->setSampleRate (48000.0f);
    // 200 ms of silence at the new rate; a sample left over in the lines would come out as a
    // non-zero value.
    std::vector<double> silence (9600, 0.0), left (9600), right (9600);
    r->processStereo (silence.data(), silence.data(), left.data(), right.data(), 9600);
    for (double v : left)
        ASSERT_EQ (v, 0.0);
}

TEST (DattorroReverb, ShapesAgreeOnAMonoSignal)
{
    auto a = makeCore (44100.0f), b = makeCore (44100.0f), c = makeCore (44100.0f);
    for (auto* r : {a.get(), b.get(), c.get()})
        r->setParameter (8, 0.5);
    std::vector<double> x (3000), mono (3000), l1 (3000), r1 (3000), l2 (3000), r2 (3000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin (0.01 * double (i)) * (i < 500 ? 1.0 : 0.0);
    a->processMono (x.data(), mono.data(), 3000);
    b->processMonoToStereo (x.data(), l1.data(), r1.data(), 3000);
    // A null right input makes the stereo form read the left one for both sides.
    c->processStereo (x.data(), nullptr, l2.data(), r2.data(), 3000);
    for (size_t i = 0; i < x.size(); ++i)
    {
        ASSERT_EQ (l1[i], l2[i]);
        ASSERT_EQ (r1[i], r2[i]);
        // Left and right each contain the dry half of x, the mono output contains it once, so one
        // share is taken off the sum.
        ASSERT_NEAR (mono[i], l1[i] + r1[i] - x[i] * 0.5, 1e-12);
    }
}

TEST (DattorroReverb, ParametersProcessingAndResetDoNotAllocate)
{
    auto r = makeCore (96000.0f);
    std::vector<double> x (512, 0.25), l (512), rr (512);
    EXPECT_NO_ALLOCATION ({
        for (int k = 0; k < 20; ++k)
        {
            // Pre-delay runs through 0, 100 and 200 ms and size through 0.1, 0.4, 0.7 and 1.0, so
            // lengths both shrink and grow inside the guarded region.
            r->setParameter (0, 200.0 * (k % 3) / 2.0);
            r->setParameter (6, 0.1 + 0.9 * (k % 4) / 3.0);
            r->processStereo (x.data(), x.data(), l.data(), rr.data(), 512);
        }
        r->reset();
    });
}

TEST (DattorroReverb, NonFiniteInputClearsOnReset)
{
    auto r = makeCore (44100.0f), fresh = makeCore (44100.0f);
    std::vector<double> x (1024, 0.1), l (1024), rr (1024), l2 (1024), r2 (1024);
    // A NaN that enters a feedback path stays there. Vector equality at the end also fails on a
    // leftover NaN, since NaN is unequal to itself.
    x[5] = std::numeric_limits<double>::quiet_NaN();
    r->processStereo (x.data(), x.data(), l.data(), rr.data(), 1024);
    r->reset();
    x[5] = 0.1;
    r->processStereo (x.data(), x.data(), l.data(), rr.data(), 1024);
    fresh->processStereo (x.data(), x.data(), l2.data(), r2.data(), 1024);
    EXPECT_EQ (l, l2);
    EXPECT_EQ (rr, r2);
}
