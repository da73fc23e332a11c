/*
 * Checks an engine that moves a virtual microphone over a grid of responses by fading between two
 * voices. A sine is played in blocks while a callback changes parameters between them, so a test
 * can set the exact block at which a change arrives. Position changes go to the idle voice and are
 * faded in, with later ones waiting for the running fade, while other parameters reach both voices
 * directly. Clicks are measured with a fourth difference, and one test moves the position from a
 * second thread while audio runs. The grid comes from a shared instance that the engines refer to.
 */
#include "simulation/cabinet/Lorvex4.h"

#include "simulation/cabinet/CabinetHandler.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using Vantor::Lorvex4;

namespace
{
// Owned by the shared handler instance; callers must not free it.
const Vantor::RadialIRSet* grid()
{
    return CabinetHandler::getInstance().getIRHandler();
}

std::unique_ptr<Lorvex4> makeEngine (float rate, int block = 64)
{
    auto p = std::make_unique<Lorvex4> (grid(), rate);
    p->setMaximumBlockSize (block);
    // The cabinet response is passed with the grid's own length, so it must hold ns samples.
    p->setCabinetIR (CabinetHandler::getInstance().getCabinetIR ("Cab 2"), grid()->ns);
    return p;
}

// Runs n samples of a 220 Hz sine through the engine in blocks, calling between (block number)
// before each; returns the output.
template<typename Between>
std::vector<float> play (Lorvex4& p, int n, int block, Between&& between, int phase = 0)
{
    std::vector<float> out ((std::size_t)n);
    std::vector<float> in ((std::size_t)block);
    for (int start = 0, k = 0; start < n; start += block, ++k)
    {
        // Called before the block is processed, so a parameter set here can already take effect in
        // block k.
        between (k);
        // The last block is shorter when n is not a multiple of block: 8692 samples in blocks of
        // 64 end with one of 52.
        const int len = std::min (block, n - start);
        // The phase argument counts samples already played. A run that continues an earlier one
        // must pass it, or the sine itself would jump at the seam and count as a click.
        for (int i = 0; i < len; ++i)
            in[(std::size_t)i] =
                0.5f * std::sin (2.0f * 3.14159265f * 220.0f * float (phase + start + i) / p.getSampleRate());
        p.processMono (in.data(), out.data() + start, len);
    }
    return out;
}

std::vector<float> play (Lorvex4& p, int n, int block = 64)
{
    return play (p, n, block, [] (int) {});
}

// A click shows in the fourth difference, which all but removes a settled low tone: its largest
// value against the output's peak.
float largestStep (const std::vector<float>& y)
{
    // At 48000 Hz a steady 220 Hz sine keeps about 7e-7 of its height in this difference, while a
    // jump of height h gives up to 3h. The first four samples serve as history only. The output
    // must not be silent, since its peak is the divisor.
    double m = 0.0, peak = 0.0;
    for (std::size_t i = 4; i < y.size(); ++i)
    {
        const double d = (double)y[i] - 4.0 * y[i - 1] + 6.0 * y[i - 2] - 4.0 * y[i - 3] + y[i - 4];
        m = std::max (m, std::fabs (d));
        peak = std::max (peak, std::fabs ((double)y[i]));
    }
    return float (m / peak);
}
} // namespace

TEST (Lorvex4, APositionChangeFadesOverTwoHundredMilliseconds)
{
    auto p = makeEngine (44100.0f);
    auto& fader = p->getCrossfader();
    // 0.2 s x 44100 Hz = 8820 samples; the block counts below are built on this number.
    EXPECT_EQ (fader.getFadeLength(), 8820);
    play (*p, 640);

    // The same value again starts nothing.
    p->setParameter (Lorvex4::X, p->getParameterValue (Lorvex4::X));
    play (*p, 64);
    EXPECT_FALSE (fader.isFading());

    // X and Y before one block: one fade carrying both.
    p->setParameter (Lorvex4::X, 0.9f);
    p->setParameter (Lorvex4::Y, 0.2f);
    play (*p, 64);
    EXPECT_TRUE (fader.isFading());
    // The new position is loaded into the idle voice, the one being faded in, while the current
    // voice plays on with the old one.
    EXPECT_EQ (fader.getIdle().getParameterValue (Lorvex4::X), 0.9f);
    EXPECT_EQ (fader.getIdle().getParameterValue (Lorvex4::Y), 0.2f);
    // Z arrives during the fade and waits for it.
    p->setParameter (Lorvex4::Z, 0.7f);
    // Together with the 64 samples before, this makes 8756 of 8820, so the fade is 64 samples
    // short of its end. The next call finishes it exactly.
    play (*p, 8820 - 64 - 64);
    EXPECT_TRUE (fader.isFading());
    EXPECT_EQ (fader.getIdle().getParameterValue (Lorvex4::Z), 0.0f);
    play (*p, 64);
    EXPECT_FALSE (fader.isFading());
    // Once the fade is over both voices hold the same position, so the next fade starts from equal
    // settings.
    for (int index : {Lorvex4::X, Lorvex4::Y, Lorvex4::Z, Lorvex4::W})
        EXPECT_EQ (fader.getCurrent().getParameterValue (index), fader.getIdle().getParameterValue (index)) << index;
    EXPECT_EQ (fader.getCurrent().getParameterValue (Lorvex4::X), 0.9f);

    // The waiting Z does not start when the first fade ends but with the block after it, which is
    // why no fade was running just above.
    play (*p, 64);
    EXPECT_TRUE (fader.isFading()); // the second fade, for Z
    play (*p, 8820);
    EXPECT_FALSE (fader.isFading());
    EXPECT_EQ (p->getCore (0).getParameterValue (Lorvex4::Z), 0.7f);
    EXPECT_EQ (p->getCore (1).getParameterValue (Lorvex4::Z), 0.7f);
}

TEST (Lorvex4, OtherParametersReachBothVoicesAtOnce)
{
    auto p = makeEngine (44100.0f);
    p->setParameter (Lorvex4::Level, 1.0f);
    p->setParameter (Lorvex4::HPF, 1.0f);
    p->setParameter (Lorvex4::Panning, 0.25f);
    EXPECT_FALSE (p->getCrossfader().isFading());
    for (int c = 0; c < 2; ++c)
    {
        auto& stage = p->getCore (c).getRadialProcessor().getStage();
        // Level 1 is +18 dB, or about 7.94, and is there before any block has run. The filter
        // frequency below is read after one.
        EXPECT_NEAR (stage.inputGain.load(), std::pow (10.0f, 0.9f), 1e-4f);
        EXPECT_FLOAT_EQ (p->getCore (c).getPan(), 0.25f);
    }
    play (*p, 64);
    EXPECT_FALSE (p->getCrossfader().isFading());
    EXPECT_EQ (p->getCore (0).getRadialProcessor().getStage().getHighPass().frequency, 400.0f);

    // A range given to the engine reaches the voices, and the stored setting takes it at once.
    p->setParameterRange (Lorvex4::Level, Vantor::ParameterRange (-36.0f, 0.0f));
    // The stored level is still 1, the top of the range. With the top moved from +18 to 0 dB the
    // gain becomes 1 without the parameter being set again.
    for (int c = 0; c < 2; ++c)
        EXPECT_FLOAT_EQ (p->getCore (c).getRadialProcessor().getStage().inputGain.load(), 1.0f);
}

TEST (Lorvex4, PhaseInvertsOnceAndLevelScales)
{
    auto reference = makeEngine (48000.0f);
    const auto plain = play (*reference, 2048);
    auto p = makeEngine (48000.0f);
    p->setParameter (Lorvex4::Phase, 1.0f);
    // The second identical call must not turn the signal back: the parameter sets the polarity, it
    // does not flip it.
    p->setParameter (Lorvex4::Phase, 1.0f);
    // The range is 36 dB wide with 0 dB at 0.5, so 6/36 above the middle is +6 dB, a factor of
    // 10^0.3 or about 2.
    p->setParameter (Lorvex4::Level, 0.5f + 6.0f / 36.0f); // +6 dB
    const auto turned = play (*p, 2048);
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_NEAR (turned[i], -std::pow (10.0f, 0.3f) * plain[i], 1e-5f) << i;
}

TEST (Lorvex4, AMicrophoneDragEndsOnTheLastPositionWithoutClicks)
{
    const int block = 64;
    const float rate = 48000.0f;
    // A fourth difference 60 dB below the peak: the kinks of a linear fade stay well under it.
    const float clickLevel = 1e-3f;
    // The steadiest a settled output gets: its largest step over several fixed positions.
    float steady = 0.0f;
    for (float x : {0.0f, 0.3f, 0.6f, 1.0f})
    {
        auto still = makeEngine (rate, block);
        still->setParameter (Lorvex4::X, x);
        // 4800 samples are exactly 22 periods of 220 Hz at 48000 Hz, so the measured run can begin
        // at phase zero again without a jump.
        play (*still, 4800, block);
        steady = std::max (steady, largestStep (play (*still, 9600, block)));
    }

    // Every block a new position, faster than the fades: 1.5 s from one edge to the other.
    auto p = makeEngine (rate, block);
    play (*p, 4800, block);
    // 1125 blocks of 64 are 72000 samples, or 1.5 s. A fade takes 9600 samples, which is 150
    // blocks, so many positions arrive during each fade.
    const int dragBlocks = 1125;
    // The 24000 samples after the drag leave room for the running fade and the last one, about
    // 19200 together. That leaves the final 4800 settled for the comparison below.
    const auto dragged = play (
        *p, dragBlocks * block + 24000, block,
        [&] (int k)
        {
            if (k < dragBlocks)
            {
                // Dividing by one less than the block count makes the last position exactly 1,
                // which the equality check on X relies on.
                const float t = float (k) / float (dragBlocks - 1);
                p->setParameter (Lorvex4::X, t);
                p->setParameter (Lorvex4::Y, 0.5f + 0.4f * std::sin (6.0f * t));
            }
        },
        4800);
    EXPECT_LT (largestStep (dragged), clickLevel);
    // The tone itself must stay well under the limit, or the click check would measure the sine
    // instead of the fades.
    EXPECT_LT (steady, 0.1f * clickLevel);
    EXPECT_FALSE (p->getCrossfader().isFading());
    EXPECT_EQ (p->getCrossfader().getCurrent().getParameterValue (Lorvex4::X), 1.0f);

    // It ends where a microphone placed there plays.
    auto placed = makeEngine (rate, block);
    placed->setParameter (Lorvex4::X, 1.0f);
    placed->setParameter (Lorvex4::Y, 0.5f + 0.4f * std::sin (6.0f));
    const auto settled = play (*placed, dragBlocks * block + 24000 + 4800, block);
    // The dragged run began 4800 samples into the sine, while this one starts at zero and is
    // longer by as much. Sample i there matches i + 4800 here.
    for (std::size_t i = dragged.size() - 4800; i < dragged.size(); ++i)
        ASSERT_NEAR (dragged[i], settled[i + 4800], 1e-4f) << i;

    // Jumps between the edges: smooth with the fades, clicks without them.
    for (bool fades : {true, false})
    {
        auto jumping = makeEngine (rate, block);
        jumping->getCrossfader().crossfadingEnabled = fades;
        play (*jumping, 4800, block);
        // X changes edge every 20 blocks, or 1280 samples, far less than a fade. The run without
        // fades shows that the measure does catch a click.
        const auto jumped = play (
            *jumping, 400 * block, block,
            [&] (int k) { jumping->setParameter (Lorvex4::X, (k / 20) % 2 == 0 ? 1.0f : 0.0f); }, 4800);
        if (fades)
            EXPECT_LT (largestStep (jumped), clickLevel);
        else
            EXPECT_GT (largestStep (jumped), clickLevel);
    }
}

TEST (Lorvex4, PositionsFromAnotherThreadConcurrency)
{
    auto p = makeEngine (48000.0f, 128);
    std::atomic<bool> done{false};
    std::thread mover (
        [&]
        {
            // Runs until told to stop, so the changes last as long as the audio loop. The
            // remainders keep both positions within 0 to 1.
            for (int i = 0; !done.load(); ++i)
            {
                p->setParameter (Lorvex4::X, float (i % 101) / 100.0f);
                p->setParameter (Lorvex4::Z, float (i % 7) / 6.0f);
                std::this_thread::yield();
            }
        });
    std::vector<float> block (128, 0.1f);
    std::int64_t allocations = 0;
    bool finite = true;
    for (int k = 0; k < 2000; ++k)
    {
        // The count is read right after processing, so the work on the results below does not
        // enter the sum.
        VantorTest::AllocationGuard guard;
        p->processMono (block.data(), block.data(), 128);
        allocations += guard.count();
        for (float v : block)
            finite = finite && std::isfinite (v);
        // Processing works in place and has overwritten the input, so the constant is restored for
        // the next round.
        std::fill (block.begin(), block.end(), 0.1f);
    }
    done = true;
    // The thread uses the engine and must end before it is destroyed. The results are checked
    // after the join, because a failed assertion that left the test earlier would destroy a
    // running thread object and end the process.
    mover.join();
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (finite);
}

// The second case also moves X by 0.015 per step, so the properties are checked while position
// fades are involved.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    Lorvex4Properties,
    ::testing::Values (
        VantorTest::BlockCase ("mono48k",
                               [] { return std::unique_ptr<Vantor::AudioProcessor> (makeEngine (48000.0f, 512)); })
            .withSplitTolerance (2e-5),
        VantorTest::BlockCase ("monoToDualMoving",
                               []
                               {
                                   auto p = makeEngine (44100.0f, 512);
                                   p->setShape (Vantor::ChannelShape::MonoToDual);
                                   return std::unique_ptr<Vantor::AudioProcessor> (std::move (p));
                               })
            .withSplitTolerance (2e-5)
            .withParameterChanges ([] (Vantor::AudioProcessor& p, int step)
                                   { static_cast<Lorvex4&> (p).setParameter (Lorvex4::X, 0.015f * step); })));
