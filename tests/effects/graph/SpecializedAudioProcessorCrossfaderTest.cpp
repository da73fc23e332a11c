#include "effects/graph/SpecializedAudioProcessorCrossfader.h"

#include "framework/ParameterRange.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace
{
using Vantor::ChannelShape;
using Vantor::ProcessingMode;
using Vantor::SpecializedAudioProcessorCrossfader;

// y = gain x through a one-pole smoother per channel: gain is parameter 0, the smoothing parameter 1,
// parameter 2 is not crossfaded. Counts its resets.
struct Smoother : Vantor::ProgrammableSpecializedAudioProcessor<float>
{
    explicit Smoother (float rate = 44100.0f) : ProgrammableSpecializedAudioProcessor ("Smoother", 3, 2, 2, rate)
    {
        defineParameter (0, "Gain", 0.5f, Vantor::ParameterRange());
        defineParameter (1, "Smooth", 0.5f, Vantor::ParameterRange());
        defineParameter (2, "Trim", 1.0f, Vantor::ParameterRange());
        defineMetadata ("Voice", Vantor::Variant ("warm"));
        applyAllParameters();
    }
    void parameterChanged (int index, float value) override
    {
        if (index == 0)
            gain = value;
        else if (index == 1)
            a = 0.1f + 0.8f * value;
        else
            trim = value;
    }
    void metadataChanged (const Vantor::String& key, const Vantor::Variant& value) override { voice = value.getString(); }
    float step (float x, float& s)
    {
        s += a * (x - s);
        return gain * trim * s;
    }
    void renderMono (const float* in, float* out, int n) override
    {
        for (int i = 0; i < n; ++i)
            out[i] = step (in[i], state[0]);
    }
    void renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n) override
    {
        for (int i = 0; i < n; ++i)
        {
            const float l = in1[i], r = in2[i];
            out1[i] = step (l, state[0]);
            out2[i] = step (r, state[1]);
        }
    }
    void resetState() override
    {
        state[0] = state[1] = 0.0f;
        ++resets;
    }
    float gain = 0, a = 0, trim = 0;
    float state[2] {};
    int resets = 0;
    Vantor::String voice {""};
};

struct Rig
{
    explicit Rig (float ms = 10.0f, int curve = 0, float rate = 44100.0f)
        : first (new Smoother (rate)), second (new Smoother (rate)), fader (first, second, ms, curve)
    {
        fader.setMaximumBlockSize (512);
        fader.addCrossfadedParameter (0);
        fader.addCrossfadedParameter (1);
        fader.reset();
        first->resets = second->resets = 0;
    }
    Smoother& current() { return static_cast<Smoother&> (fader.getCurrent()); }
    Smoother& idle() { return static_cast<Smoother&> (fader.getIdle()); }
    std::vector<float> run (int n, float x = 1.0f)
    {
        std::vector<float> in ((std::size_t)n, x), out ((std::size_t)n);
        fader.processMono (in.data(), out.data(), n);
        return out;
    }
    Smoother* first;
    Smoother* second;
    SpecializedAudioProcessorCrossfader fader;
};

TEST (GraphCrossfader, TakesItsShapeParametersAndMetadataFromTheFirstInstance)
{
    Rig rig;
    EXPECT_EQ (rig.fader.getName(), Vantor::String ("Smoother"));
    EXPECT_EQ (rig.fader.getNumParameters(), 3);
    EXPECT_EQ (rig.fader.getFadeLength(), 441);
    EXPECT_FLOAT_EQ (rig.fader.getParameterDefault (2), 1.0f);
    EXPECT_EQ (rig.fader.getFadeBufferCapacity(), 512);
    EXPECT_TRUE (rig.fader.isShapeSupported (ChannelShape::Stereo));

    // Uncrossfaded parameters, metadata, mode and shape reach both instances at once.
    rig.fader.setParameter (2, 0.25f);
    EXPECT_EQ (rig.first->trim, 0.25f);
    EXPECT_EQ (rig.second->trim, 0.25f);
    EXPECT_TRUE (rig.fader.setMetadata ("Voice", Vantor::Variant ("dark")).success);
    EXPECT_EQ (rig.second->voice, Vantor::String ("dark"));
    rig.fader.setShape (ChannelShape::Stereo);
    rig.fader.setMode (ProcessingMode::Bypass, false);
    EXPECT_EQ (rig.first->getShape(), ChannelShape::Stereo);
    EXPECT_EQ (rig.second->getMode(), ProcessingMode::Bypass);
    rig.fader.setTempo (97.0f);
    EXPECT_EQ (rig.first->getTempo(), 97.0f);
}

// 441 samples of linear fade at 44100 Hz: one block of 441 ends it; the first sample is the old
// instance's alone; the roles swap after the block and the one that was heard is reset.
TEST (GraphCrossfader, OneBlockOfTheFadeLengthFadesLinearlyAndSwaps)
{
    Rig rig;
    Smoother& before = rig.current();
    rig.fader.setParameter (0, 1.0f);
    EXPECT_FLOAT_EQ (rig.fader.getParameterValue (0), 1.0f) << "read back before the audio thread took it";
    EXPECT_EQ (before.gain, 0.5f) << "nothing applied before the next call";

    // References: the old instance at gain 0.5 and the new at gain 1, same input.
    Smoother oldRef, newRef;
    oldRef.setParameter (0, 0.5f);
    newRef.setParameter (0, 1.0f);
    std::vector<float> in (441, 1.0f), oldOut (441), newOut (441);
    oldRef.processMono (in.data(), oldOut.data(), 441);
    newRef.processMono (in.data(), newOut.data(), 441);

    const auto out = rig.run (441);
    EXPECT_EQ (out[0], oldOut[0]);
    float t = 0.0f;
    for (int i = 0; i < 441; ++i, t += 1.0f / 441.0f)
        ASSERT_EQ (out[i], std::fmin (1.0f, t) * newOut[i] + (1 - std::fmin (1.0f, t)) * oldOut[i]) << i;
    EXPECT_FALSE (rig.fader.isFading());
    EXPECT_NE (&rig.current(), &before);
    EXPECT_EQ (before.resets, 1);
    EXPECT_EQ (before.gain, 1.0f) << "after a fade both instances hold the crossfaded values";
    EXPECT_EQ (rig.current().gain, 1.0f);
}

TEST (GraphCrossfader, ChangesBetweenCallsFadeOnceTowardsTheLast)
{
    Rig rig;
    rig.fader.setParameter (0, 0.9f);
    rig.fader.setParameter (0, 0.7f);
    rig.run (64);
    EXPECT_TRUE (rig.fader.isFading());
    EXPECT_EQ (rig.idle().gain, 0.7f);

    // A change during the fade waits; the next fade starts from the idle instance holding the first.
    rig.fader.setParameter (0, 0.2f);
    rig.run (400);
    EXPECT_FALSE (rig.fader.isFading()) << "64 + 400 samples end a fade of 441";
    EXPECT_EQ (rig.current().gain, 0.7f);
    EXPECT_EQ (rig.idle().gain, 0.7f);
    rig.run (8);
    EXPECT_TRUE (rig.fader.isFading());
    EXPECT_EQ (rig.idle().gain, 0.2f);
    EXPECT_EQ (rig.fader.getFadePosition(), 8);
}

TEST (GraphCrossfader, AChangeToTheHeardValueStartsNoFadeButANaNDoes)
{
    Rig rig;
    rig.fader.setParameter (0, 0.5f);
    rig.run (16);
    EXPECT_FALSE (rig.fader.isFading());
    rig.fader.setParameter (1, std::nanf (""));
    rig.run (16);
    EXPECT_TRUE (rig.fader.isFading());
}

TEST (GraphCrossfader, DisabledCrossfadingAppliesChangesToBothAtOnce)
{
    Rig rig;
    rig.fader.crossfadingEnabled = false;
    rig.fader.setParameter (0, 0.8f);
    EXPECT_EQ (rig.first->gain, 0.8f);
    EXPECT_EQ (rig.second->gain, 0.8f);
    rig.run (16);
    EXPECT_FALSE (rig.fader.isFading());
}

TEST (GraphCrossfader, FadeKeepsItsDurationAcrossRatesAndNeverStepsByInfinity)
{
    Rig rig (200.0f);
    EXPECT_EQ (rig.fader.getFadeLength(), 8820);
    rig.fader.setSampleRate (48000.0f);
    EXPECT_EQ (rig.fader.getFadeLength(), 9600);
    EXPECT_EQ (rig.first->getSampleRate(), 48000.0f);
    rig.fader.setSampleRate (44100.0f);
    EXPECT_EQ (rig.fader.getFadeLength(), 8820);

    // A zero fade switches within one call with finite output.
    Rig instant (0.0f);
    EXPECT_EQ (instant.fader.getFadeLength(), 0);
    instant.fader.setParameter (0, 1.0f);
    const auto out = instant.run (32);
    for (float v : out)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_FALSE (instant.fader.isFading());
    EXPECT_EQ (instant.current().gain, 1.0f);
}

TEST (GraphCrossfader, CurvesAreTheParameterTapersAndCurveSevenHasNineSteps)
{
    for (int i = 0; i <= 1000; ++i)
    {
        const float t = static_cast<float> (i) / 1000.0f;
        ASSERT_EQ (Vantor::crossfadeCurve (t, 0), t);
        ASSERT_EQ (Vantor::crossfadeCurve (t, 9), t);
        ASSERT_EQ (Vantor::crossfadeCurve (t, 1), t / (9.0f - 8.0f * t));
        ASSERT_EQ (Vantor::crossfadeCurve (t, 2), 9.0f * t / (8.0f * t + 1.0f));
        ASSERT_EQ (Vantor::crossfadeCurve (t, 3), Vantor::ParameterRange::taperSCurve (t, 9.0f)) << t;
        ASSERT_EQ (Vantor::crossfadeCurve (t, 4), Vantor::ParameterRange::taperInverseSCurve (t, 9.0f)) << t;
        ASSERT_EQ (Vantor::crossfadeCurve (t, 5), Vantor::ParameterRange::taperPiecewiseLinear (t, 0.5f, 0.1f)) << t;
        ASSERT_EQ (Vantor::crossfadeCurve (t, 6), Vantor::ParameterRange::taperPiecewiseLinearInverse (t, 0.5f, 0.1f))
            << t;
        ASSERT_NEAR (Vantor::crossfadeCurve (static_cast<double> (t), 3), Vantor::crossfadeCurve (t, 3), 1e-6);
    }
    std::set<float> steps;
    for (int i = 0; i <= 1000; ++i)
        steps.insert (Vantor::crossfadeCurve (static_cast<float> (i) / 1000.0f, 7));
    ASSERT_EQ (steps.size(), 9u);
    int k = 1;
    for (float v : steps)
    {
        EXPECT_FLOAT_EQ (v, static_cast<float> (k) / 18.0f);
        k += 2;
    }

    // The fade clamps its progress at 1.
    std::vector<float> out {0, 0, 0, 0}, incoming {1, 1, 1, 1};
    Vantor::crossfadeWithCurve (out.data(), incoming.data(), 4, 0.5f, 0, 0.0f);
    EXPECT_EQ (out, (std::vector<float> {0.0f, 0.5f, 1.0f, 1.0f}));
}

TEST (GraphCrossfader, StereoInPlaceFadesBothOutputsFromOnePosition)
{
    Rig rig;
    rig.fader.setShape (ChannelShape::Stereo);
    rig.fader.setParameter (0, 1.0f);
    std::vector<float> l (441, 1.0f), r (441, 1.0f);
    rig.fader.processStereo (l.data(), r.data(), l.data(), r.data(), 441);
    for (int i = 0; i < 441; ++i)
        ASSERT_EQ (l[i], r[i]) << i;
    EXPECT_FALSE (rig.fader.isFading());
}

// A gain step on a sine: faded, the largest sample-to-sample jump stays near the sine's own at the
// louder gain; applied directly (crossfading off) it clicks.
TEST (GraphCrossfader, AFadedGainStepDoesNotClick)
{
    const auto largestJump = [] (bool crossfade)
    {
        Rig rig (10.0f, 3);
        rig.fader.crossfadingEnabled = crossfade;
        rig.fader.setParameter (0, 0.1f);
        rig.fader.setParameter (1, 1.0f); // the smoother passes the sine nearly unchanged
        std::vector<float> in (4096), out (4096);
        for (int i = 0; i < 4096; ++i)
            in[i] = std::sin (2.0f * 3.14159265f * 440.0f * (float)i / 44100.0f);
        rig.fader.processMono (in.data(), out.data(), 1027); // the switch falls on a peak
        rig.fader.setParameter (0, 1.0f);
        for (int start = 1027; start < 4096; start += 256)
            rig.fader.processMono (in.data() + start, out.data() + start, std::min (256, 4096 - start));
        float jump = 0.0f;
        for (int i = 1027; i < 4096; ++i)
            jump = std::max (jump, std::abs (out[i] - out[i - 1]));
        return jump;
    };
    const float sineStep = 2.0f * std::sin (3.14159265f * 440.0f / 44100.0f); // at gain 1
    EXPECT_LT (largestJump (true), 1.1f * sineStep);
    EXPECT_GT (largestJump (false), 3.0f * sineStep);
}

// One thread keeps changing the crossfaded gain while the audio thread runs: no lock, no allocation on
// the audio thread, and once the changes stop the last one is heard whole on both instances.
TEST (GraphCrossfader, ParameterChangesWhileProcessingConcurrency)
{
    Rig rig (1.0f);
    std::atomic<bool> stop {false};
    std::thread producer (
        [&]
        {
            for (int i = 1; i <= 20000; ++i)
                rig.fader.setParameter (0, static_cast<float> (i) / 20000.0f);
            stop = true;
        });
    std::vector<float> in (64, 1.0f), out (64);
    VantorTest::AllocationGuard guard;
    while (!stop.load())
        rig.fader.processMono (in.data(), out.data(), 64);
    for (int i = 0; i < 4; ++i)
        rig.fader.processMono (in.data(), out.data(), 64);
    EXPECT_EQ (guard.count(), 0);
    producer.join();
    EXPECT_FALSE (rig.fader.isFading());
    EXPECT_EQ (rig.current().gain, 1.0f);
    EXPECT_EQ (rig.idle().gain, 1.0f);
}

std::unique_ptr<Vantor::AudioProcessor> makeFader (int shape)
{
    auto fader = std::make_unique<SpecializedAudioProcessorCrossfader> (new Smoother (48000.0f),
                                                                        new Smoother (48000.0f), 5.0f, 3);
    fader->setMaximumBlockSize (256);
    fader->addCrossfadedParameter (0);
    fader->setShape (shape);
    return fader;
}

void changeGain (Vantor::AudioProcessor& p, int step)
{
    static_cast<SpecializedAudioProcessorCrossfader&> (p).setParameter (0, static_cast<float> (step % 5) / 4.0f);
}

VANTOR_PROCESSING_BLOCK_PROPERTIES (
    GraphCrossfaderProperties,
    ::testing::Values (VantorTest::BlockCase ("mono", [] { return makeFader (ChannelShape::Mono); })
                           .withMaxBlockSize (256)
                           .withRest (0.0, 0.0, 1024)
                           .withParameterChanges (changeGain),
                       VantorTest::BlockCase ("stereoFromDouble", [] { return makeFader (ChannelShape::Stereo); })
                           .withMaxBlockSize (256)
                           .withDoubleEntries()
                           .withRest (0.0, 0.0, 1024)
                           .withParameterChanges (changeGain)));
} // namespace
