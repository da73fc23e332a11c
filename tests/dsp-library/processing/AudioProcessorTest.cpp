/*
 * Checks how the processor base class sends a block to a kernel, a copy or silence, depending on
 * its processing mode and channel shape. A probe subclass supplies kernels with recognisable
 * output and logs the hooks it receives. Mode 10 renders, 11 copies the input, 12 writes zeros, 13
 * renders without being heard and then turns into 10, and 14 mixes the ring-out over the dry
 * signal before moving to a chosen mode. Shape 0 is mono, 1 and 2 turn mono into stereo, and 3 and
 * 4 are stereo. Transitions are counted in processed samples, so some tests use a rate of 400 to
 * keep them short.
 */
#include "dsp-library/processing/AudioProcessor.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
using VantorLib::AudioProcessor;

// Kernels with a constant offset, so silence in gives a visible "ring-out" of 1 (or -1, 0).
// Every hook call goes into a fixed log, so the probe itself never allocates.
struct Probe : AudioProcessor
{
    using AudioProcessor::bypassMono;
    using AudioProcessor::processMono;

    // The kind is a letter for the hook, and a and b hold its arguments. A hook with one argument
    // leaves b at 0.
    struct Event
    {
        char kind;
        double a, b;
    };

    Probe (std::int32_t ins = 2, std::int32_t outs = 2, float rate = 44100.0f) : AudioProcessor (ins, outs, rate) {}

    // Writing the shape alone would leave the old routing in place; the pointers must be updated
    // before the channel-array entry follows the new shape.
    void setShape (std::int32_t s)
    {
        shape = s;
        updateProcessPointers();
    }
    // Sets the mode that a tail (mode 14) switches to once its length is used up.
    void setModeAfterTransition (std::int32_t m) { modeAfterTransition = m; }

    // A false result makes the setter keep the old rate and skip the hooks. The block-size check
    // below works the same way.
    VantorLib::Result validateSampleRate (float rate) override
    {
        return VantorLib::Result (rate > 0.0f, VantorLib::String (rate > 0.0f ? "OK" : "bad rate"));
    }
    VantorLib::Result validateBlockSize (std::int32_t size) override
    {
        return VantorLib::Result (size > 0, VantorLib::String (size > 0 ? "OK" : "bad size"));
    }

    // Events beyond the 16 slots are dropped, so the log can neither grow nor write past its end.
    void log (char kind, double a = 0, double b = 0)
    {
        if (events < (int)eventLog.size())
            eventLog[(std::size_t)events++] = {kind, a, b};
    }
    // Small letters mark the hook that runs before a change and capitals the one after it, for the
    // rate (s, S) and the block size (b, B). Mode changes use w before and m after.
    void sampleRateChanged (float o, float n) override { log ('S', o, n); }
    void prepareForSampleRate (float n) override { log ('s', n); }
    void blockSizeChanged (std::int32_t o, std::int32_t n) override { log ('B', o, n); }
    void prepareForBlockSize (std::int32_t n) override { log ('b', n); }
    void processingModeWillChange (std::int32_t m) override { log ('w', m); }
    void processingModeChanged (std::int32_t m) override { log ('m', m); }
    void shapeChanged (std::int32_t s) override { log ('h', s); }

    // Records the lengths of the first eight kernel calls and the highest input level over all
    // calls. Stereo kernels pass only their left input here.
    template<typename T>
    void kernelSaw (const T* in, std::int32_t n)
    {
        if (kernelCalls < (int)kernelLengths.size())
            kernelLengths[(std::size_t)kernelCalls++] = n;
        for (std::int32_t i = 0; i < n; ++i)
            kernelInputPeak = std::max (kernelInputPeak, std::abs ((double)in[i]));
    }
    // An input of 1 gives 3 and silence gives 1, so the output tells whether the kernel ran on the
    // signal or on zeros.
    template<typename T>
    void mono (const T* in, T* out, std::int32_t n)
    {
        kernelSaw (in, n);
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = in[i] * T (2) + T (1);
    }
    // The right side is the negative of the left, which sets this shape apart from one that copies
    // left to right: silence gives 1 and -1.
    template<typename T>
    void monoToStereoA (const T* in, T* l, T* r, std::int32_t n)
    {
        kernelSaw (in, n);
        for (std::int32_t i = 0; i < n; ++i)
        {
            const T y = in[i] * T (2) + T (1);
            l[i] = y;
            r[i] = -y;
        }
    }
    // Shape A calls this with gain 2 and offset 1, shape B with 3 and 0. Inputs 1 and -2 therefore
    // give 3 and -3 for A, 3 and -6 for B, and B has no ring-out on silence.
    template<typename T>
    void stereo (const T* inL, const T* inR, T* l, T* r, std::int32_t n, T gain, T offset)
    {
        kernelSaw (inL, n);
        for (std::int32_t i = 0; i < n; ++i)
        {
            l[i] = inL[i] * gain + offset;
            r[i] = inR[i] * gain + offset;
        }
    }

    // Each kernel is overridden for double and for float, as the two sample types go through
    // separate virtual functions. Shape 2 has no override here, and its expected right side equals
    // the left.
    void renderMono (const double* in, double* out, std::int32_t n) override { mono (in, out, n); }
    void renderMono (const float* in, float* out, std::int32_t n) override { mono (in, out, n); }
    void renderMonoToStereoA (const double* in, double* l, double* r, std::int32_t n) override
    {
        monoToStereoA (in, l, r, n);
    }
    void renderMonoToStereoA (const float* in, float* l, float* r, std::int32_t n) override
    {
        monoToStereoA (in, l, r, n);
    }
    void renderStereoA (const double* a, const double* b, double* l, double* r, std::int32_t n) override
    {
        stereo (a, b, l, r, n, 2.0, 1.0);
    }
    void renderStereoA (const float* a, const float* b, float* l, float* r, std::int32_t n) override
    {
        stereo (a, b, l, r, n, 2.0f, 1.0f);
    }
    void renderStereoB (const double* a, const double* b, double* l, double* r, std::int32_t n) override
    {
        stereo (a, b, l, r, n, 3.0, 0.0);
    }
    void renderStereoB (const float* a, const float* b, float* l, float* r, std::int32_t n) override
    {
        stereo (a, b, l, r, n, 3.0f, 0.0f);
    }
    // The two latencies differ so that a test can see which of them was asked.
    float getLatencyActive() override { return 5.0f; }
    float getLatencyBypassed() override { return 1.0f; }

    std::array<Event, 16> eventLog{};
    int events = 0;
    std::array<std::int32_t, 8> kernelLengths{};
    int kernelCalls = 0;
    double kernelInputPeak = 0;
};

// Runs one shape entry of one sample type on constant inputs xL = 1, xR = -2 and returns (left, right)
// of the last sample; mono shapes write only the left result.
template<typename T>
std::pair<double, double> runShape (AudioProcessor& p, int shape, std::int32_t n = 3)
{
    // Output buffers start at 9, a value that no mode produces here, so an unwritten channel stays
    // visible.
    std::vector<T> inL ((std::size_t)n, T (1)), inR ((std::size_t)n, T (-2)), l ((std::size_t)n, T (9)),
        r ((std::size_t)n, T (9));
    // The buffers are created before the counted block, so an allocation found inside it comes
    // from the processing call itself.
    EXPECT_NO_ALLOCATION ({
        switch (shape)
        {
        case 0:
            p.processMono (inL.data(), l.data(), n);
            break;
        case 1:
            p.processMonoToStereoA (inL.data(), l.data(), r.data(), n);
            break;
        case 2:
            p.processMonoToStereoB (inL.data(), l.data(), r.data(), n);
            break;
        case 3:
            p.processStereoA (inL.data(), inR.data(), l.data(), r.data(), n);
            break;
        default:
            p.processStereoB (inL.data(), inR.data(), l.data(), r.data(), n);
            break;
        }
    });
    // The input is constant, so the last sample stands for the block and also shows that the end
    // of it was reached.
    return {(double)l.back(), (double)r.back()};
}

TEST (AudioProcessor, ModeByShapeTableForBothSampleTypes)
{
    struct Case
    {
        std::int32_t mode;
        int shape;
        double left, right; // right 9 = untouched
    };
    // For shape 4 the kernel gives 1 * 3 = 3 and -2 * 3 = -6. In mode 11 the mono-to-stereo shapes
    // copy the 1 to both sides, and in mode 12 a mono call still leaves the right buffer at 9.
    const Case cases[] = {
        {10, 0, 3, 9}, {10, 1, 3, -3}, {10, 2, 3, 3}, {10, 3, 3, -3}, {10, 4, 3, -6},
        {11, 0, 1, 9}, {11, 1, 1, 1},  {11, 2, 1, 1}, {11, 3, 1, -2}, {11, 4, 1, -2},
        {12, 0, 0, 9}, {12, 1, 0, 0},  {12, 2, 0, 0}, {12, 3, 0, 0},  {12, 4, 0, 0},
    };
    for (const auto& c : cases)
    {
        // A new probe starts in mode 10 with shape 0, so no case depends on the one before it.
        Probe p;
        EXPECT_NO_ALLOCATION (p.setProcessingMode (c.mode));
        EXPECT_EQ (runShape<double> (p, c.shape), std::make_pair (c.left, c.right)) << c.mode << "/" << c.shape;
        EXPECT_EQ (runShape<float> (p, c.shape), std::make_pair (c.left, c.right)) << c.mode << "/" << c.shape;
    }
}

TEST (AudioProcessor, BaseKernelsLeaveOutputUntouchedAndCopyLeftToRight)
{
    struct Bare : AudioProcessor
    {
        // Overrides no kernel, so the calls below end in those of the base class.
        Bare() : AudioProcessor (1, 2, 44100.0f) {}
    } p;
    EXPECT_EQ (runShape<double> (p, 0), std::make_pair (9.0, 9.0));
    const double in[2] = {1, 1};
    // The left buffer holds 4 and 5 beforehand. The base kernel does not write it but copies it to
    // the right, so the right side shows 4 and 5 instead of the input.
    double l[2] = {4, 5}, r[2] = {0, 0};
    p.processMonoToStereoA (in, l, r, 2);
    EXPECT_EQ (l[1], 5.0);
    EXPECT_EQ (r[0], 4.0);
    EXPECT_EQ (r[1], 5.0);
}

TEST (AudioProcessor, ChannelArrayEntryFollowsModeAndShape)
{
    // Three outputs are one more than a stereo shape uses, so the test can see whether the extra
    // one is touched.
    Probe p (2, 3);
    std::vector<double> a{1, 1}, b{-2, -2}, x (2, 9), y (2, 9), z (2, 9);
    double* ins[] = {a.data(), b.data()};
    double* outs[] = {x.data(), y.data(), z.data()};
    auto reset = [&] { x.assign (2, 9), y.assign (2, 9), z.assign (2, 9); };

    p.processChannels (ins, outs, 2, 3, 2); // shape 0: input 0 -> output 0
    EXPECT_EQ (x[1], 3.0);
    EXPECT_EQ (y[1], 9.0);

    reset();
    p.setShape (3);
    EXPECT_EQ (p.eventLog[(std::size_t)p.events - 1].kind, 'h');
    p.processChannels (ins, outs, 2, 3, 2);
    EXPECT_EQ (x[1], 3.0);
    EXPECT_EQ (y[1], -3.0);
    EXPECT_EQ (z[1], 9.0);

    reset();
    p.setProcessingMode (11); // copies channel i for i below both counts
    // Only one output is passed, so just channel 0 is copied and the second buffer keeps its 9.
    p.processChannels (ins, outs, 2, 1, 2);
    EXPECT_EQ (x[1], 1.0);
    EXPECT_EQ (y[1], 9.0);

    reset();
    p.setProcessingMode (12);
    p.processChannels (ins, outs, 2, 3, 2);
    // All three buffers were set to 9, so silence must reach the third one too, unlike in the
    // render above.
    EXPECT_EQ (x[1] + y[1] + z[1], 0.0);

    float fa[] = {1, 1}, fx[] = {9, 9};
    float* fins[] = {fa, fa};
    // The three outputs share one buffer, which does no harm here because they are all expected to
    // be zero.
    float* fouts[] = {fx, fx, fx};
    // Mode 10 must be active again, otherwise the zeros would come from mode 12 and not from the
    // unknown shape.
    p.setProcessingMode (10);
    p.setShape (7); // not a shape: the channel-array entry zeroes
    p.processChannels (fins, fouts, 2, 3, 2);
    EXPECT_EQ (fx[1], 0.0f);
}

TEST (AudioProcessor, TransitionLengthFollowsTheRate)
{
    struct Case
    {
        float built, changed;
        std::int32_t atBuild, afterChange;
    };
    // The length is 250 ms rounded up: 22050 / 4 = 5512.5 becomes 5513. A new rate scales the
    // stored length, so 5513 * 96000 / 22050 = 24002.18 becomes 24003, where a fresh start would
    // give 24000.
    const Case cases[] = {{44100, 48000, 11025, 12000},
                          {48000, 44100, 12000, 11025},
                          {22050, 96000, 5513, 24003} /* the rounded length carries over */,
                          {44100, 44100, 11025, 11025}};
    for (const auto& c : cases)
    {
        Probe p (1, 1, c.built);
        EXPECT_EQ (p.getTransitionLength(), c.atBuild);
        p.setSampleRate (c.changed);
        EXPECT_EQ (p.getTransitionLength(), c.afterChange) << c.built << " -> " << c.changed;
    }
}

TEST (AudioProcessor, SampleRateAndBlockSizeHooksRunInOrderOnlyOnChange)
{
    Probe p;
    // Both calls repeat the values the probe starts with, a rate of 44100 and a block size of 0,
    // so no hook may run.
    p.setSampleRate (44100.0f);
    p.setMaximumBlockSize (0);
    EXPECT_EQ (p.events, 0);

    p.setSampleRate (48000.0f);
    p.setMaximumBlockSize (256);
    p.setMaximumBlockSize (256);
    // Two real changes make two events each; the repeated 256 adds none.
    ASSERT_EQ (p.events, 4);
    EXPECT_EQ (p.eventLog[0].kind, 's');
    EXPECT_EQ (p.eventLog[0].a, 48000.0);
    EXPECT_EQ (p.eventLog[1].kind, 'S');
    EXPECT_EQ (p.eventLog[1].a, 44100.0);
    EXPECT_EQ (p.eventLog[1].b, 48000.0);
    EXPECT_EQ (p.eventLog[2].kind, 'b');
    EXPECT_EQ (p.eventLog[3].kind, 'B');
    EXPECT_EQ (p.eventLog[3].a, 0.0);
    EXPECT_EQ (p.eventLog[3].b, 256.0);

    // Refused values keep the old ones and call no hook; the transition is still recomputed.
    p.setSampleRate (-1.0f);
    p.setMaximumBlockSize (-5);
    EXPECT_EQ (p.events, 4);
    EXPECT_EQ (p.getSampleRate(), 48000.0f);
    EXPECT_EQ (p.getBlockSize(), 256);
    // The rate stays at 48000, yet the refused call leaves a length of 0. The next call restores
    // it although it names the rate already in use.
    EXPECT_EQ (p.getTransitionLength(), 0);
    p.setSampleRate (48000.0f);
    EXPECT_EQ (p.getTransitionLength(), 12000) << "a zero length falls back to the standard 250 ms";
}

TEST (AudioProcessor, RunInRendersSilentlyAndSwitchesAfterTheBlockThatReachesTheLength)
{
    // With 50 the second block ends exactly at 100 samples, with 60 it passes the length at 120.
    // Either way the mode changes only after the block, so the whole second block stays silent.
    for (std::int32_t blockLength : {50, 60})
    {
        Probe p (1, 1, 400.0f); // 100 samples of run-in
        ASSERT_EQ (p.getTransitionLength(), 100);
        p.setProcessingMode (13);
        int blocks = 0;
        while (p.getProcessingMode() == 13)
        {
            ++blocks;
            EXPECT_EQ (runShape<double> (p, 0, blockLength).first, 0.0);
            EXPECT_EQ (p.kernelLengths[(std::size_t)blocks - 1], blockLength) << "the kernel runs on the whole block";
        }
        EXPECT_EQ (blocks, 2);
        // The last event is the one sent after the change, and it carries the new mode 10.
        EXPECT_EQ (p.eventLog[(std::size_t)p.events - 1].kind, 'm');
        EXPECT_EQ (p.eventLog[(std::size_t)p.events - 1].a, 10.0);
        EXPECT_EQ (runShape<double> (p, 0, blockLength).first, 3.0);
    }
}

TEST (AudioProcessor, TailMixesRingOutOfSilentChunksOverTheDrySignal)
{
    struct Case
    {
        int shape;
        std::int32_t n;
        std::vector<std::int32_t> chunks;
        double left, right;
    };
    // The tail is rendered in chunks of at most 32, so 70 becomes 32, 32 and 6. Each result is dry
    // signal plus ring-out: shape 1 gives 1 + 1 = 2 and 1 - 1 = 0, shape 3 gives 2 and -2 + 1 =
    // -1, and shape 4 adds nothing.
    const Case cases[] = {{0, 70, {32, 32, 6}, 2, 9}, {0, 20, {20}, 2, 9},    {0, 64, {32, 32}, 2, 9},
                          {1, 40, {32, 8}, 2, 0},     {2, 40, {32, 8}, 2, 2}, {3, 33, {32, 1}, 2, -1},
                          {4, 33, {32, 1}, 1, -2}};
    for (const auto& c : cases)
    {
        // At the default rate the transition is 11025 samples long, so none of these blocks
        // reaches its end.
        Probe p;
        p.setProcessingMode (14);
        EXPECT_EQ (runShape<double> (p, c.shape, c.n), std::make_pair (c.left, c.right)) << c.shape << "/" << c.n;
        ASSERT_EQ (p.kernelCalls, (int)c.chunks.size());
        for (std::size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ (p.kernelLengths[i], c.chunks[i]);
        EXPECT_EQ (p.kernelInputPeak, 0.0) << "the kernel sees silence during a tail";
        EXPECT_EQ (p.getTransitionPosition(), c.n);
    }

    // Every sample of a 70-sample block gets its ring-out, not only the chunk starts.
    Probe p (1, 1);
    p.setProcessingMode (14);
    // Each output is the dry 0.5 plus the ring-out of 1. The loop covers all 70 samples and so
    // catches a chunk mixed at the wrong position.
    std::vector<float> in (70, 0.5f), out (70, 0.0f);
    p.processMono (in.data(), out.data(), 70);
    for (float v : out)
        EXPECT_EQ (v, 1.5f);
}

TEST (AudioProcessor, TailEndsInModeAfterTransition)
{
    Probe p (1, 1, 400.0f);
    p.setModeAfterTransition (12);
    p.setProcessingMode (14);
    // After 99 of the 100 samples the tail is still running, and the single sample that follows
    // completes it.
    runShape<float> (p, 0, 99);
    EXPECT_EQ (p.getProcessingMode(), 14);
    runShape<float> (p, 0, 1);
    EXPECT_EQ (p.getProcessingMode(), 12);
    EXPECT_EQ (runShape<float> (p, 0, 4).first, 0.0);
}

TEST (AudioProcessor, ModeChangesCallHooksAndUnknownModesKeepThePointers)
{
    Probe p;
    // The probe already is in mode 10, so this is no change and no hook runs.
    p.setProcessingMode (10);
    EXPECT_EQ (p.events, 0);

    p.setProcessingMode (11);
    // An unknown mode is stored and announced like the others, but the routing set for mode 11
    // stays in use.
    p.setProcessingMode (42);
    EXPECT_EQ (p.getProcessingMode(), 42);
    ASSERT_EQ (p.events, 4);
    EXPECT_EQ (p.eventLog[2].kind, 'w');
    EXPECT_EQ (p.eventLog[2].a, 42.0);
    EXPECT_EQ (p.eventLog[3].kind, 'm');
    EXPECT_EQ (runShape<double> (p, 0).first, 1.0) << "still the bypass copy";
}

TEST (AudioProcessor, LatencyShapesAndChannelRecords)
{
    Probe p;
    EXPECT_EQ (p.getLatency(), 5.0f);
    p.setProcessingMode (11);
    EXPECT_EQ (p.getLatency(), 1.0f);
    // Only bypass reports the bypass latency; the silent mode 12 reports the active one.
    p.setProcessingMode (12);
    EXPECT_EQ (p.getLatency(), 5.0f);

    struct Case
    {
        std::int32_t ins, outs;
        std::array<bool, 6> supported; // shapes 0..4 and 5
    };
    // Mono needs one input and one output, mono to stereo a second output, and the stereo shapes
    // two of each. With no inputs or no outputs nothing is supported, and index 5 lies past the
    // last shape.
    const Case cases[] = {{1, 1, {true, false, false, false, false, false}},
                          {1, 2, {true, true, true, false, false, false}},
                          {2, 2, {true, true, true, true, true, false}},
                          {0, 2, {false, false, false, false, false, false}},
                          {2, 0, {false, false, false, false, false, false}}};
    for (const auto& c : cases)
    {
        Probe q (c.ins, c.outs);
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ (q.isShapeSupported (s), c.supported[(std::size_t)s]) << c.ins << "x" << c.outs << " shape " << s;
    }

    // A record nobody has filled holds -1 as source index and level, and starts out disabled.
    auto& record = p.getChannelRecord (1);
    EXPECT_EQ (record.sampleCount, 0);
    EXPECT_EQ (record.sourceIndex, -1);
    EXPECT_EQ (record.level, -1.0f);
    EXPECT_FALSE (record.enabled);
}
} // namespace
