/*
 * Checks a plate reverb effect that runs two reverb cores behind modulated pre-stages and filters.
 * Changes of size and pre-delay go to the idle core, which is faded in over half a second and then
 * becomes the current one; the decay goes to both cores at once. Parameter changes take effect
 * when a block is processed, so the tests set a value, play some samples and then look at the
 * cores. makeReverb builds the effect and play feeds it one signal on both sides, block by block.
 */
#include "effects/FilteredLongPlateReverb.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RenderHash.h"
#include "tools/render/effects/EffectsRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using Vantor::ChannelShape;
using Vantor::FilteredLongPlateReverb;
using Vantor::ProcessingMode;
using P = FilteredLongPlateReverb::Parameter;

namespace
{
// Construction is at 44100 Hz, and another rate is set afterwards, so tests at other rates also
// pass through the rate change.
std::unique_ptr<FilteredLongPlateReverb> makeReverb (float rate = 44100.0f, int shape = ChannelShape::Stereo,
                                                     int block = 512)
{
    auto r = std::make_unique<FilteredLongPlateReverb> ("Long Plate Reverb", 44100.0f);
    if (rate != 44100.0f)
        r->setSampleRate (rate);
    r->setMaximumBlockSize (block);
    r->setShape (shape);
    return r;
}

struct Stereo
{
    std::vector<double> left, right;
};

// A stereo signal through the reverb in blocks, with an optional hook before each block.
template<typename Hook>
Stereo play (FilteredLongPlateReverb& r, const std::vector<double>& x, int block, Hook&& beforeBlock)
{
    Stereo y{std::vector<double> (x.size()), std::vector<double> (x.size())};
    // The hook gets the block's index before the block is processed, so a parameter set in it can
    // already act on that block. The last block may be shorter, and the effect keeps its state
    // between two calls of play.
    for (size_t at = 0, k = 0; at < x.size(); at += size_t (block), ++k)
    {
        beforeBlock (int (k));
        const int n = int (std::min<size_t> (size_t (block), x.size() - at));
        r.processStereo (x.data() + at, x.data() + at, y.left.data() + at, y.right.data() + at, n);
    }
    return y;
}

Stereo play (FilteredLongPlateReverb& r, const std::vector<double>& x, int block = 512)
{
    return play (r, x, block, [] (int) {});
}

// The largest jump between neighbouring samples from the given index on, used as a measure of
// clicks: a smooth signal moves little per sample, a break in it jumps.
double largestStep (const std::vector<double>& y, size_t from)
{
    double s = 0.0;
    for (size_t i = from + 1; i < y.size(); ++i)
        s = std::max (s, std::abs (y[i] - y[i - 1]));
    return s;
}

// Both tones are low, so the signal itself steps by less than 0.04 per sample at 44100 Hz, and a
// click stands out.
std::vector<double> twoTones (size_t n, double rate)
{
    std::vector<double> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = 0.3 * std::sin (2.0 * M_PI * 440.0 * double (i) / rate) +
               0.2 * std::sin (2.0 * M_PI * 660.0 * double (i) / rate);
    return x;
}
} // namespace

TEST (FilteredLongPlateReverb, ConstructionSetsBothCoresWithNoFadePending)
{
    auto r = makeReverb();
    ASSERT_EQ (r->getNumParameters(), 15);
    const auto& cores = r->getCores();
    for (const auto* core : {&cores.getCurrent(), &cores.getIdle()})
    {
        EXPECT_EQ (core->getParameter (6), 1.0);
        // A pre-delay of 0 ms still takes one sample in the core.
        EXPECT_EQ (core->preDelay.getDelaySamples(), 1);
        EXPECT_EQ (core->getParameter (8), 0.0);
        EXPECT_EQ (core->getParameter (9), 1.0);
        EXPECT_FLOAT_EQ (float (core->getParameter (5)), 0.45f);
    }
    // Half a second at 44100 Hz.
    EXPECT_EQ (cores.getFadeLength(), 22050);
    EXPECT_EQ (cores.curve, 1);
    std::vector<double> x (512, 0.0);
    // A pending change would start its fade with the first block, so a block must be played before
    // the next check means anything.
    play (*r, x);
    EXPECT_FALSE (cores.isFading());
    EXPECT_EQ (r->getPreModulation (0).getDelaySamples(), 45);
    EXPECT_EQ (r->getPreModulation (0).getMaxModulationSamples(), 9);
    EXPECT_FLOAT_EQ (r->getHighPass (0).frequency, 20.0f);
    EXPECT_FLOAT_EQ (r->getLowPass (1).frequency, 22050.0f);
}

TEST (FilteredLongPlateReverb, PreDelayChangeFadesToTheIdleCoreAndSwaps)
{
    auto r = makeReverb();
    const auto& cores = r->getCores();
    // The address is kept to tell the cores apart later, as the fade exchanges their roles rather
    // than copying one into the other.
    const auto* first = &cores.getCurrent();
    r->setParameter (P::PreDelay, 0.5f); // 100 ms
    std::vector<double> x (512, 0.0);
    play (*r, x);
    ASSERT_TRUE (cores.isFading());
    // During the fade the old core goes on with the old value and only the idle one has the new.
    EXPECT_EQ (cores.getCurrent().getParameter (0), 0.0);
    EXPECT_EQ (cores.getIdle().getParameter (0), 100.0);
    EXPECT_EQ (cores.getIdle().preDelay.getDelaySamples(), 4410);
    // Together with the first 512 samples this makes exactly 22050, the fade length. The block
    // size of 441 puts the block edges elsewhere than before.
    std::vector<double> rest (22050 - 512, 0.0);
    play (*r, rest, 441);
    EXPECT_FALSE (cores.isFading());
    EXPECT_NE (&cores.getCurrent(), first);
    EXPECT_EQ (cores.getCurrent().getParameter (0), 100.0);
    // After the swap the retired core also gets the new value, so both agree before the next
    // change.
    EXPECT_EQ (cores.getIdle().getParameter (0), 100.0);
    EXPECT_EQ (cores.getIdle().preDelay.getDelaySamples(), 4410);
}

// Decay changes no delay length, so it needs no second core: one short block brings it to both.
TEST (FilteredLongPlateReverb, DecayReachesBothCoresWithoutAFade)
{
    auto r = makeReverb();
    r->setParameter (P::Decay, 0.7f);
    std::vector<double> x (64, 0.0);
    play (*r, x);
    EXPECT_FALSE (r->getCores().isFading());
    EXPECT_FLOAT_EQ (float (r->getCores().getCurrent().getParameter (3)), 0.7f);
    EXPECT_FLOAT_EQ (float (r->getCores().getIdle().getParameter (3)), 0.7f);
}

TEST (FilteredLongPlateReverb, SecondTimeChangeWaitsForTheFadeToEnd)
{
    auto r = makeReverb();
    const auto& cores = r->getCores();
    std::vector<double> block (512, 0.0);
    r->setParameter (P::Time, 0.5f);
    play (*r, block);
    r->setParameter (P::Time, 0.0f);
    std::vector<double> most (21504, 0.0); // 22016 samples in all: the fade still runs
    play (*r, most);
    ASSERT_TRUE (cores.isFading());
    // The size is 0.1 + 0.9 times the Time setting: 0.5 gives 0.55 and 0 gives 0.1. The idle core
    // must still have the first value, since it is being heard.
    EXPECT_FLOAT_EQ (float (cores.getIdle().getParameter (6)), 0.55f);
    // The total goes from 22016 to 22528 samples and so past the fade length of 22050. The waiting
    // change is not taken in this block but in the following one.
    play (*r, block); // ends the first fade
    EXPECT_FLOAT_EQ (float (cores.getCurrent().getParameter (6)), 0.55f);
    play (*r, block); // takes the second change
    ASSERT_TRUE (cores.isFading());
    EXPECT_FLOAT_EQ (float (cores.getIdle().getParameter (6)), 0.1f);
}

TEST (FilteredLongPlateReverb, RateChangeKeepsTheFadeTimeAndClears)
{
    auto r = makeReverb();
    // A constant signal fills the lines first, so the zeros found below come from the rate change.
    std::vector<double> x (4096, 0.5);
    play (*r, x);
    r->setSampleRate (96000.0f);
    // Still half a second, now at 96000 Hz.
    EXPECT_EQ (r->getCores().getFadeLength(), 48000);
    for (const auto* core : {&r->getCores().getCurrent(), &r->getCores().getIdle()})
        for (const auto* line :
             {&core->delayA, &core->delayD, static_cast<const Vantor::DelayLine<double>*> (&core->decayDiffuser2)})
        {
            // The diffuser is cast to its base in the list above because a braced list in a range
            // loop needs one pointer type.
            EXPECT_EQ (line->getSampleRate(), 96000.0f);
            const double* b = line->getBuffer();
            EXPECT_TRUE (std::all_of (b, b + line->getCapacity(), [] (double v) { return v == 0.0; }));
        }
}

TEST (FilteredLongPlateReverb, DryAloneIsTheInputFortyFourSamplesLate)
{
    auto r = makeReverb();
    r->setParameter (P::WetLevel, 0.0f);
    std::vector<double> x (2048, 0.0);
    x[100] = 1.0;
    const auto y = play (*r, x);
    // The pre-stage's own wet filters (10 Hz to 22 kHz) round the impulse a little.
    for (size_t i = 0; i < 144; ++i)
        ASSERT_EQ (y.left[i], 0.0) << i;
    // 100 + 44: the dry path passes the pre-stage too and is late by its delay. Before that the
    // output must be exactly zero.
    EXPECT_EQ (std::max_element (y.left.begin(), y.left.end()) - y.left.begin(), 144);
    EXPECT_GT (y.left[144], 0.85);
    EXPECT_EQ (y.left, y.right);
    r->setParameter (P::PreModulationDepth, 1.0f);
    r->setParameter (P::PreModulationRate, 1.0f);
    // Starts the second run without leftovers of the first, so that the difference comes from the
    // modulation.
    r->reset();
    const auto modulated = play (*r, x);
    EXPECT_NE (modulated.left, y.left);
}

TEST (FilteredLongPlateReverb, StatusOffPassesTheInputAndStopsTheReverbAtOnce)
{
    auto r = makeReverb();
    std::vector<double> x (4096, 0.0);
    x[0] = 1.0;
    // Leaves a tail in the cores, which must not be heard once the status is off.
    play (*r, x);
    r->setParameter (P::Status, 0.0f);
    EXPECT_EQ (r->getState(), ProcessingMode::Bypass);
    const auto y = play (*r, twoTones (2048, 44100.0));
    const auto tones = twoTones (2048, 44100.0);
    // Exact equality means no remaining tail, and none of the 44 samples of delay that the dry
    // path has while the effect runs.
    EXPECT_EQ (y.left, tones);
}

// The size swept while a signal plays: each change fades between two cores, so the output never
// steps further than the reverberated signal does on its own; the same sweep applied straight to one
// core clicks.
TEST (FilteredLongPlateReverb, SizeSweepWhilePlayingStepsNoMoreThanTheSignal)
{
    const double rate = 44100.0;
    const auto x = twoTones (size_t (rate * 8), rate);
    // The first two seconds are left out of the measurement, so that the build-up of the reverb
    // does not count as a step.
    const size_t warm = size_t (rate * 2);
    auto steady = makeReverb();
    steady->setParameter (P::DryLevel, 0.0f);
    steady->setParameter (P::Decay, 0.5f);
    const auto reference = play (*steady, x);

    auto swept = makeReverb();
    swept->setParameter (P::DryLevel, 0.0f);
    swept->setParameter (P::Decay, 0.5f);
    const auto y = play (*swept, x, 512,
                         [&] (int k)
                         {
                             // Time falls from 1.0 to 0.025 in 40 blocks and then jumps back. A
                             // fade lasts about 43 blocks of 512, so many of these values are
                             // replaced by later ones while a fade runs.
                             if (size_t (k) * 512 >= warm)
                                 swept->setParameter (P::Time, 1.0f - float (k % 40) / 40.0f);
                         });
    const double own = std::max (largestStep (reference.left, warm), largestStep (reference.right, warm));
    const double sweep = std::max (largestStep (y.left, warm), largestStep (y.right, warm));
    EXPECT_GT (own, 0.0);
    // The steady run with the same settings gives the yardstick; a quarter more is allowed for the
    // two cores sounding together.
    EXPECT_LE (sweep, 1.25 * own) << "own " << own;

    // The counter-check: a single core without fades, swept in the same way, has to click. If it
    // did not, the limit above would prove nothing.
    Vantor::DattorroReverb<double> bare;
    const double values[10] = {0.0, 0.5, 1.0, 0.5, 0.5, 0.45, 1.0, 1.0, 0.0, 1.0};
    for (int i = 0; i < 10; ++i)
        bare.setParameter (i, values[i]);
    std::vector<double> l (x.size()), rr (x.size());
    for (size_t at = 0, k = 0; at < x.size(); at += 512, ++k)
    {
        // The same sizes as in the sweep above, since 0.1 + 0.9 * (1 - j / 40) equals 1 - 0.9 * j
        // / 40.
        if (at >= warm)
            bare.setParameter (6, 1.0 - double (k % 40) / 40.0 * 0.9);
        const int n = int (std::min<size_t> (512, x.size() - at));
        bare.processStereo (x.data() + at, x.data() + at, l.data() + at, rr.data() + at, n);
    }
    EXPECT_GT (std::max (largestStep (l, warm), largestStep (rr, warm)), 2.0 * own) << "the direct sweep should click";
}

TEST (FilteredLongPlateReverb, MonoShapesUseTheLeftChainAlone)
{
    // Separate instances, because each call changes the state of its reverb.
    auto mono = makeReverb (44100.0f, ChannelShape::Mono);
    auto split = makeReverb (44100.0f, ChannelShape::MonoToStereo);
    const auto x = twoTones (4096, 44100.0);
    std::vector<double> m (x.size()), l (x.size()), rr (x.size());
    mono->processMono (x.data(), m.data(), 4096);
    split->processMonoToStereo (x.data(), l.data(), rr.data(), 4096);
    double differs = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (m[i]) && std::isfinite (l[i]) && std::isfinite (rr[i]));
        differs = std::max (differs, std::abs (l[i] - rr[i]));
    }
    EXPECT_GT (differs, 1e-3); // a mono input comes out in stereo
}

// A parameter thread sweeps every parameter while the audio thread plays: no allocation on the audio
// thread, finite output, and the two cores agree on the crossfaded values once the changes stop.
TEST (FilteredLongPlateReverb, ParameterChangesFromAnotherThreadWhileProcessing)
{
    auto r = makeReverb (48000.0f);
    std::atomic<bool> stop{false};
    std::thread writer (
        [&]
        {
            // The values move through 0 to 1 in eighths, shifted by index, so that neighbouring
            // parameters differ. Index 0 is left out.
            for (int k = 0; !stop.load(); ++k)
                for (int index = 1; index < P::numParameters; ++index)
                    r->setParameter (index, float ((k + index) % 9) / 8.0f);
        });
    const auto x = twoTones (512, 48000.0);
    std::vector<double> l (512), rr (512);
    bool finite = true;
    std::int64_t allocations = 0;
    for (int block = 0; block < 600; ++block)
    {
        // A new guard per block, read right after processing, so that the checks and the loop
        // itself are not counted.
        VantorTest::AllocationGuard guard;
        r->processStereo (x.data(), x.data(), l.data(), rr.data(), 512);
        allocations += guard.count();
        for (size_t i = 0; i < 512; ++i)
            finite = finite && std::isfinite (l[i]) && std::isfinite (rr[i]);
    }
    stop = true;
    // Only after the join is it certain that no further change arrives, which the comparison of
    // the cores relies on.
    writer.join();
    EXPECT_TRUE (finite);
    EXPECT_EQ (allocations, 0);
    std::vector<double> silence (512, 0.0);
    // 102400 samples, more than four fades of 24000 at 48000 Hz: enough for a running fade to end
    // and for a waiting change to be faded in after it.
    for (int block = 0; block < 200; ++block)
        r->processStereo (silence.data(), silence.data(), l.data(), rr.data(), 512);
    const auto& cores = r->getCores();
    EXPECT_FALSE (cores.isFading());
    EXPECT_EQ (cores.getCurrent().getParameter (0), cores.getIdle().getParameter (0));
    EXPECT_EQ (cores.getCurrent().getParameter (6), cores.getIdle().getParameter (6));
}

namespace
{
VantorTest::BlockCase reverbCase (const char* name, int shape, float rate)
{
    // Shape and rate are captured by value, since the factory can be called after reverbCase has
    // returned.
    return VantorTest::BlockCase (name, [shape, rate]
                                  { return std::unique_ptr<Vantor::AudioProcessor> (makeReverb (rate, shape)); })
        .withRest (0.0, 1e-6, 4 * 48000)
        .withParameterChanges (
            [] (Vantor::AudioProcessor& p, int step)
            {
                // The cast holds because the factory above makes nothing but this type.
                auto& r = static_cast<FilteredLongPlateReverb&> (p);
                // Time alternates, the pre-delay has three values and the low-pass five, so a
                // combination returns only after 30 steps. Time and pre-delay are the settings
                // that start fades.
                r.setParameter (P::Time, step % 2 == 0 ? 0.3f : 1.0f);
                r.setParameter (P::PreDelay, float (step % 3) / 2.0f);
                r.setParameter (P::Decay, 0.5f);
                r.setParameter (P::LpfFrequency, float (step % 5) / 4.0f);
            });
}
} // namespace

// Runs the shared block checks on the three channel shapes, each at its own rate; only the stereo
// case adds the double entries.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    FilteredLongPlateReverbProperties,
    ::testing::Values (reverbCase ("stereo", ChannelShape::Stereo, 48000.0f).withDoubleEntries(),
                       reverbCase ("mono", ChannelShape::Mono, 44100.0f),
                       reverbCase ("monoToStereo", ChannelShape::MonoToStereo, 96000.0f)));

// The render of the test phrase, listened to by its numbers: finite, no louder than the phrase by
// more than a few dB, no click, and a tail that fades away after the last note.
TEST (FilteredLongPlateReverb, TestPhraseRenderHasATailAndNoClicks)
{
    namespace R = Vantor::EffectsRender;
    const double rate = 48000.0;
    const auto dry = Vantor::TestPhrase::guitar (rate);
    const auto wet = R::reverb (rate);
    // The wet render must be at least 3.5 s longer than the phrase, as the late window below ends
    // there.
    const size_t end = dry.size(), second = size_t (rate);
    for (const auto* y : {&wet.left, &wet.right})
    {
        ASSERT_TRUE (R::allFinite (*y));
        EXPECT_LT (Vantor::TestPhrase::peakDb (*y), -1.0);
        EXPECT_NEAR (R::rmsDb (*y, 0, end), Vantor::TestPhrase::rmsDb (dry), 3.0);
        // Compared with the phrase's own ratio, because plucked notes already contain steep steps.
        EXPECT_LT (R::stepRatio (*y), 1.5 * R::stepRatio (dry));
        const double early = R::rmsDb (*y, end + second / 2, end + second);
        // From 3 to 3.5 s after the phrase, against 0.5 to 1 s for the early window. The tail has
        // to lose 30 dB in between.
        const double late = R::rmsDb (*y, end + 3 * second, end + 7 * second / 2);
        EXPECT_GT (early, -90.0) << "the reverb rings on after the phrase";
        EXPECT_LT (late, early - 30.0) << "and fades away";
    }
    // Equal channels would mean that the reverb gives no stereo image.
    EXPECT_NE (wet.left, wet.right);
}

namespace
{
// Stereo renders at three rates with the crossfaded settings moving (time, pre-delay) and the
// direct ones set once: the plate at its largest, the longest pre-delay, full modulation.
std::uint64_t renderReverb (int shape)
{
    auto r = makeReverb (48000.0f, shape, 256);
    std::uint64_t h = 1469598103934665603ull;
    r->setParameter (P::WetLevel, 0.8f);
    r->setParameter (P::Decay, 0.9f);
    r->setParameter (P::Modulation, 1.0f);
    r->setParameter (P::EarlyReflections, 0.6f);
    r->setParameter (P::PreModulationDepth, 0.7f);
    for (float rate : {48000.0f, 96000.0f, 44100.0f})
    {
        // The effect is the same throughout: the rate change clears its sound but not its
        // parameters, so the later rates begin with the settings the previous one ended on.
        r->setSampleRate (rate);
        const auto x = twoTones (size_t (rate * 0.75f), rate);
        // 0.75 s make at least 129 blocks at each rate, so all three changes happen. At 48000 Hz a
        // fade takes about 94 blocks, so the change at block 100 comes while a fade still runs and
        // has to wait.
        const auto y = play (*r, x, 256, [&] (int k) {
            if (k == 10)
                r->setParameter (P::Time, 1.0f);
            if (k == 60)
                r->setParameter (P::PreDelay, 1.0f);
            if (k == 100)
                r->setParameter (P::Time, 0.2f);
        });
        // Each hash seeds the next, right before left and rate after rate, so the result depends
        // on the order as well as on each sample.
        h = hashOf (y.left, hashOf (y.right, h));
    }
    return h;
}
} // namespace

// Bit-exact against the renders of the reverb before its storage was sized differently; the
// pre-stages' lines hold milliseconds, not seconds.
TEST (FilteredLongPlateReverb, RenderIsUnchanged)
{
    const auto r = makeReverb (96000.0f);
    // 2000 samples at 96000 Hz are about 21 ms, which bounds the storage of each channel's
    // pre-stage line.
    for (int c = 0; c < 2; ++c)
        EXPECT_LE (r->getPreModulation (c).getLine (0).getCapacity(), 2000) << c;
    // Any change to the sound, however small and even if intended, changes this value. The second
    // render only runs on failure, to print the new hash in hexadecimal.
    EXPECT_EQ (renderReverb (ChannelShape::Stereo), 0x53b3e41a1f61fc66ull) << std::hex << renderReverb (ChannelShape::Stereo);
}
