/*
 * Checks how a processor that only has double kernels serves float callers. Float blocks are
 * converted through aligned double scratch buffers, run in the current mode and converted back.
 * Scratch length follows the maximum block size and scratch count follows the channel counts, so
 * both must be set up before a bridged block can produce sound. The tests cover buffer growth, the
 * modes, the run-in that counts samples, and blocks longer than the scratch.
 */
#include "dsp-library/processing/SpecializedAudioProcessor.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Double-precision kernels only: y = x / 3 + 0.1 (not exact in float, so rounding shows).
struct Third : VantorLib::SpecializedAudioProcessor<double>
{
    Third (std::int32_t ins = 1, std::int32_t outs = 1) : SpecializedAudioProcessor (ins, outs, 44100.0f) {}
    using SpecializedAudioProcessor::ensureInputScratch;
    using SpecializedAudioProcessor::ensureOutputScratch;

    void renderMono (const double* in, double* out, std::int32_t n) override
    {
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = in[i] / 3.0 + 0.1;
    }
    // Reuses the mono kernel for each side, so one formula gives the expected value for both
    // shapes.
    void renderStereoA (const double* a, const double* b, double* l, double* r, std::int32_t n) override
    {
        renderMono (a, l, n);
        renderMono (b, r, n);
    }
    void blockSizeChanged (std::int32_t, std::int32_t) override { ++blockSizeChanges; }
    int blockSizeChanges = 0;
};

bool aligned16 (const void* p)
{
    return reinterpret_cast<std::uintptr_t> (p) % 16 == 0;
}

TEST (SpecializedAudioProcessor, ScratchGrowsToPowersOfTwoAndNeverShrinks)
{
    struct Step
    {
        std::int32_t size, scratch, blockSize;
        bool replaced;
    };
    // 300 lowers the block size but keeps the 512-sample scratch, 513 rounds up to 1024, and 0 and
    // -4 change neither value. 1024 already fits, so the buffers stay in place.
    const Step steps[] = {{512, 512, 512, true}, {300, 512, 300, false}, {513, 1024, 513, true},
                          {0, 1024, 513, false}, {-4, 1024, 513, false}, {1024, 1024, 1024, false}};
    Third p (1, 2);
    EXPECT_EQ (p.getScratchLength(), 0);
    EXPECT_EQ (p.getInputScratch (0), nullptr) << "no buffer before a block size is set";
    for (const auto& s : steps)
    {
        // Leaves a mark in the buffer. It must survive a call that keeps the buffer and be gone,
        // replaced by zero, after one that grows it.
        if (p.getScratchLength() > 0)
            p.getOutputScratch (1)[0] = 5.0;
        const double* before = p.getOutputScratch (1);
        p.setMaximumBlockSize (s.size);
        EXPECT_EQ (p.getScratchLength(), s.scratch) << s.size;
        EXPECT_EQ (p.getBlockSize(), s.blockSize) << s.size;
        EXPECT_EQ (p.getOutputScratch (1) != before, s.replaced) << s.size;
        EXPECT_TRUE (aligned16 (p.getInputScratch (0)) && aligned16 (p.getOutputScratch (1)));
        EXPECT_EQ (p.getOutputScratch (1)[0], s.replaced ? 0.0 : 5.0) << "replaced buffers start zeroed";
    }

    // One is itself a power of two, so no rounding up happens. With one channel each way, shape 0
    // (mono) is supported, while 1 and 3 are not.
    Third one;
    one.setMaximumBlockSize (1);
    EXPECT_EQ (one.getScratchLength(), 1);
    EXPECT_EQ (one.getBlockSize(), 1);
    EXPECT_TRUE (one.isShapeSupported (0));
    EXPECT_FALSE (one.isShapeSupported (1));
    EXPECT_FALSE (one.isShapeSupported (3));
}

TEST (SpecializedAudioProcessor, EnsuringScratchChannelsAddsBuffersOfTheCurrentLength)
{
    Third p;
    p.ensureInputScratch (2);
    EXPECT_EQ (p.getInputScratchCount(), 2);
    // The channel is counted before any block size exists, but it has no memory until the length
    // is known.
    EXPECT_EQ (p.getInputScratch (1), nullptr);
    p.setMaximumBlockSize (100);
    EXPECT_NE (p.getInputScratch (1), nullptr) << "growing covers the added channel";
    p.ensureOutputScratch (3);
    EXPECT_EQ (p.getOutputScratchCount(), 3);
    EXPECT_TRUE (aligned16 (p.getOutputScratch (2)));
    // A block size of 100 rounds up to 128 samples, so index 127 is the last one and must be
    // zeroed too.
    EXPECT_EQ (p.getOutputScratch (2)[127], 0.0);
    // Asking for fewer channels than exist leaves the count alone.
    p.ensureOutputScratch (1);
    EXPECT_EQ (p.getOutputScratchCount(), 3);
}

TEST (SpecializedAudioProcessor, FloatBlocksRunTheDoublePathOfTheCurrentMode)
{
    Third p (2, 2);
    p.setMaximumBlockSize (64);
    std::vector<float> in (64), inR (64), out (64), outR (64);
    for (int i = 0; i < 64; ++i)
        in[(std::size_t)i] = 0.01f * (float)i - 0.3f, inR[(std::size_t)i] = -0.02f * (float)i;

    struct Case
    {
        std::int32_t mode;
        int shape;
    };
    // Shape 0 is mono and 3 is stereo A. Mode 10 runs the kernel, 11 passes the input through and
    // 12 gives silence.
    const Case cases[] = {{10, 0}, {11, 0}, {12, 0}, {10, 3}, {11, 3}};
    for (const auto& c : cases)
    {
        p.setProcessingMode (c.mode);
        if (c.shape == 0)
            EXPECT_NO_ALLOCATION (p.processMono (in.data(), out.data(), 64));
        else
            EXPECT_NO_ALLOCATION (p.processStereoA (in.data(), inR.data(), out.data(), outR.data(), 64));
        for (std::size_t i = 0; i < 64; ++i)
        {
            // The kernel's result is rounded to float once, at the end. Computing in float
            // throughout could differ in the last bit, and the comparison is exact.
            const auto expect = [&] (float x) {
                return c.mode == 10 ? (float)((double)x / 3.0 + 0.1) : c.mode == 11 ? x : 0.0f;
            };
            ASSERT_EQ (out[i], expect (in[i])) << c.mode << "/" << c.shape << " at " << i;
            if (c.shape == 3)
            {
                ASSERT_EQ (outR[i], expect (inR[i])) << c.mode << "/" << c.shape << " at " << i;
            }
        }
    }

    // The channel-array entry reaches the bridged float operations too.
    p.setProcessingMode (10);
    // The last case left passed-through input in the outputs, so a match with the kernel's value
    // shows that this call wrote them.
    float* ins[] = {in.data(), inR.data()};
    float* outs[] = {out.data(), outR.data()};
    p.processChannels (ins, outs, 2, 2, 64);
    EXPECT_EQ (out[5], (float)((double)in[5] / 3.0 + 0.1));
}

TEST (SpecializedAudioProcessor, RunInCountsBridgedBlocksOnce)
{
    Third p;
    p.setMaximumBlockSize (512);
    // Mode 13 outputs silence until 11025 samples have passed, a quarter second at 44100 Hz, and
    // then becomes mode 10. If a bridged block were counted in both the float and the double path,
    // the switch would come after 11 blocks instead of 22.
    p.setProcessingMode (13);
    std::vector<float> block (512, 0.5f);
    for (int i = 0; i < 21; ++i) // 21 x 512 < 11025 <= 22 x 512
        p.processMono (block.data(), block.data(), 512);
    EXPECT_EQ (p.getProcessingMode(), 13);
    EXPECT_EQ (block[0], 0.0f);
    p.processMono (block.data(), block.data(), 512);
    EXPECT_EQ (p.getProcessingMode(), 10);
}
TEST (SpecializedAudioProcessor, LongBridgedBlocksGoInChunksAndUnpreparedOnesAreSilenced)
{
    Third p;
    std::vector<float> in (100, 0.75f), out (100, 9.0f), right (100, 9.0f);
    p.processMono (in.data(), out.data(), 100);
    // Both samples started at 9.0, so a zero sum shows that the first and the last were
    // overwritten.
    EXPECT_EQ (out[0] + out[99], 0.0f) << "no scratch yet: silence, not a null dereference";
    p.processMonoToStereoA (in.data(), out.data(), right.data(), 100);
    EXPECT_EQ (right[99], 0.0f) << "a second scratch channel is missing";

    // A block of 100 runs as chunks of 32, 32, 32 and 4. Checking each sample catches a wrong
    // offset at any chunk border.
    p.setMaximumBlockSize (20); // 32-sample scratch
    EXPECT_NO_ALLOCATION (p.processMono (in.data(), out.data(), 100));
    for (float v : out)
        ASSERT_EQ (v, (float)(0.75 / 3.0 + 0.1));

    // A run-in that ends inside a chunked block still finishes that block in the old mode.
    Third q (1, 1);
    q.setMaximumBlockSize (8);
    q.setProcessingMode (13);
    std::vector<float> block (11020, 0.5f); // 5 samples short of the 11025
    q.processMono (block.data(), block.data(), 11020);
    std::vector<float> tail (30, 0.5f);
    // The run-in is complete 5 samples into the first 8-sample chunk. The mode must hold for the
    // remaining chunks, or the tail would turn from silence to the kernel's output midway.
    q.processMono (tail.data(), tail.data(), 30);
    EXPECT_EQ (q.getProcessingMode(), 10);
    for (float v : tail)
        EXPECT_EQ (v, 0.0f);
    // The tail now holds zeros from the previous in-place call, so the kernel's offset of 0.1 is
    // all that comes out.
    q.processMono (tail.data(), tail.data(), 30);
    EXPECT_EQ (tail[29], (float)(0.0 / 3.0 + 0.1));
}
} // namespace
