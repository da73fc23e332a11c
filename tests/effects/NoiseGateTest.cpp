/*
 * Drives the gate with synthetic signals and reads its gain back as output over input. Most tests
 * take a gate from makeGate, which puts the parameter defaults in force, and feed it through run,
 * which keeps gate state from block to block, so calls on one gate continue where the last ended.
 * Other tests look at the constructor's own settings, at parameter writes from a second thread, at
 * the shared block properties and at a rendered phrase.
 */
#include "effects/NoiseGate.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"
#include "tools/render/effects/EffectsRender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using Vantor::NoiseGate;
using Vantor::ProcessingMode;

namespace
{
// applyAllParameters has to run here: the constructor leaves the gate at 0 dB, 10 ms and 100 ms,
// and the tests count on -54 dB, 5.009 ms and 50.75 ms.
std::unique_ptr<NoiseGate> makeGate (float rate)
{
    auto g = std::make_unique<NoiseGate> ("Noise Gate", rate);
    g->setMaximumBlockSize (512);
    g->applyAllParameters();
    return g;
}

// Per-sample gain of the gate over a signal (the signal itself where it is zero gives 0).
std::vector<double> run (NoiseGate& g, const std::vector<double>& x)
{
    std::vector<double> y (x.size());
    // The last block takes what is left: 4410 samples go as eight blocks of 512 and one of 314.
    // The result holds output samples, so callers divide by the input to get a gain.
    for (size_t at = 0; at < x.size(); at += 512)
        g.processMono (x.data() + at, y.data() + at, (int)std::min<size_t> (512, x.size() - at));
    return y;
}
} // namespace

TEST (NoiseGate, ParametersAndTheirPlainDefaults)
{
    // Built directly, since makeGate would overwrite the constructor's gate settings checked at
    // the end.
    NoiseGate g ("Noise Gate", 44100.0f);
    ASSERT_EQ (g.getNumParameters(), 4);
    const char* names[] = {"Status", "Threshold", "Attack", "Decay"};
    const float plain[] = {1.0f, -54.0f, 5.009f, 50.75f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (g.getParameter (i)->name == Vantor::String (names[i])) << names[i];
        EXPECT_NEAR (g.getParameterPlainValue (i), plain[i], 1e-4f) << names[i];
    }
    // Not applied by the constructor: the gate keeps 0 dB, 10 ms and 100 ms.
    EXPECT_EQ (g.getGate().getThreshold(), 0.0);
    EXPECT_EQ (g.getGate().getAttack(), 10.0);
    EXPECT_EQ (g.getGate().getRelease(), 100.0);
}

TEST (NoiseGate, FreshGatePassesOnlyAboveFullScale)
{
    NoiseGate g ("Noise Gate", 44100.0f);
    g.setMaximumBlockSize (512);
    // 4410 samples are 100 ms, one release time. A gate that started open would still pass about
    // e^-1 of the signal at the end, so an exact zero shows that it starts closed.
    const auto quiet = run (g, std::vector<double> (4410, 0.99));
    EXPECT_EQ (quiet.back(), 0.0);
    const auto loud = run (g, std::vector<double> (4410 * 4, 1.5));
    EXPECT_NEAR (loud.back(), 1.5, 1e-3);
}

TEST (NoiseGate, BurstOpensWithTheAttackTimeAndClosesWithTheDecayTime)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        auto g = makeGate (rate); // -54 dB, 5.009 ms, 50.75 ms
        const int burst = int (rate * 0.2), after = int (rate * 0.3);
        // -54 dB is about 0.002 linear, so the burst at 0.01 (-40 dB) opens the gate and the tail
        // at 0.001 (-60 dB) closes it.
        std::vector<double> x (size_t (burst + after), 0.001); // below -54 dB
        for (int i = 0; i < burst; ++i)
            x[size_t (i)] = 0.01;
        const auto y = run (*g, x);
        auto gainAt = [&] (int i) { return y[size_t (i)] / x[size_t (i)]; };
        // The attack time is the time constant of an exponential: at 44100 Hz it is 220.9 samples,
        // rounded up to 221, after which the gain is 1 - e^-1, about 0.632. Sample 0 already takes
        // one step, hence the index attack - 1; the tolerance covers the rounding.
        const int attack = int (std::ceil (rate * 5.009f / 1000.0f));
        EXPECT_NEAR (gainAt (attack - 1), 1.0 - std::exp (-1.0), 2e-3) << rate;
        EXPECT_NEAR (gainAt (burst - 1), 1.0, 1e-9) << rate;
        // Closing starts from a gain of 1 at the end of the burst and falls to e^-1 after one
        // decay time. The 0.3 s tail lasts about 5.9 decay times, which leaves about 0.003, below
        // the 0.01 asked for last.
        const int release = int (std::ceil (rate * 50.75f / 1000.0f));
        EXPECT_NEAR (gainAt (burst + release - 1), std::exp (-1.0), 2e-3) << rate;
        EXPECT_LT (gainAt (burst + after - 1), 0.01) << rate;
    }
}

TEST (NoiseGate, MagnitudeAtTheThresholdCountsAsBelow)
{
    auto g = makeGate (44100.0f);
    // setParameter takes a normalised value: 1 maps to 0 dB here and 0 maps to -90 dB in the next
    // test. The comparison is strict and uses the magnitude, so -1.0 stays shut while -1.0000001
    // opens the gate.
    g->setParameter (NoiseGate::Threshold, 1.0f); // 0 dB: linear exactly 1
    EXPECT_EQ (run (*g, std::vector<double> (2000, -1.0)).back(), 0.0);
    EXPECT_LT (run (*g, std::vector<double> (2000, -1.0000001)).back(), -0.99);
}

// The lowest threshold is -90 dB, not "off": switching the gate off there is its owner's rule.
TEST (NoiseGate, LowestThresholdStillGates)
{
    auto g = makeGate (44100.0f);
    g->setParameter (NoiseGate::Threshold, 0.0f);
    const auto y = run (*g, std::vector<double> (44100, 1e-5)); // -100 dB
    EXPECT_EQ (g->getGate().getThreshold(), -90.0);
    EXPECT_LT (std::abs (y.back()), 1e-9);
    EXPECT_NEAR (run (*g, std::vector<double> (44100, 1e-4)).back(), 1e-4, 1e-9); // -80 dB passes
}

TEST (NoiseGate, ShortestAttackOpensWithinAFewSamples)
{
    auto g = makeGate (44100.0f);
    g->setParameter (NoiseGate::Attack, 0.0f);
    std::vector<double> x (8, 0.5);
    const auto y = run (*g, x);
    // By the formula in RateChangeKeepsTimesInMilliseconds this coefficient belongs to 0.01 ms.
    // The gain after three samples is 1 - 0.1036^3, about 0.999; after two it would be 0.989,
    // still short of the limit below.
    EXPECT_NEAR (g->getGate().attack.coefficient, 0.8964, 1e-4);
    EXPECT_GT (y[2] / x[2], 0.99);
}

TEST (NoiseGate, StatusSwitchesAtOneHalf)
{
    auto g = makeGate (44100.0f);
    g->setParameter (NoiseGate::Status, 0.49f);
    EXPECT_EQ (g->getState(), ProcessingMode::Bypass);
    g->setParameter (NoiseGate::Status, 0.5f);
    EXPECT_EQ (g->getState(), ProcessingMode::Active);
}

TEST (NoiseGate, RateChangeKeepsTimesInMilliseconds)
{
    auto g = makeGate (44100.0f);
    g->setSampleRate (96000.0f);
    EXPECT_NEAR (g->getGate().getAttack(), 5.009, 1e-4);
    EXPECT_EQ (g->getGate().attack.coefficient, 1.0 - std::exp (-1000.0 / (96000.0 * g->getGate().getAttack())));
}

// A parameter thread moves the threshold and times while the audio thread gates: every value a block
// takes is one that was set, and the output stays within the input.
TEST (NoiseGate, ParameterChangesFromAnotherThreadWhileProcessing)
{
    auto g = makeGate (48000.0f);
    std::atomic<bool> stop{false};
    // The gate is fully set up before this thread starts. Status, index 0, is left out of the
    // writes, so the gate stays active while the values step through 0, 0.1 up to 1.
    std::thread writer (
        [&]
        {
            for (int k = 0; !stop.load(); ++k)
                for (int index : {1, 2, 3})
                    g->setParameter (index, float (k % 11) / 10.0f);
        });
    std::vector<double> x (512), y (512);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.3 * std::sin (0.05 * double (i));
    // One flag gathers about a million sample checks and is judged after the join, so the writer
    // has ended before the objects it refers to go away.
    bool bounded = true;
    for (int block = 0; block < 2000; ++block)
    {
        g->processMono (x.data(), y.data(), 512);
        for (size_t i = 0; i < y.size(); ++i)
            bounded = bounded && std::abs (y[i]) <= std::abs (x[i]);
        const double t = g->getGate().getThreshold();
        bounded = bounded && t >= -90.0 && t <= 0.0;
    }
    stop = true;
    writer.join();
    EXPECT_TRUE (bounded);
}

// The change callback cycles through Threshold, Attack and Decay and leaves Status alone: step 4
// sets index 2 to 4/7.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    NoiseGateProperties,
    ::testing::Values (
        VantorTest::BlockCase ("mono", [] { return std::unique_ptr<Vantor::AudioProcessor> (makeGate (48000.0f)); })
            .withDoubleEntries()
            .withParameterChanges (
                [] (Vantor::AudioProcessor& p, int step)
                { static_cast<NoiseGate&> (p).setParameter (1 + step % 3, float (step % 7) / 7.0f); }),
        VantorTest::BlockCase ("float", [] { return std::unique_ptr<Vantor::AudioProcessor> (makeGate (44100.0f)); })));

// The render of the test phrase: the notes keep their level, the floor after the last note is gated
// away, and closing or opening never steps further than the phrase itself.
TEST (NoiseGate, TestPhraseRenderKeepsTheNotesAndClosesOnTheFloor)
{
    namespace R = Vantor::EffectsRender;
    const double rate = 48000.0;
    const auto x = R::gateInput (rate);
    const auto y = R::gate (x, rate);
    const size_t end = Vantor::TestPhrase::guitar (rate).size(), half = size_t (rate / 2);
    ASSERT_TRUE (R::allFinite (y));
    EXPECT_NEAR (R::rmsDb (y, 0, end), R::rmsDb (x, 0, end), 0.5);
    // The floor must be audible in the input, or the -120 dB limit on the output would prove
    // nothing. Both are measured from half a second after the phrase, which leaves the closing of
    // the gate out.
    EXPECT_GT (R::rmsDb (x, end + half, x.size()), -90.0);
    EXPECT_LT (R::rmsDb (y, end + half, y.size()), -120.0);
    double largestIn = 0.0, largestOut = 0.0;
    for (size_t i = 1; i < x.size(); ++i)
    {
        largestIn = std::max (largestIn, std::abs (x[i] - x[i - 1]));
        largestOut = std::max (largestOut, std::abs (y[i] - y[i - 1]));
    }
    EXPECT_LE (largestOut, largestIn);
}
