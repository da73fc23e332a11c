/*
 * Tests the complete boost: input buffer, diode clipper, tone filter, soft clipper and level
 * filter, run in that order by processMono. A parameter call and its effect on the sound are
 * separate steps. Gain is taken over by the clipper at the next block, and new Tone or Level
 * coefficients wait as a pending change until a block picks them up. The tests therefore set a
 * knob, look at the pending state, run a short block and look again. Others cover bypass, rate
 * changes, reset and parameter calls from a second thread.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTS.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "tests/dsp-library/models/AmpModelProperties.h"
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTSModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace VantorLib;
using VantorTest::FenwrightPurpleNightmareTSModel;

namespace
{
using Boost = FenwrightPurpleNightmareTS;

std::unique_ptr<Boost> makeBoost (float rate = 44100.0f)
{
    return std::make_unique<Boost> ("Fenwright Purple Nightmare TS", rate);
}

// A 220 Hz tone that decays to about a fifth of its level in a second, over a steady quiet 1870 Hz
// tone; the peak cannot exceed 0.35.
std::vector<double> phrase (int count, double rate)
{
    std::vector<double> x ((size_t)count);
    for (int n = 0; n < count; ++n)
        x[(size_t)n] = 0.3 * std::sin (2.0 * M_PI * 220.0 * n / rate) * std::exp (-1.5 * n / rate) +
                       0.05 * std::sin (2.0 * M_PI * 1870.0 * n / rate);
    return x;
}

// Feeds the signal in consecutive blocks, the last one shorter if need be: 20000 samples make 78
// blocks of 256 and one of 32. The boost is not reset, so its state carries over between calls.
std::vector<double> render (Boost& boost, const std::vector<double>& in, int block = 256)
{
    std::vector<double> out (in.size());
    for (size_t at = 0; at < in.size(); at += (size_t)block)
        boost.processMono (in.data() + at, out.data() + at, (int)std::min<size_t> ((size_t)block, in.size() - at));
    return out;
}
} // namespace

VANTOR_AMP_MODEL_PROPERTIES (FenwrightPurpleNightmareTS,
                             VantorTest::ampModelCase<FenwrightPurpleNightmareTSModel> ("Boost", {}, {1, 2, 3}),
                             VantorTest::ampModelCase<FenwrightPurpleNightmareTSModel> ("FullGain", {{1, 1.0f}},
                                                                                        {2, 3}));

TEST (FenwrightPurpleNightmareTS, ConstructionState)
{
    auto boost = makeBoost();
    EXPECT_EQ (boost->getName(), String ("Fenwright Purple Nightmare TS"));
    EXPECT_EQ (boost->getProcessingMode(), AudioProcessor::modeActive);
    const float defaults[] = {1.0f, 0.0f, 0.5f, 0.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (boost->getParameterValue (i), defaults[i]) << i;
    const auto& g = boost->getAppliedGainComponents();
    EXPECT_EQ (g.feedbackResistance, 47000.0);
    EXPECT_EQ (g.feedbackCapacitance, 5.6e-11);
    EXPECT_EQ (g.groundCapacitance, 1e-7);
    EXPECT_EQ (boost->toneStage.getFilter().parameterValues[0], 0.5f);
    EXPECT_EQ (boost->levelStage.getFilter().parameterValues[0], 0.5f);
    // 441 samples are 10 ms at 44100 Hz; the rate tests expect 480 at 48000 Hz, the same time.
    EXPECT_EQ (boost->toneStage.getFadeLength(), 441);
    EXPECT_FALSE (boost->toneStage.isChangePending());
    EXPECT_FALSE (boost->levelStage.isChangePending());
    // The input buffer's source resistance is the construction rate taken as ohms.
    EXPECT_EQ (boost->inputBuffer.sourceResistance, 44100.0);
    // For 7.0 the curve gives 1.359375 / 0.22, about 6.179. The same formula returns 5.9375 for
    // 5.9375, the size of the second input, which passes unchanged, so the curve meets the
    // straight part there without a jump.
    EXPECT_EQ (boost->softClipper.processSample (7.0), (7.0 - 5.640625) / (0.16 * 7.0 - 0.8999999999999999));
    EXPECT_EQ (boost->softClipper.processSample (-5.9375), -5.9375);
}

TEST (FenwrightPurpleNightmareTS, GainMapsOntoTheClipperComponents)
{
    struct Case
    {
        float gain;
        double r1, c2, c1;
    };
    // Resistance follows a two-part taper: half the knob adds 100000 to the base 47000, full knob
    // adds 1000000, and a quarter adds 50000. The capacitances are linear in the knob; at 0.25 the
    // feedback one is 5.6e-11 + 0.25 * 7e-11 = 7.35e-11.
    for (const auto [gain, r1, c2, c1] :
         {Case{0.0f, 47000.0, 5.6e-11, 1e-7}, Case{0.5f, 147000.00149011612, 9.1e-11, 9e-8},
          Case{1.0f, 1047000.0, 1.26e-10, 8e-8}, Case{0.25f, 97000.0, 7.35e-11, 9.5e-8}})
    {
        const auto g = Boost::gainComponents (gain);
        if (gain == 0.25f)
            EXPECT_NEAR (g.feedbackResistance, r1, 0.01) << gain;
        else
            EXPECT_EQ (g.feedbackResistance, r1) << gain;
        EXPECT_NEAR (g.feedbackCapacitance, c2, 1e-24) << gain;
        EXPECT_NEAR (g.groundCapacitance, c1, 1e-22) << gain;
    }
    // The taper's halves meet at 0.5; values outside 0..1 read at its ends.
    EXPECT_NEAR (Boost::gainComponents (std::nextafter (0.5f, 1.0f)).feedbackResistance, 147000.00149011612, 0.2);
    EXPECT_EQ (Boost::gainComponents (std::numeric_limits<float>::quiet_NaN()).feedbackResistance, 47000.0);
    EXPECT_EQ (Boost::gainComponents (5.0f).groundCapacitance, Boost::gainComponents (1.0f).groundCapacitance);

    // A Gain change reaches the clipper at the next block.
    auto boost = makeBoost();
    boost->setParameter (Boost::gainParameter, 1.0f);
    EXPECT_EQ (boost->getAppliedGainComponents().feedbackResistance, 47000.0);
    std::vector<double> x (16, 0.0);
    boost->processMono (x.data(), x.data(), 16);
    EXPECT_EQ (boost->getAppliedGainComponents().feedbackResistance, 1047000.0);
}

TEST (FenwrightPurpleNightmareTS, RendersItsStagesInOrder)
{
    const float rate = 44100.0f;
    auto boost = makeBoost (rate);
    boost->setParameter (Boost::gainParameter, 0.7f);
    boost->setParameter (Boost::toneParameter, 0.3f);
    boost->setParameter (Boost::levelParameter, 0.8f);

    FenwrightPurpleNightmareTSInputBuffer input (44100.0, 44100.0f);
    const auto g = Boost::gainComponents (0.7f);
    DiodeClipperStage clipper (&shockleyDiodePair, g.feedbackResistance, 4700.0, g.groundCapacitance,
                               g.feedbackCapacitance, rate);
    Boost::ToneStage tone (std::make_unique<FenwrightPurpleNightmareTSToneFilter> (0.0, rate), 1, 0, 0, 1, 1000.0);
    Boost::LevelStage level (std::make_unique<FenwrightPurpleNightmareTSLevelFilter> (0.0, rate), 1, 0, 0, 1, 1000.0);
    tone.setParameter (0, 0.3);
    level.setParameter (0, 0.8);

    const auto in = phrase (20000, rate);
    const auto y = render (*boost, in);
    std::vector<double> expected (in.size());
    // Same block size as render's default, so the pending Tone and Level changes are picked up at
    // the same sample on both sides.
    for (size_t at = 0; at < in.size(); at += 256)
    {
        const int n = (int)std::min<size_t> (256, in.size() - at);
        double* o = expected.data() + at;
        input.processBlock (in.data() + at, o, n);
        clipper.processBlock (o, o, n);
        tone.processBlock (o, o, n);
        for (int i = 0; i < n; ++i)
            o[i] = boost->softClipper.processSample (o[i]);
        level.processBlock (o, o, n);
    }
    EXPECT_EQ (y, expected);

    double peak = 0.0;
    for (double v : y)
        peak = std::max (peak, std::abs (v));
    // The lower bound rules out silence. The upper one is the limit of the soft clipper's curve, 1
    // / 0.16 = 6.25.
    EXPECT_GT (peak, 0.05);
    EXPECT_LT (peak, 6.25);
}

TEST (FenwrightPurpleNightmareTS, StatusBypassesSampleForSample)
{
    auto boost = makeBoost();
    boost->setParameter (Boost::statusParameter, 0.5f);
    EXPECT_EQ (boost->getProcessingMode(), AudioProcessor::modeActive);
    // The threshold is 0.5 inclusive, so a value just below it switches to bypass; NaN, tried
    // further down, also bypasses.
    boost->setParameter (Boost::statusParameter, 0.4999f);
    EXPECT_EQ (boost->getProcessingMode(), AudioProcessor::modeBypass);
    const auto in = phrase (3000, 44100.0);
    EXPECT_EQ (render (*boost, in), in);
    boost->setParameter (Boost::statusParameter, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (boost->getProcessingMode(), AudioProcessor::modeBypass);
    boost->setParameter (Boost::statusParameter, 1.0f);
    EXPECT_NE (render (*boost, in), in);
}

TEST (FenwrightPurpleNightmareTS, AnUnchangedToneOrLevelPostsNothing)
{
    auto boost = makeBoost();
    boost->setParameter (Boost::toneParameter, 0.5f);
    boost->setParameter (Boost::levelParameter, 0.5f);
    EXPECT_FALSE (boost->toneStage.isChangePending());
    EXPECT_FALSE (boost->levelStage.isChangePending());
    boost->setParameter (Boost::levelParameter, 0.001f); // clamped, but a new set
    EXPECT_TRUE (boost->levelStage.isChangePending());
    std::vector<double> x (8, 0.0);
    // Eight samples are far fewer than the 441 of the fade, so the flag clears when a block picks
    // the change up, not when the fade ends.
    boost->processMono (x.data(), x.data(), 8);
    EXPECT_FALSE (boost->levelStage.isChangePending());
    // 0.001 and 0.0 both read as 0.005, so the coefficients are equal and nothing is posted: what
    // counts is the resulting set, not the knob value.
    boost->setParameter (Boost::levelParameter, 0.0f); // the same clamped coefficients
    EXPECT_FALSE (boost->levelStage.isChangePending());
    boost->setParameter (Boost::toneParameter, 0.7f);
    EXPECT_TRUE (boost->toneStage.isChangePending());
}

TEST (FenwrightPurpleNightmareTS, RateChangesRetuneEveryStage)
{
    auto boost = makeBoost();
    const double digital = boost->inputBuffer.digitalNumerator[0];
    boost->setSampleRate (44100.0f);
    EXPECT_FALSE (boost->toneStage.isChangePending());
    EXPECT_EQ (boost->inputBuffer.digitalNumerator[0], digital);

    const double analog = boost->toneStage.getFilter().analogDenominator[1];
    boost->setSampleRate (48000.0f);
    EXPECT_EQ (boost->getSampleRate(), 48000.0f);
    EXPECT_EQ (boost->inputBuffer.getSampleRate(), 48000.0f);
    EXPECT_NE (boost->inputBuffer.digitalNumerator[0], digital);
    // The resistance was fixed at construction and does not follow the new rate; contrast the next
    // test, where a boost built at 48000 Hz has 48000 ohms.
    EXPECT_EQ (boost->inputBuffer.sourceResistance, 44100.0);
    for (const auto* stage : {&boost->toneStage.getFilter().sampleRate, &boost->levelStage.getFilter().sampleRate})
        EXPECT_EQ (*stage, 48000.0f);
    EXPECT_EQ (boost->toneStage.getFadeLength(), 480);
    EXPECT_EQ (boost->levelStage.getFadeLength(), 480);
    EXPECT_TRUE (boost->toneStage.isChangePending());
    EXPECT_EQ (boost->toneStage.getFilter().analogDenominator[1], analog);
}

TEST (FenwrightPurpleNightmareTS, ABoostBuiltAtAnotherRateRunsEveryStageAtIt)
{
    auto boost = makeBoost (48000.0f);
    EXPECT_EQ (boost->inputBuffer.getSampleRate(), 48000.0f);
    EXPECT_EQ (boost->inputBuffer.sourceResistance, 48000.0);
    EXPECT_EQ (boost->toneStage.getFadeLength(), 480);
    const FenwrightPurpleNightmareTSInputBuffer reference (48000.0, 48000.0f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (boost->inputBuffer.digitalNumerator[k], reference.digitalNumerator[k]) << k;
}

TEST (FenwrightPurpleNightmareTS, ZerosAfterResetStayZero)
{
    auto boost = makeBoost();
    // The output is thrown away; the run is there to fill the filter and clipper states, so that
    // reset has something to clear.
    render (*boost, phrase (5000, 44100.0));
    boost->reset();
    const auto y = render (*boost, std::vector<double> (4096, 0.0));
    for (size_t n = 0; n < y.size(); ++n)
        ASSERT_EQ (y[n], 0.0) << n;
}

// Parameters set from another thread while blocks run (run under tools/tsan.sh too).
TEST (FenwrightPurpleNightmareTS, ParameterChangesFromAnotherThreadAreSafe)
{
    auto boost = makeBoost();
    const auto in = phrase (256, 44100.0);
    std::vector<double> out (in.size());
    std::atomic<bool> done{false};
    std::thread producer (
        [&]
        {
            // 4 and 7 share no factor, so the 600 calls go through all 28 pairings of parameter
            // and value, the values running from 0 to 1 in sixths. Status 0 is among them, so
            // bypass is switched in and out as well.
            for (int i = 0; i < 600; ++i)
                boost->setParameter (i % 4, (float)(i % 7) / 6.0f);
            done = true;
        });
    // Renders until the producer has finished, and for at least 200 blocks even if it finishes
    // sooner.
    for (int block = 0; !done || block < 200; ++block)
    {
        boost->processMono (in.data(), out.data(), (int)in.size());
        for (double v : out)
            ASSERT_TRUE (std::isfinite (v));
    }
    producer.join();
}
