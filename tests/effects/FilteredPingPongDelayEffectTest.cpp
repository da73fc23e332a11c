/*
 * Exercises a delay effect on double samples through its public calls: parameters go in on a 0 to
 * 1 scale, blocks are processed, and delay lengths, states, tail lengths or output are compared
 * with figures worked out by hand. The tests build their own instances through makeDelay, so no
 * effect state passes from one test to another. The later part hands configured delays to a shared
 * suite of block properties, moves parameters from a second thread during processing, and compares
 * whole renders bit for bit, once by hash and once between two line sizes.
 */
#include "effects/FilteredPingPongDelayEffect.h"

#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RenderHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using Delay = Vantor::FilteredPingPongDelayEffect<double>;
using Vantor::ChannelShape;
using Vantor::ProcessingMode;

namespace
{
// The two delay bounds are in milliseconds: further down, 100 ms at 44100 Hz must give 4410
// samples. The block limit is set before the effect is handed out, so a test may process straight
// away.
std::unique_ptr<Delay> makeDelay (float rate = 44100.0f, int block = 512)
{
    auto d = std::make_unique<Delay> ("Filtered Ping Pong Delay", 0.01f, 1000.0f, rate);
    d->setMaximumBlockSize (block);
    return d;
}

// Normalised value of a plain delay time.
float timeValue (const Delay& d, float ms) { return d.getParameterRange (Delay::DelayTime).convertTo0to1 (ms, true); }

// Puts the high-pass at the bottom of its range and the low-pass at the top, so echoes keep almost
// their full level. The filters still run and smear an impulse slightly, which is why echoes are
// compared by sum and with a tolerance.
void openFilters (Delay& d)
{
    d.setParameter (Delay::HpfFrequency, 0.0f);
    d.setParameter (Delay::LpfFrequency, 1.0f);
}
} // namespace

TEST (FilteredPingPongDelayEffect, NoteValuesFollowTheTempoAndTheLinesHoldThem)
{
    auto d = makeDelay();
    d->setParameter (Delay::BpmSync, 1.0f);
    EXPECT_EQ (d->getDelaySamples(), 22050); // a quarter at 120 BPM
    // Tempo and note value show in getDelaySamples without a block being processed in between.
    d->setTempo (60.0f);
    d->setParameter (Delay::DelayTempo, 1.0f);
    EXPECT_EQ (d->getDelaySamples(), 529200); // three whole notes at 60 BPM: 12 s
    // Taken literally, 10 BPM would ask for 12 beats of 6 s, or 72 s. Held at 30 BPM it is 12
    // beats of 2 s, and 24 * 44100 = 1058400.
    d->setTempo (10.0f);                     // slower than synchronisation follows
    EXPECT_EQ (d->getDelaySamples(), d->noteSamples (1.0f));
    EXPECT_EQ (d->noteSamples (1.0f), 1058400); // 24 s, the 30 BPM floor
    std::vector<double> a (512, 0.0), b (512);
    d->setShape (ChannelShape::Mono);
    // The first block has to bring the line to its longest note without allocating. The line's own
    // length is read afterwards, so the check covers the storage and not just the calculated
    // figure.
    EXPECT_NO_ALLOCATION (d->processMono (a.data(), b.data(), 512));
    EXPECT_EQ (d->getLine (0).getDelaySamples(), 1058400);

    // "Delay Time" waits while synchronised and applies when synchronisation goes off.
    d->setParameter (Delay::DelayTime, timeValue (*d, 100.0f));
    EXPECT_EQ (d->getDelaySamples(), 1058400);
    d->setParameter (Delay::BpmSync, 0.0f);
    EXPECT_EQ (d->getDelaySamples(), 4410);
}

TEST (FilteredPingPongDelayEffect, TailLengthFollowsFeedbackAndWetLevel)
{
    auto d = makeDelay();
    d->setParameter (Delay::DelayTime, timeValue (*d, 100.0f));
    // Expected times are a repeat count times the 100 ms delay times 4: the count is 2 without
    // feedback, 1 without wet signal and 20 with both at 0.5. Full feedback does not decay, so a
    // fixed 120000 ms is expected there.
    struct Case
    {
        float feedback, wet, expectedMs;
    } cases[] = {{0.0f, 0.5f, 2 * 100.0f * 4}, {0.5f, 0.0f, 1 * 100.0f * 4}, {0.5f, 0.5f, 20 * 100.0f * 4},
                 {1.0f, 1.0f, 120000.0f}};
    for (const auto& c : cases)
    {
        d->setParameter (Delay::Feedback, c.feedback);
        d->setParameter (Delay::WetLevel, c.wet);
        // Rounding up keeps a fraction of a sample from shortening the tail. For example, 800 ms
        // gives 35280 samples and 120000 ms gives 5292000.
        EXPECT_EQ (d->getTransitionLength(), (int) std::ceil (c.expectedMs * 44100.0f / 1000.0f))
            << c.feedback << " " << c.wet;
    }
}

TEST (FilteredPingPongDelayEffect, PingPongEchoesAlternate)
{
    auto d = makeDelay();
    openFilters (*d);
    d->setParameter (Delay::DelayTime, timeValue (*d, 10.0f));
    d->setParameter (Delay::Feedback, 0.5f);
    d->setParameter (Delay::WetLevel, 1.0f);
    d->setParameter (Delay::DryLevel, 0.0f);
    // PingPong is not set here, so the test also relies on alternation being the state after
    // construction.
    d->setShape (ChannelShape::MonoToStereo);
    const int D = d->getDelaySamples();
    ASSERT_EQ (D, 441);
    std::vector<double> x (2048, 0.0), l (2048), r (2048);
    // With the dry level at 0, a single unit sample leaves nothing but echoes in the output. Their
    // positions and sums then show delay, feedback and side directly.
    x[0] = 1.0;
    d->processMonoToStereo (x.data(), l.data(), r.data(), 2048);
    // Each echo is the filters' short response around its sample: its peak and its sum.
    auto echo = [] (const std::vector<double>& c, int at) {
        double sum = 0, peak = 0;
        int where = 0;
        // Nine samples around the expected place are enough for the smeared echo and far too few
        // to reach the next one, 441 samples on.
        for (int i = at - 4; i <= at + 4; ++i)
        {
            sum += c[(std::size_t) i];
            if (std::fabs (c[(std::size_t) i]) > peak)
                peak = std::fabs (c[(std::size_t) i]), where = i;
        }
        return std::pair {sum, where};
    };
    // An echo lands one sample before the multiple of D. With D = 441 the peaks are at 440 on the
    // left with sum 1, at 881 on the right with 0.5, and at 1322 on the left with 0.25.
    EXPECT_NEAR (echo (l, D - 1).first, 1.0, 0.01);
    EXPECT_EQ (echo (l, D - 1).second, D - 1);
    EXPECT_NEAR (echo (r, D - 1).first, 0.0, 1e-6);
    EXPECT_NEAR (echo (r, 2 * D - 1).first, 0.5, 0.01);
    EXPECT_EQ (echo (r, 2 * D - 1).second, 2 * D - 1);
    EXPECT_NEAR (echo (l, 2 * D - 1).first, 0.0, 0.02); // only the high-pass tail of the first echo
    EXPECT_NEAR (echo (l, 3 * D - 1).first, 0.25, 0.01);
}

TEST (FilteredPingPongDelayEffect, SwitchingOffWithoutSpilloverStartsAgainFromSilence)
{
    auto d = makeDelay();
    openFilters (*d);
    d->setParameter (Delay::DelayTime, timeValue (*d, 5.0f));
    d->setParameter (Delay::DryLevel, 0.0f);
    d->setShape (ChannelShape::Mono);
    std::vector<double> x (512, 0.5), y (512), silence (512, 0.0);
    // 5 ms is about 220 samples, so after 512 samples the line is full of the 0.5 input and has
    // something to lose.
    d->processMono (x.data(), y.data(), 512);
    d->setParameter (Delay::Status, 0.0f);
    EXPECT_EQ (d->getState(), ProcessingMode::Bypass);
    d->setParameter (Delay::Status, 1.0f);
    // Exact zeros are demanded: with silent input and no dry signal, whatever was left in the
    // lines or filters would show up here.
    d->processMono (silence.data(), y.data(), 512);
    for (double v : y)
        ASSERT_EQ (v, 0.0);

    // With spillover on, the same switch-off leads to Tail instead of Bypass, so the stored echoes
    // can ring out.
    d->setParameter (Delay::TailSpillover, 1.0f);
    d->processMono (x.data(), y.data(), 512);
    d->setParameter (Delay::Status, 0.0f);
    EXPECT_EQ (d->getState(), ProcessingMode::Tail);
}

TEST (FilteredPingPongDelayEffect, ModulationShapeAndRateChanges)
{
    auto d = makeDelay();
    EXPECT_EQ (d->getMaxModulationSamples(), 9);
    std::vector<double> x (64, 0.0), y (64);
    d->setShape (ChannelShape::Mono);
    // Values 0.99 and 1.0 must give the same shape: the very top of the range may not run on to an
    // index beyond 4.
    for (auto [v, shape] : {std::pair {0.99f, 4}, {1.0f, 4}, {0.2f, 1}})
    {
        d->setParameter (Delay::ModulationType, v);
        d->processMono (x.data(), y.data(), 64);
        EXPECT_EQ (d->getOscillator (0).shape, shape) << v;
    }
    d->setParameter (Delay::DelayTime, timeValue (*d, 10.0f));
    d->setSampleRate (48000.0f);
    // 9 samples at 44100 Hz become 9 * 48000 / 44100 = 9.79.
    EXPECT_EQ (d->getMaxModulationSamples(), 9); // 9.79 truncated
    EXPECT_EQ (d->getLine (0).getDelaySamples(), 480);
    EXPECT_EQ (d->getOscillator (0).sampleRate, 48000.0f);
}

namespace
{
// Builds one configuration for the property suite and returns it as the base type. The values are
// normalised, so 0.03 is a position in the delay range and not a time.
std::unique_ptr<Vantor::AudioProcessor> delayOfShape (int shape, bool pingPong)
{
    auto d = makeDelay (48000.0f, 512);
    d->setShape (shape);
    d->setParameter (Delay::DelayTime, 0.03f);
    d->setParameter (Delay::Feedback, 0.6f);
    d->setParameter (Delay::PingPong, pingPong ? 1.0f : 0.0f);
    d->setParameter (Delay::ModulationDepth, 0.5f);
    d->setParameter (Delay::ModulationRate, 0.3f);
    d->setParameter (Delay::HpfFrequency, 0.2f);
    d->setParameter (Delay::LpfFrequency, 0.7f);
    return d;
}
} // namespace

VANTOR_PROCESSING_BLOCK_PROPERTIES (
    PingPongDelayProperties,
    ::testing::Values (
        VantorTest::BlockCase ("mono", [] { return delayOfShape (ChannelShape::Mono, true); }).withDoubleEntries(),
        VantorTest::BlockCase ("monoToStereo", [] { return delayOfShape (ChannelShape::MonoToStereo, true); })
            .withDoubleEntries(),
        VantorTest::BlockCase ("stereoParallel", [] { return delayOfShape (ChannelShape::Stereo, false); }),
        VantorTest::BlockCase ("stereoPingPong", [] { return delayOfShape (ChannelShape::Stereo, true); })
            .withDoubleEntries()
            .withParameterChanges ([] (Vantor::AudioProcessor& p, int step) {
                // The cast holds because this case's factory returns a Delay. Time repeats after 7
                // steps and cutoff after 5, so the pair recurs after 35 steps while the tempo
                // keeps rising.
                auto& d = static_cast<Delay&> (p);
                d.setParameter (Delay::DelayTime, 0.01f * (float) (step % 7));
                d.setParameter (Delay::LpfFrequency, 0.5f + 0.05f * (float) (step % 5));
                d.setTempo (90.0f + (float) step);
            })));

TEST (FilteredPingPongDelayEffect, ParameterChangesWhilePlayingConcurrency)
{
    auto d = makeDelay (48000.0f, 256);
    d->setShape (ChannelShape::Stereo);
    std::atomic<bool> stop {false};
    std::thread knobs ([&] {
        for (int i = 0; i < 2000 && ! stop; ++i)
        {
            d->setParameter (Delay::DelayTime, (float) (i % 100) / 100.0f);
            d->setParameter (Delay::HpfFrequency, (float) (i % 10) / 10.0f);
            d->setParameter (Delay::ModulationRate, (float) (i % 13) / 13.0f);
            // Status drops to 0 on one pass in 50, so switching off and on again also happens amid
            // running blocks.
            d->setParameter (Delay::Status, i % 50 == 0 ? 0.0f : 1.0f);
        }
    });
    std::vector<double> a (256, 0.3), b (256, -0.3), o1 (256), o2 (256);
    bool finite = true;
    for (int block = 0; block < 2000; ++block)
    {
        d->processStereo (a.data(), b.data(), o1.data(), o2.data(), 256);
        // The result is gathered in a flag and checked after the join: leaving the test early with
        // the thread still joinable would end the whole program.
        finite = finite && std::isfinite (o1[255]) && std::isfinite (o2[255]);
    }
    stop = true;
    knobs.join();
    EXPECT_TRUE (finite);
}

namespace
{
// A second of a decaying chord pattern per rate, stereo out, with delay changes on the way: plain
// times, then tempo-synchronised notes at the slowest tempo (the longest lines), then a rate change.
std::uint64_t renderDelay (Delay& d)
{
    // The start value is part of the expected hash, so changing it changes the result even when
    // the audio is identical.
    std::uint64_t h = 1469598103934665603ull;
    d.setShape (ChannelShape::MonoToStereo);
    d.setParameter (Delay::Feedback, 0.8f);
    d.setParameter (Delay::WetLevel, 0.7f);
    d.setParameter (Delay::ModulationDepth, 0.6f);
    d.setParameter (Delay::ModulationRate, 0.4f);
    const float times[] = {0.3f, 0.9f, 0.1f};
    for (float rate : {48000.0f, 96000.0f, 44100.0f})
    {
        d.setSampleRate (rate);
        const int n = int (rate);
        std::vector<double> x ((size_t) n), l ((size_t) n), r ((size_t) n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = (i % 12000 < 600 ? 0.5 : 0.0) * std::sin (0.05 * i) * std::exp (-double (i % 12000) / 300.0);
        for (int at = 0, k = 0; at < n; at += 256, ++k)
        {
            // Delay times change at blocks 0, 60, 120 and so on. At 48000 Hz there are 188 blocks,
            // so the change at block 180 arrives while synchronised and has to wait.
            if (k % 60 == 0)
                d.setParameter (Delay::DelayTime, times[(k / 60) % 3]);
            if (k == 120)
            {
                d.setTempo (20.0f);
                d.setParameter (Delay::BpmSync, 1.0f);
                d.setParameter (Delay::DelayTempo, 1.0f);
            }
            const int m = std::min (256, n - at);
            d.processMonoToStereo (x.data() + at, l.data() + at, r.data() + at, m);
        }
        // Synchronisation goes off before the next rate so that plain times apply again. Tempo and
        // note value stay as they are.
        d.setParameter (Delay::BpmSync, 0.0f);
        // The right channel is hashed first and its result seeds the left, so the order matters,
        // as does the order of the rates.
        h = hashOf (l, hashOf (r, h));
    }
    return h;
}
} // namespace

// Bit-exact against the renders of the delay before its storage was sized differently.
TEST (FilteredPingPongDelayEffect, RenderIsUnchanged)
{
    auto d = makeDelay (44100.0f, 256);
    // A failure message renders again on a fresh instance, because the first one has been changed
    // by its own render.
    EXPECT_EQ (renderDelay (*d), 0x7c50d7e688392578ull) << std::hex << renderDelay (*makeDelay (44100.0f, 256));
}

// Lines held for a short longest delay read what full-range lines read, at every rate, with the
// modulation moving the reads, and stay that short.
TEST (FilteredPingPongDelayEffect, HeldLinesReadWhatFullLinesRead)
{
    auto full = makeDelay (44100.0f, 256);
    auto held = makeDelay (44100.0f, 256);
    // Both delays go to 1 ms first, so the current delay already fits when one of them is limited
    // to 20 ms.
    for (auto* d : {full.get(), held.get()})
        d->setParameter (Delay::DelayTime, timeValue (*d, 1.0f));
    held->holdLinesFor (20.0f);
    for (auto* d : {full.get(), held.get()})
    {
        d->setShape (ChannelShape::MonoToStereo);
        d->setParameter (Delay::Feedback, 0.9f);
        d->setParameter (Delay::ModulationDepth, 1.0f);
        d->setParameter (Delay::ModulationRate, 1.0f);
    }
    // No time exceeds the held 20 ms. A change every 20 blocks over 94 blocks reaches all five
    // entries.
    const float times[] = {1.0f, 20.0f, 7.5f, 0.5f, 19.0f};
    for (float rate : {48000.0f, 96000.0f, 44100.0f})
    {
        full->setSampleRate (rate);
        held->setSampleRate (rate);
        std::vector<double> x (24000), l1 (x.size()), r1 (x.size()), l2 (x.size()), r2 (x.size());
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = std::sin (0.031 * double (i)) * (i % 3000 < 200 ? 1.0 : 0.0);
        for (size_t at = 0, k = 0; at < x.size(); at += 256, ++k)
        {
            if (k % 20 == 0)
                for (auto* d : {full.get(), held.get()})
                    d->setParameter (Delay::DelayTime, timeValue (*d, times[(k / 20) % 5]));
            const int n = int (std::min<size_t> (256, x.size() - at));
            full->processMonoToStereo (x.data() + at, l1.data() + at, r1.data() + at, n);
            held->processMonoToStereo (x.data() + at, l2.data() + at, r2.data() + at, n);
        }
        EXPECT_EQ (l1, l2) << rate;
        EXPECT_EQ (r1, r2) << rate;
        // Guards against two silent outputs passing as equal.
        EXPECT_GT (*std::max_element (l2.begin(), l2.end()), 0.1) << rate;
        // The bound allows 384 samples per millisecond: 20 * 384 + 2 = 7682, doubled to 15364. It
        // does not depend on the current rate.
        EXPECT_LE (held->getLine (0).getCapacity(), 2 * (20 * 384 + 2)) << rate;
    }
}
