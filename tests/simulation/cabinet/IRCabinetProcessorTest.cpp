/*
 * Tests one cabinet processor, which convolves its input with a response and adds filters, a delay
 * and a gain, and then the stereo pair built from two of them. Most tests send a click or a sine
 * through and read the result off the output, so the helpers can switch the filters out to leave
 * the convolution and delay exposed. Responses and settings may be replaced between blocks or from
 * another thread, and the later tests check that this keeps the output bounded and that processing
 * does not allocate.
 */
#include "simulation/cabinet/IRCabinetProcessor.h"

#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using Cabinet = Vantor::IRCabinetProcessor<float, 1>;
using Pair = Vantor::IRCabinetDualChannelProcessor<float, 1>;
using Vantor::ChannelShape;

namespace
{
std::unique_ptr<Cabinet> makeCabinet (float rate = 48000.0f, int block = 256)
{
    auto c = std::make_unique<Cabinet> (rate);
    c->setMaximumBlockSize (block);
    return c;
}

// Filters out, so that a click shows the convolution and the delay alone.
std::unique_ptr<Cabinet> makeBareCabinet (float rate = 48000.0f, int block = 256)
{
    auto c = makeCabinet (rate, block);
    c->setHighPassMix (0.0f);
    c->setLowPassMix (0.0f);
    return c;
}

// A single spike makes the response easy to read: a click at sample 0 comes out at the given
// position, scaled by value. The position must be below the length.
std::vector<float> impulseAt (int position, float value, int length = 300)
{
    std::vector<float> h ((std::size_t) length, 0.0f);
    h[(std::size_t) position] = value;
    return h;
}

// Runs 8192 samples in blocks of 256 and returns output over input power in dB. The cabinet keeps
// its state from earlier calls, its block size must be at least 256, and the rate passed in has to
// match its own.
double sineGainDb (Cabinet& c, float hz, float rate)
{
    std::vector<float> x (8192), y (8192);
    for (int i = 0; i < 8192; ++i)
        x[(std::size_t) i] = std::sin (2.0f * 3.14159265f * hz * (float) i / rate);
    for (int start = 0; start < 8192; start += 256)
        c.processMono (x.data() + start, y.data() + start, 256);
    double a = 0, b = 0;
    // Only the second half is measured, after the filters have had 4096 samples to settle.
    for (int i = 4096; i < 8192; ++i)
        a += double (x[(std::size_t) i]) * x[(std::size_t) i], b += double (y[(std::size_t) i]) * y[(std::size_t) i];
    return 10.0 * std::log10 (b / a);
}
} // namespace

TEST (IRCabinetProcessor, TheDefaultCabinetPassesTheSignal)
{
    for (float hz : {100.0f, 1000.0f, 8000.0f})
    {
        auto c = makeCabinet();
        EXPECT_NEAR (sineGainDb (*c, hz, 48000.0f), 0.0, 0.3) << hz; // the 22 kHz low-pass near the top
    }
}

TEST (IRCabinetProcessor, ANewResponsePlaysFromTheNextBlock)
{
    auto c = makeBareCabinet();
    std::vector<float> x (256, 0.0f), y (256);
    x[0] = 1.0f;
    const auto echo = impulseAt (10, 0.5f);
    c->setImpulseResponse (echo.data(), (int) echo.size());
    EXPECT_EQ (c->getLatestConvolver().getImpulseLength(), 64); // trimmed to 64 at 1e-6
    c->processMono (x.data(), y.data(), 256);
    EXPECT_NEAR (y[10], 0.5f, 1e-4f);
    EXPECT_NEAR (y[0], 0.0f, 0.02f);

    // Two preparations before a block: the newer wins, the playing one is never touched.
    const auto first = impulseAt (3, 0.25f), second = impulseAt (5, -0.75f);
    c->setImpulseResponse (first.data(), (int) first.size());
    c->setImpulseResponse (second.data(), (int) second.size());
    // Clears what is left of the previous click, so that the next output shows only the newest
    // response: a peak at 5 and nothing from the replaced one at 3.
    c->reset();
    c->processMono (x.data(), y.data(), 256);
    EXPECT_NEAR (y[5], -0.75f, 1e-4f);
    EXPECT_NEAR (y[3], 0.0f, 0.02f);

    // Goes back to passing the signal through, so the click appears at sample 0 with a gain near
    // 1.
    c->resetImpulseResponse();
    c->reset();
    c->processMono (x.data(), y.data(), 256);
    EXPECT_NEAR (y[0], 1.0f, 0.05f);
}

// A block of 480 samples is 10 ms at 48 kHz, so the first, silent block covers the whole fade and
// the click in the second meets the settled delay of 5 * 48 = 240 samples.
TEST (IRCabinetProcessor, DelayCrossfadesInAndSwitchesOffAtOnce)
{
    auto c = makeBareCabinet (48000.0f, 480);
    c->setDelay (5.0f);
    std::vector<float> x (480, 0.0f), y (480);
    // The fade runs over the first 10 ms; afterwards a click comes out 5 ms (240 samples) late.
    c->processMono (x.data(), y.data(), 480);
    x[0] = 1.0f;
    c->processMono (x.data(), y.data(), 480);
    int peak = 0;
    for (int i = 1; i < 480; ++i)
        if (std::fabs (y[(std::size_t) i]) > std::fabs (y[(std::size_t) peak]))
            peak = i;
    EXPECT_NEAR (peak, 240, 1);

    // Going to zero has no fade: the click must come out undelayed at the start of the very next
    // block.
    c->setDelay (0.0f);
    c->processMono (x.data(), y.data(), 480);
    EXPECT_NEAR (y[0], 1.0f, 0.05f);
}

// Inversion changes the sign of the input gain, so a repeated true must not flip it back to +1.
TEST (IRCabinetProcessor, PhaseFlipsOnlyWhenTheFlagChanges)
{
    auto c = makeCabinet();
    c->setPhaseInverted (true);
    c->setPhaseInverted (true);
    EXPECT_EQ (c->inputGain.load(), -1.0f);
    c->setPhaseInverted (false);
    EXPECT_EQ (c->inputGain.load(), 1.0f);
}

TEST (IRCabinetProcessor, FiltersFollowTheirSettings)
{
    auto c = makeCabinet();
    c->setLowPassFrequency (6000.0f);
    // 12 kHz is one octave above the cutoff. With the mix at 0 the same tone must then pass
    // unchanged.
    EXPECT_LT (sineGainDb (*c, 12000.0f, 48000.0f), -6.0);
    c->setLowPassMix (0.0f);
    c->reset();
    EXPECT_NEAR (sineGainDb (*c, 12000.0f, 48000.0f), 0.0, 0.1);
}

// Output 1 is scaled by 1 - balance and output 2 by balance. At 0 the second output is exactly
// silent, and at 0.5 the input of 0.5 gives 0.25 on each.
TEST (IRCabinetDualChannelProcessor, BalanceSplitsTheStereoOutputs)
{
    Pair pair;
    pair.setSampleRate (48000.0f);
    pair.setMaximumBlockSize (256);
    pair.setShape (ChannelShape::Stereo);
    for (int i = 0; i < 2; ++i)
    {
        pair.getCabinet (i).setHighPassMix (0.0f);
        pair.getCabinet (i).setLowPassMix (0.0f);
    }
    std::vector<float> a (256, 0.5f), b (256, 0.5f), o1 (256), o2 (256);
    pair.balance = 0.0f;
    pair.processStereo (a.data(), b.data(), o1.data(), o2.data(), 256);
    // Read late in the block, clear of any transient at its start.
    EXPECT_NEAR (o1[200], 0.5f, 0.02f);
    EXPECT_EQ (o2[200], 0.0f);
    pair.balance = 0.5f;
    pair.processStereo (a.data(), b.data(), o1.data(), o2.data(), 256);
    EXPECT_NEAR (o1[200], 0.25f, 0.02f);
    EXPECT_NEAR (o2[200], 0.25f, 0.02f);
}

TEST (IRCabinetProcessor, ResponsesReplacedWhilePlayingConcurrency)
{
    auto c = makeCabinet (48000.0f, 128);
    // Two lengths, so that the swaps also change the size of the response and not just its values.
    const auto h1 = impulseAt (0, 0.5f, 2000), h2 = impulseAt (7, 0.25f, 3000);
    std::atomic<bool> stop {false};
    std::thread preparer ([&] {
        for (int i = 0; i < 300 && ! stop; ++i)
        {
            const auto& h = i % 2 ? h1 : h2;
            c->setImpulseResponse (h.data(), (int) h.size());
            c->setHighPassFrequency (10.0f + (float) (i % 50));
            // Every third pass sets 2 ms and the others 0, so the delay keeps being switched in
            // and out during playback.
            c->setDelay (i % 3 ? 0.0f : 2.0f);
        }
    });
    std::vector<float> x (128, 1.0f), y (128);
    bool finite = true;
    for (int block = 0; block < 3000; ++block)
    {
        c->processMono (x.data(), y.data(), 128);
        // The input is a constant 1 and the spikes are 0.5 and 0.25, so a value of 4 or more
        // points to a damaged response even if it is finite.
        for (float v : y)
            finite = finite && std::isfinite (v) && std::fabs (v) < 4.0f;
    }
    // Set before the join so that a preparer still at work ends early.
    stop = true;
    preparer.join();
    EXPECT_TRUE (finite);
}

TEST (IRCabinetProcessor, ProcessingAndSettingsDoNotAllocate)
{
    auto c = makeCabinet();
    const auto h = impulseAt (4, 0.5f, 1000);
    // Done outside the counted block: preparing a response is not part of what must be free of
    // allocation.
    c->setImpulseResponse (h.data(), 1000);
    std::vector<float> x (256, 0.25f), y (256);
    EXPECT_NO_ALLOCATION ({
        c->processMono (x.data(), y.data(), 256);
        c->setLowPassFrequency (9000.0f);
        c->setDelay (12.0f);
        c->inputGain = 0.5f;
        for (int i = 0; i < 20; ++i)
            c->processMono (x.data(), y.data(), 256);
        c->setDelay (20.0f);
        for (int i = 0; i < 20; ++i)
            c->processMono (x.data(), y.data(), 256);
        c->reset();
    });
}

namespace
{
// A decaying cosine of 700 samples, about 0.001 of its start by the end, stands in for a real
// cabinet. Both filters are moved off their defaults, and the resonance is added on request.
std::unique_ptr<Vantor::AudioProcessor> cabinetWithResponse (float rate, bool resonance)
{
    auto c = makeCabinet (rate, 512);
    std::vector<float> h (700);
    for (std::size_t i = 0; i < h.size(); ++i)
        h[i] = std::exp (-0.01f * (float) i) * std::cos (0.3f * (float) i);
    c->setImpulseResponse (h.data(), (int) h.size());
    c->resonanceMix = resonance ? 0.6f : 0.0f;
    c->setHighPassFrequency (80.0f);
    c->setLowPassFrequency (7000.0f);
    return c;
}
} // namespace

// Runs the shared block checks at two rates, once without and once with resonance.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    IRCabinetProperties,
    ::testing::Values (VantorTest::BlockCase ("at44k", [] { return cabinetWithResponse (44100.0f, false); })
                           .withSplitTolerance (1e-5),
                       VantorTest::BlockCase ("at48kResonant", [] { return cabinetWithResponse (48000.0f, true); })
                           .withSplitTolerance (1e-5)));
