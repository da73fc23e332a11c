#include "effects/graph/SpecializedAudioProcessorSplitterMerger.h"

#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Vantor::ChannelShape;
using Vantor::SpecializedAudioProcessorSplitterMerger;

// A one-pole smoother with a scale per output; counts its kernel calls.
struct Slot : Vantor::SpecializedAudioProcessor<float>
{
    Slot (float scale, float latency) : SpecializedAudioProcessor (2, 2, 44100.0f), scale (scale), latency (latency) {}
    float step (float x, float& s)
    {
        s += 0.3f * (x - s);
        return scale * s;
    }
    void renderMono (const float* in, float* out, int n) override
    {
        ++calls;
        for (int i = 0; i < n; ++i)
            out[i] = step (in[i], state[0]);
    }
    void renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n) override
    {
        ++calls;
        for (int i = 0; i < n; ++i)
        {
            const float l = in1[i], r = in2[i];
            out1[i] = step (l, state[0]);
            out2[i] = -step (r, state[1]);
        }
    }
    void resetState() override { state[0] = state[1] = 0.0f; }
    float getActiveLatency() override { return latency; }
    float scale, latency;
    float state[2] {};
    int calls = 0;
};

struct Rig
{
    Rig() : merger (2, 2, 48000.0f)
    {
        merger.setMaximumBlockSize (128);
        merger.setTempo (90.0f);
        merger.setProcessor (0, &a);
        merger.setProcessor (1, &b);
    }
    std::vector<std::vector<float>> run (int shape, float g0, float g1, int n = 100)
    {
        merger.setGain (0, g0);
        merger.setGain (1, g1);
        merger.updateRouting();
        merger.setShape (shape);
        std::vector<float> l (n), r (n), x (n), y (n);
        for (int i = 0; i < n; ++i)
            l[i] = float (i % 7) * 0.1f, r[i] = 0.5f - float (i % 3) * 0.2f;
        if (shape == ChannelShape::Mono)
            merger.processMono (l.data(), x.data(), n);
        else if (shape == ChannelShape::Stereo)
            merger.processStereo (l.data(), r.data(), x.data(), y.data(), n);
        else
            merger.processMonoToDual (l.data(), x.data(), y.data(), n);
        return {l, r, x, y};
    }
    Slot a {1.0f, 12.0f}, b {3.0f, 5.0f};
    SpecializedAudioProcessorSplitterMerger merger;
};

TEST (GraphSplitterMerger, SlotsTakeTheMergersRateBlockSizeAndTempo)
{
    Rig rig;
    EXPECT_EQ (rig.a.getSampleRate(), 48000.0f);
    EXPECT_EQ (rig.b.getMaximumBlockSize(), 128);
    EXPECT_EQ (rig.b.getTempo(), 90.0f);
    EXPECT_EQ (rig.merger.getLatency(), 12.0f) << "slot 0's latency";
    rig.merger.setMaximumBlockSize (1000);
    EXPECT_EQ (rig.a.getMaximumBlockSize(), 1000);
}

// The two slots' outputs mixed by their gains; a zero-gain slot is not run.
TEST (GraphSplitterMerger, GainsSelectAndWeighTheSlots)
{
    struct Case
    {
        float g0, g1;
        bool runsA, runsB;
    };
    for (int shape : {ChannelShape::Mono, ChannelShape::MonoToDual, ChannelShape::Stereo})
        for (const Case& c : {Case {1, 0, true, false}, Case {0, 1, false, true}, Case {0.25f, 0.75f, true, true}})
        {
            Rig rig, refA, refB;
            const auto got = rig.run (shape, c.g0, c.g1);
            // The slots alone, through a merger each with unit gain on one slot.
            const auto onlyA = refA.run (shape, 1, 0);
            const auto onlyB = refB.run (shape, 0, 1);
            EXPECT_EQ (rig.a.calls, c.runsA ? 1 : 0);
            EXPECT_EQ (rig.b.calls, c.runsB ? 1 : 0);
            const int outs = shape == ChannelShape::Mono ? 1 : 2;
            for (int k = 0; k < outs; ++k)
                for (int i = 0; i < 100; ++i)
                {
                    const float expected = c.g0 == 0 ? c.g1 * onlyB[2 + k][i]
                                           : c.g1 == 0 ? c.g0 * onlyA[2 + k][i]
                                                       : c.g0 * onlyA[2 + k][i] + c.g1 * onlyB[2 + k][i];
                    ASSERT_EQ (got[2 + k][i], expected) << shape << " " << c.g0 << " " << k << " " << i;
                }
        }
}

TEST (GraphSplitterMerger, BothGainsZeroKeepTheSelectedSlotRunningSilently)
{
    Rig rig;
    rig.run (ChannelShape::Mono, 0, 1);
    EXPECT_EQ (rig.merger.getSelectedSlot(), 1);
    const auto out = rig.run (ChannelShape::Mono, 0, 0);
    EXPECT_EQ (rig.merger.getSelectedSlot(), 1);
    EXPECT_FALSE (rig.merger.runsBoth());
    EXPECT_EQ (rig.b.calls, 2);
    EXPECT_EQ (rig.a.calls, 0);
    for (float v : out[2])
        ASSERT_EQ (v, 0.0f);
}

TEST (GraphSplitterMerger, InPlaceAndDoubleCallsMixTheSameWay)
{
    Rig rig, ref;
    const auto expected = ref.run (ChannelShape::Stereo, 0.4f, 0.6f);
    rig.run (ChannelShape::Stereo, 0.4f, 0.6f, 0);
    rig.merger.reset();
    std::vector<double> l (expected[0].begin(), expected[0].end()), r (expected[1].begin(), expected[1].end());
    EXPECT_NO_ALLOCATION (rig.merger.processStereo (l.data(), r.data(), l.data(), r.data(), 100));
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ (l[i], (double)expected[2][i]) << i;
        ASSERT_EQ (r[i], (double)expected[3][i]) << i;
    }
}

// The fixture owns the merger; the slots live beside it.
struct OwnedMerger : SpecializedAudioProcessorSplitterMerger
{
    OwnedMerger (int shape, float g0, float g1) : SpecializedAudioProcessorSplitterMerger (2, 2, 48000.0f)
    {
        setMaximumBlockSize (256);
        setProcessor (0, &a);
        setProcessor (1, &b);
        setGain (0, g0);
        setGain (1, g1);
        updateRouting();
        setShape (shape);
    }
    Slot a {1.0f, 0.0f}, b {-2.0f, 0.0f};
};

VANTOR_PROCESSING_BLOCK_PROPERTIES (
    GraphSplitterMergerProperties,
    ::testing::Values (
        VantorTest::BlockCase ("bothMono", [] { return std::make_unique<OwnedMerger> (ChannelShape::Mono, 0.3f, 0.7f); })
            .withMaxBlockSize (256)
            .withRest (0.0, 0.0, 256),
        VantorTest::BlockCase ("bothStereoDouble",
                               [] { return std::make_unique<OwnedMerger> (ChannelShape::Stereo, 0.5f, 0.5f); })
            .withMaxBlockSize (256)
            .withDoubleEntries()
            .withRest (0.0, 0.0, 256),
        VantorTest::BlockCase ("singleMonoToDual",
                               [] { return std::make_unique<OwnedMerger> (ChannelShape::MonoToDual, 0.0f, 0.8f); })
            .withMaxBlockSize (256)
            .withRest (0.0, 0.0, 256)));
} // namespace
