/*
 * Tests the audio graph's processor through Probe, whose kernels do known arithmetic, so the
 * output itself tells which path ran. A block enters through processMono() or processChannels(),
 * and mode, state and shape decide whether it is rendered, copied, zeroed or mixed with ring-out.
 * A RunIn or Tail state can end by itself when the transition count reaches its length. Probe also
 * logs hooks and kernel calls, so tests that count them call clearLog() just before the step they
 * measure. Later tests cover the float processor with its scratch, use from two threads and the
 * shared block properties.
 */
#include "effects/graph/AudioProcessor.h"
#include "effects/graph/SpecializedAudioProcessor.h"
#include "effects/graph/TemporaryBufferHolder.h"

#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using Vantor::AudioProcessor;
using Vantor::ChannelShape;
using Vantor::ProcessingMode;

// Kernels y = 2 x + offset with an offset per shape (1, 1, 1, 3 and 5 on the two outputs of the
// two-input shapes: 3 and 4, 5 and 6), so silence gives a visible ring-out. Hooks go into a fixed log.
template<typename Base>
struct Probe : Base
{
    using Base::Base;
    using AudioProcessor::setTransition;

    // One hook call: kind is a letter for the hook, a and b are its arguments in order, 0 where it
    // has none.
    struct Event
    {
        char kind;
        double a, b;
    };
    // Fixed arrays, because kernels record their lengths inside blocks that must not allocate.
    std::array<Event, 32> events{};
    int numEvents = 0;
    std::array<int, 16> kernelLengths{};
    int kernelCalls = 0;
    // Two different values, so that getLatency() shows which getter answered.
    float activeLatency = 7.0f, bypassLatency = 2.0f;

    // Events after the 32nd are dropped, so a count of 32 can mean more. The concurrency test
    // changes the mode far more often than that.
    void log (char kind, double a = 0, double b = 0)
    {
        if (numEvents < (int)events.size())
            events[(std::size_t)numEvents++] = {kind, a, b};
    }
    // Old entries stay in the arrays and are overwritten from index 0, so read them only below
    // numEvents or kernelCalls.
    void clearLog() { numEvents = 0, kernelCalls = 0; }

    // Virtual calls made in a base constructor do not reach these overrides, so construction
    // leaves no event. Capital S carries the old and new rate, small s the new one alone.
    void sampleRateChanged (float o, float n) override { log ('S', o, n); }
    void prepareForSampleRate (float n) override { log ('s', n); }
    void modeWillChange (int m, bool immediate) override { log ('w', m, immediate); }
    void modeChanged (int m) override { log ('m', m); }
    void stateWillChange (int s) override { log ('v', s); }
    void stateChanged (int s) override { log ('t', s); }
    void shapeChanged (int s) override { log ('h', s); }
    void tempoChanged (float bpm) override { log ('b', bpm); }
    float getActiveLatency() override { return activeLatency; }
    float getBypassLatency() override { return bypassLatency; }

    // The length is stored while there is room for it, but the call is counted regardless. Silence
    // gives the bare offset; an input of 0.5 with offset 1 gives 2.
    template<typename T>
    void kernel (const T* in, T* out, int n, T offset)
    {
        if (kernelCalls < (int)kernelLengths.size())
            kernelLengths[(std::size_t)kernelCalls] = n;
        ++kernelCalls;
        for (int i = 0; i < n; ++i)
            out[i] = in[i] * T (2) + offset;
    }
    void renderMono (const float* in, float* out, int n) override { kernel (in, out, n, 1.0f); }
    void renderMono (const double* in, double* out, int n) override { kernel (in, out, n, 1.0); }
    void renderStereo (const float* a, const float* b, float* x, float* y, int n) override
    {
        // A two-input render counts as two kernel calls, one per output. The offsets differ
        // between outputs, so swapped channels would show.
        kernel (a, x, n, 3.0f), kernel (b, y, n, 4.0f);
    }
    void renderStereo (const double* a, const double* b, double* x, double* y, int n) override
    {
        kernel (a, x, n, 3.0), kernel (b, y, n, 4.0);
    }
    void renderDual (const float* a, const float* b, float* x, float* y, int n) override
    {
        kernel (a, x, n, 5.0f), kernel (b, y, n, 6.0f);
    }
    void renderDual (const double* a, const double* b, double* x, double* y, int n) override
    {
        kernel (a, x, n, 5.0), kernel (b, y, n, 6.0);
    }
};

using BaseProbe = Probe<AudioProcessor>;

// The ring-out offset of output k of a shape.
double offsetOf (int shape, int k)
{
    // Has to follow the literals in the render overrides. Shapes other than Stereo and Dual use
    // the mono kernel, so each of their outputs has offset 1.
    switch (shape)
    {
    case ChannelShape::Stereo: return 3.0 + k;
    case ChannelShape::Dual: return 5.0 + k;
    default: return 1.0;
    }
}

template<typename T>
std::vector<std::vector<T>> processShape (AudioProcessor& p, int shape, int n)
{
    // Outputs start at -99, so samples left untouched can be seen. Inputs are multiples of 0.25
    // from -0.5 to 0.5, plus 1 on the second channel; they are exact in float, which lets results
    // be compared without a tolerance.
    const int numIn = VantorTest::inputsOfShape (shape), numOut = VantorTest::outputsOfShape (shape);
    std::vector<std::vector<T>> in (numIn, std::vector<T> (n)), out (numOut, std::vector<T> (n, T (-99)));
    for (int c = 0; c < numIn; ++c)
        for (int i = 0; i < n; ++i)
            in[c][i] = T (0.25) * T (i % 5) - T (0.5) + T (c);
    std::vector<T*> ip, op;
    for (auto& v : in)
        ip.push_back (v.data());
    for (auto& v : out)
        op.push_back (v.data());
    p.processChannels (ip.data(), op.data(), numIn, numOut, n);
    out.insert (out.end(), in.begin(), in.end()); // outputs first, then the inputs
    return out;
}

// Predicts output, kernel calls and transition count of one mode for five shapes, with a new probe
// for each so that no earlier count is carried along.
template<typename T>
void checkModeByShape (int mode)
{
    for (int shape = 0; shape <= 4; ++shape)
    {
        BaseProbe p (2, 2, 44100.0f);
        p.setShape (shape);
        // RunIn and Tail are entered as states. The other modes are set with immediate true, so
        // the first block already shows them.
        if (mode == ProcessingMode::RunIn || mode == ProcessingMode::Tail)
            p.setState (mode);
        else
            p.setMode (mode, true);
        p.clearLog();
        const int n = 70;
        const auto result = processShape<T> (p, shape, n);
        const int numOut = VantorTest::outputsOfShape (shape), numIn = VantorTest::inputsOfShape (shape);
        for (int k = 0; k < numOut; ++k)
        {
            // Skips the outputs at the front of result. With one input, each output is checked
            // against it; with two, output k against input k.
            const auto& in = result[(std::size_t)(numOut + (numIn == 2 ? k : 0))];
            for (int i = 0; i < n; ++i)
            {
                const double x = in[i], y = result[(std::size_t)k][i], offset = offsetOf (shape, k);
                double expected = 0;
                switch (mode)
                {
                case ProcessingMode::Active: expected = 2 * x + offset; break;
                case ProcessingMode::Bypass:
                    // The channel-array copy form copies input k to output k only.
                    expected = k < numIn ? x : -99.0;
                    break;
                case ProcessingMode::Mute:
                case ProcessingMode::RunIn: expected = 0; break;
                // The tail is the input plus the kernel's answer to silence, 2 * 0 + offset.
                case ProcessingMode::Tail: expected = x + offset; break;
                }
                ASSERT_EQ (y, static_cast<T> (expected)) << "mode " << mode << " shape " << shape << " output " << k
                                                         << " sample " << i;
            }
        }
        // Relies on the two-input shapes having the highest numbers.
        const int kernelsPerCall = shape >= ChannelShape::Stereo ? 2 : 1;
        // A tail of 70 samples is rendered in chunks of 32, 32 and 6, hence the factor 3. RunIn
        // calls the kernel although its output is zero; bypass and mute must not call it.
        const int expectedCalls = mode == ProcessingMode::Active || mode == ProcessingMode::RunIn ? kernelsPerCall
                                  : mode == ProcessingMode::Tail                                 ? 3 * kernelsPerCall
                                                                                                 : 0;
        EXPECT_EQ (p.kernelCalls, expectedCalls) << "mode " << mode << " shape " << shape;
        const int transitionCount = mode == ProcessingMode::RunIn || mode == ProcessingMode::Tail ? n : 0;
        EXPECT_EQ (p.getTransitionPosition(), transitionCount);
    }
}

TEST (GraphAudioProcessor, EveryModeOverEveryShapeInBothTypes)
{
    for (int mode : {ProcessingMode::Active, ProcessingMode::Bypass, ProcessingMode::Mute, ProcessingMode::RunIn,
                     ProcessingMode::Tail})
    {
        checkModeByShape<float> (mode);
        checkModeByShape<double> (mode);
    }
}

TEST (GraphAudioProcessor, TailAddsThirtyTwoSampleChunksOfRingOut)
{
    struct Case
    {
        int n;
        std::vector<int> chunks;
    };
    // The lengths cover a remainder, a block shorter than one chunk, an exact multiple, and an
    // empty block, which must call no kernel and leave the count at 0.
    for (const Case& c : {Case {70, {32, 32, 6}}, Case {20, {20}}, Case {64, {32, 32}}, Case {0, {}}})
    {
        BaseProbe p (1, 1, 44100.0f);
        p.setState (ProcessingMode::Tail);
        p.clearLog();
        // Two samples longer than the longest block, so a write past the end would replace a -9.
        std::vector<float> in (72, 0.5f), out (72, -9.0f);
        p.processMono (in.data(), out.data(), c.n);
        ASSERT_EQ (p.kernelCalls, (int)c.chunks.size()) << c.n;
        for (std::size_t k = 0; k < c.chunks.size(); ++k)
            EXPECT_EQ (p.kernelLengths[k], c.chunks[k]);
        for (int i = 0; i < 72; ++i)
            EXPECT_EQ (out[i], i < c.n ? 1.5f : -9.0f) << "block " << c.n << " sample " << i;
        EXPECT_EQ (p.getTransitionPosition(), c.n);
    }
}

TEST (GraphAudioProcessor, RunInAndTailEndAfterTheirLengthInTheStateAfterwards)
{
    BaseProbe p (1, 1, 44100.0f);
    p.setTransition (1.0f, ProcessingMode::Bypass, true); // ceilf (44.1) = 45 samples
    EXPECT_EQ (p.getTransitionLength(), 45);
    p.setState (ProcessingMode::Tail);
    std::vector<float> in (64, 0.25f), out (64);
    // 40 samples leave 5 to go, and the next block brings the count to exactly 45. That block is
    // still tail; the one after it is the first to be copied without a kernel call.
    p.processMono (in.data(), out.data(), 40);
    EXPECT_EQ (p.getState(), ProcessingMode::Tail);
    p.processMono (in.data(), out.data(), 5);
    EXPECT_EQ (p.getState(), ProcessingMode::Bypass) << "the block reaching the length ends the tail";
    p.clearLog();
    p.processMono (in.data(), out.data(), 8);
    EXPECT_EQ (out[0], 0.25f);
    EXPECT_EQ (p.kernelCalls, 0);

    // With the state after equal to the current one, the transition goes on counting.
    BaseProbe q (1, 1, 44100.0f);
    // The length is 45 again, yet 3 * 64 = 192 samples pass without a change of state.
    q.setTransition (1.0f, ProcessingMode::RunIn, false);
    q.setState (ProcessingMode::RunIn);
    for (int i = 0; i < 3; ++i)
        q.processMono (in.data(), out.data(), 64);
    EXPECT_EQ (q.getState(), ProcessingMode::RunIn);
    EXPECT_EQ (q.getTransitionPosition(), 192);
}

TEST (GraphAudioProcessor, TransitionKeepsTwoHundredFiftyMillisecondsAcrossRates)
{
    BaseProbe p (1, 1, 44100.0f);
    // A quarter second is 11025 samples at 44100 Hz and 12000 at 48000 Hz. Going back has to give
    // 11025 again, so the duration must survive each conversion.
    EXPECT_EQ (p.getTransitionLength(), 11025);
    p.setSampleRate (48000.0f);
    EXPECT_EQ (p.getTransitionLength(), 12000);
    p.setSampleRate (44100.0f);
    EXPECT_EQ (p.getTransitionLength(), 11025);
    p.clearLog();
    p.setSampleRate (44100.0f);
    EXPECT_EQ (p.numEvents, 0) << "the current rate calls no hook";

    // Rates the length cannot be computed from give no undefined conversion; the next usable rate
    // starts from the default 250 ms again.
    for (float bad : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // The rate goes bad, good, bad, good, so recovery is tested both from construction and
        // after a usable rate.
        BaseProbe q (1, 1, bad);
        EXPECT_EQ (q.getTransitionLength(), 0) << bad;
        q.setSampleRate (48000.0f);
        EXPECT_EQ (q.getTransitionLength(), 12000) << bad;
        q.setSampleRate (bad);
        EXPECT_EQ (q.getTransitionLength(), 0) << bad;
        q.setSampleRate (96000.0f);
        EXPECT_EQ (q.getTransitionLength(), 24000) << bad;
        // An infinite duration gives 0 samples, as an unusable rate does.
        q.setTransition (std::numeric_limits<float>::infinity(), ProcessingMode::Active, true);
        EXPECT_EQ (q.getTransitionLength(), 0);
    }
    // A zero-length transition set on purpose stays zero at a new rate.
    p.setTransition (0.0f, ProcessingMode::Bypass, true);
    p.setSampleRate (96000.0f);
    EXPECT_EQ (p.getTransitionLength(), 0);
}

TEST (GraphAudioProcessor, HooksRunOnlyOnChangeAndShapeAlwaysRebinds)
{
    BaseProbe p (2, 2, 44100.0f);
    p.clearLog();
    // A new processor already has these values, 120 bpm included, so no hook may run.
    p.setMode (ProcessingMode::Active, false);
    p.setState (ProcessingMode::Active);
    p.setTempo (120.0f);
    EXPECT_EQ (p.numEvents, 0);
    p.setTempo (90.0f);
    p.setShape (ChannelShape::Mono);
    ASSERT_EQ (p.numEvents, 2);
    EXPECT_EQ (p.events[0].kind, 'b');
    EXPECT_EQ (p.events[1].kind, 'h');

    p.clearLog();
    p.setMode (ProcessingMode::Bypass, false);
    ASSERT_EQ (p.numEvents, 2);
    // The announcement 'w' has to come before 'm'; an override may count on that order.
    EXPECT_EQ (p.events[0].kind, 'w');
    EXPECT_EQ (p.events[1].kind, 'm');
}

TEST (GraphAudioProcessor, ModeChangeWaitsForARunningTailUnlessImmediate)
{
    std::vector<float> in (64, 0.5f), out (64);
    for (bool immediate : {false, true})
    {
        // At 1000 Hz a millisecond is one sample, which keeps the tail short enough for a few
        // blocks.
        BaseProbe p (1, 1, 1000.0f); // 250 samples of transition
        p.setTransition (250.0f, ProcessingMode::Active, true);
        p.setState (ProcessingMode::Tail);
        p.setMode (ProcessingMode::Mute, immediate);
        p.processMono (in.data(), out.data(), 64);
        // Without immediate the first block is still tail, 0.5 + 1 = 1.5; with it the block is
        // already muted.
        EXPECT_EQ (out[0], immediate ? 0.0f : 1.5f) << immediate;
        // These bring the count of samples run to 320. The tail ends with the fourth block
        // overall, at 256, so the sixth is checked well after it.
        for (int i = 0; i < 4; ++i)
            p.processMono (in.data(), out.data(), 64);
        p.processMono (in.data(), out.data(), 64);
        EXPECT_EQ (out[0], 0.0f) << "muted once the tail has ended";
    }
}

TEST (GraphAudioProcessor, TailHeldUnderBypassRestartsWhenTheModeReturns)
{
    std::vector<float> in (64, 0.5f), out (64);
    for (bool immediate : {false, true})
    {
        BaseProbe p (1, 1, 44100.0f);
        p.setState (ProcessingMode::Tail);
        p.processMono (in.data(), out.data(), 64);
        // Bypass takes precedence over the running tail and holds it: the position stays at 64
        // because the bypassed block is not counted.
        p.setMode (ProcessingMode::Bypass, true);
        p.processMono (in.data(), out.data(), 64);
        EXPECT_EQ (out[0], 0.5f) << "bypassed";
        EXPECT_EQ (p.getTransitionPosition(), 64);
        // Returning to Active sets the position to 0 for either value of immediate, so the tail
        // gets its full length again and not just the rest.
        p.setMode (ProcessingMode::Active, immediate);
        EXPECT_EQ (p.getTransitionPosition(), 0) << "the tail restarts";
        p.processMono (in.data(), out.data(), 64);
        EXPECT_EQ (out[0], 1.5f) << "the tail runs again";
    }
}

TEST (GraphAudioProcessor, LatencyShapesAndOutOfRangeValues)
{
    BaseProbe p (1, 2, 44100.0f);
    EXPECT_EQ (p.getLatency(), 7.0f);
    p.setMode (ProcessingMode::Mute, true);
    EXPECT_EQ (p.getLatency(), 7.0f) << "muted reports the active latency";
    p.setMode (ProcessingMode::Active, true);
    // The mode is Active here, yet the bypass latency is reported, so latency depends on the state
    // as well.
    p.setState (ProcessingMode::Bypass);
    EXPECT_EQ (p.getLatency(), 2.0f);

    struct Case
    {
        int ins, outs;
        std::array<bool, 6> supported; // shapes 0 to 4, and 5
    };
    // One input and one output allow shape 0 alone; a second output adds 1 and 2, a second input 3
    // and 4. Without inputs nothing is supported, and 5 is out of range for each layout.
    for (const Case& c : {Case {1, 1, {true, false, false, false, false, false}},
                          Case {1, 2, {true, true, true, false, false, false}},
                          Case {2, 2, {true, true, true, true, true, false}},
                          Case {0, 2, {false, false, false, false, false, false}}})
    {
        BaseProbe q (c.ins, c.outs, 44100.0f);
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ (q.isShapeSupported (s), c.supported[(std::size_t)s]) << c.ins << "x" << c.outs << " shape " << s;
    }

    // An unknown shape zeroes the channel-array outputs; an unknown mode keeps the bindings.
    BaseProbe r (2, 2, 44100.0f);
    r.setShape (9);
    // The shape passed here only sets the channel counts; the processor still has shape 9. The
    // buffers arrive filled with -99, so a 0 proves they were written.
    auto zeroed = processShape<float> (r, ChannelShape::Stereo, 8);
    EXPECT_EQ (zeroed[0][3], 0.0f);
    EXPECT_EQ (zeroed[1][3], 0.0f);
    r.setShape (ChannelShape::Mono);
    r.setMode (42, true);
    EXPECT_EQ (r.getMode(), 42);
    auto active = processShape<float> (r, ChannelShape::Mono, 8);
    // With one output, index 1 is the input. Its sample 1 is -0.25, so the result is 2 * -0.25 + 1
    // = 0.5.
    EXPECT_EQ (active[0][1], 2.0f * active[1][1] + 1.0f);
}

TEST (GraphAudioProcessor, BypassAndMuteChannelArraysCopyAndZeroByChannelCount)
{
    BaseProbe p (2, 2, 44100.0f);
    p.setMode (ProcessingMode::Bypass, true);
    std::vector<float> a (4, 1.0f), b (4, 2.0f), x (4, -1.0f), y (4, -1.0f);
    float* ins[] = {a.data(), b.data()};
    float* outs[] = {x.data(), y.data()};
    // Two inputs but one output: the count given in the call is the limit, not the two outputs the
    // processor was built with.
    p.processChannels (ins, outs, 2, 1, 4);
    EXPECT_EQ (x[0], 1.0f);
    EXPECT_EQ (y[0], -1.0f) << "outputs beyond the call's count stay untouched";
    p.setMode (ProcessingMode::Mute, true);
    p.processChannels (ins, outs, 2, 2, 4);
    EXPECT_EQ (x[0], 0.0f);
    EXPECT_EQ (y[0], 0.0f);
}

using FloatProbe = Probe<Vantor::SpecializedAudioProcessor<float>>;

TEST (GraphAudioProcessor, DoubleEntriesOfAFloatProcessorGoThroughItsFloatKernel)
{
    FloatProbe p (2, 2, 44100.0f);
    // Size 0 is accepted and reserves nothing. A size of 100 reserves 128, so the maximum size and
    // the capacity are separate numbers.
    p.setMaximumBlockSize (0);
    EXPECT_EQ (p.getMaximumBlockSize(), 0);
    EXPECT_EQ (p.getScratchCapacity(), 0);
    p.setMaximumBlockSize (100);
    EXPECT_EQ (p.getScratchCapacity(), 128);
    EXPECT_EQ (p.getMaximumBlockSize(), 100);

    std::vector<double> in (100), out (100), out2 (100);
    // Such values are mostly not exact in float, so a kernel run in double would give different
    // results from one fed narrowed samples.
    for (int i = 0; i < 100; ++i)
        in[i] = 0.1 * i + 1e-9;
    p.clearLog();
    EXPECT_NO_ALLOCATION (p.processMono (in.data(), out.data(), 100));
    // The bridge hands the block over whole, in one call of 100 samples.
    EXPECT_EQ (p.kernelCalls, 1);
    EXPECT_EQ (p.kernelLengths[0], 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (out[i], static_cast<double> (2.0f * static_cast<float> (in[i]) + 1.0f)) << i;

    // Bypassed, the bridge still rounds to single precision.
    p.setMode (ProcessingMode::Bypass, true);
    p.processMono (in.data(), out.data(), 100);
    EXPECT_EQ (out[7], static_cast<double> (static_cast<float> (in[7])));

    // In place, through the channel array and a two-input shape.
    p.setMode (ProcessingMode::Active, true);
    p.setShape (ChannelShape::Dual);
    std::vector<double> l (in), r (in);
    // The same pointers serve as inputs and outputs, so the results replace l and r; in keeps the
    // original for comparison.
    double* chans[] = {l.data(), r.data()};
    p.processChannels (chans, chans, 2, 2, 100);
    EXPECT_EQ (l[3], static_cast<double> (2.0f * static_cast<float> (in[3]) + 5.0f));
    EXPECT_EQ (r[3], static_cast<double> (2.0f * static_cast<float> (in[3]) + 6.0f));

    // A larger size replaces the scratch, a smaller one keeps it.
    p.setMaximumBlockSize (300);
    EXPECT_EQ (p.getScratchCapacity(), 512);
    p.setMaximumBlockSize (64);
    EXPECT_EQ (p.getScratchCapacity(), 512);
}

TEST (GraphAudioProcessor, TemporaryBufferHolderGrowsKeepingItsContents)
{
    Vantor::TemporaryBufferHolder<float, 4> holder (512);
    holder.getBuffer (2)[511] = 3.0f;
    // Shrinking lowers the size alone. Index 511 now lies beyond the size of 300, and its value
    // still has to be there after growing.
    holder.setSize (300);
    EXPECT_EQ (holder.getCapacity(), 512);
    EXPECT_EQ (holder.getSize(), 300);
    holder.setSize (1000);
    // The holder grows to exactly 1000, without the rounding up seen in the processor's scratch.
    // Samples past the old capacity read as 0.
    EXPECT_EQ (holder.getCapacity(), 1000);
    EXPECT_EQ (holder.getBuffer (2)[511], 3.0f);
    EXPECT_EQ (holder.getBuffer (2)[999], 0.0f);
}

// Another thread flips the mode while the audio thread runs blocks: each block is wholly the active or
// wholly the bypassed output, never a mix, and nothing allocates on the audio thread.
TEST (GraphAudioProcessor, ModeChangesFromAnotherThreadConcurrency)
{
    FloatProbe p (1, 1, 44100.0f);
    // Set before the second thread starts, so no change of size can coincide with a block.
    p.setMaximumBlockSize (64);
    std::atomic<bool> done {false};
    std::thread changer (
        [&]
        {
            // The flag ends this loop once the audio loop is done, so join() need not wait for the
            // full count.
            for (int i = 0; i < 20000 && !done.load(); ++i)
            {
                p.setMode (i % 2 == 0 ? ProcessingMode::Bypass : ProcessingMode::Active, true);
                p.setTempo (100.0f + float (i % 7));
            }
        });
    std::vector<float> in (64, 0.5f), out (64);
    int mixed = 0;
    // Created after the vectors and the thread, since making those allocates.
    VantorTest::AllocationGuard guard;
    for (int block = 0; block < 20000; ++block)
    {
        p.processMono (in.data(), out.data(), 64);
        const float first = out[0];
        for (float v : out)
            mixed += v != first;
        // A uniform block also counts as wrong unless it holds 0.5, the bypassed input, or 2 * 0.5
        // + 1 = 2, the active output.
        mixed += first != 0.5f && first != 2.0f;
    }
    EXPECT_EQ (guard.count(), 0);
    done = true;
    changer.join();
    EXPECT_EQ (mixed, 0);
}

// The fixture on the probe itself: a block whose rest output is its offset.
std::unique_ptr<AudioProcessor> makeProbe (int shape, int mode)
{
    // A float processor, so the cases with double entries run through the bridge. Its block size
    // must not be smaller than the 256 those cases declare.
    auto p = std::make_unique<FloatProbe> (2, 2, 48000.0f);
    p->setMaximumBlockSize (256);
    p->setShape (shape);
    p->setMode (mode, true);
    return p;
}

// The active cases declare a rest of 1.0 because silence gives 2 * 0 + 1 in the mono kernel.
// Bypass and mute turn silence into silence and declare none. A new shape or offset in Probe needs
// its rest value changed here too.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    GraphProbeProperties,
    ::testing::Values (
        VantorTest::BlockCase ("monoFloat", [] { return makeProbe (ChannelShape::Mono, ProcessingMode::Active); })
            .withMaxBlockSize (256)
            .withRest (1.0, 0.0, 512),
        VantorTest::BlockCase ("monoToStereoDouble",
                               [] { return makeProbe (ChannelShape::MonoToStereo, ProcessingMode::Active); })
            .withMaxBlockSize (256)
            .withDoubleEntries()
            .withRest (1.0, 0.0, 512),
        VantorTest::BlockCase ("bypassedStereo",
                               [] { return makeProbe (ChannelShape::Stereo, ProcessingMode::Bypass); })
            .withMaxBlockSize (256),
        VantorTest::BlockCase ("mutedDual", [] { return makeProbe (ChannelShape::Dual, ProcessingMode::Mute); })
            .withMaxBlockSize (256)
            .withDoubleEntries()));
} // namespace
