#include "dsp-library/models/diezel/DiezelVH4.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using VantorLib::DiezelVH4;

namespace
{
constexpr float rate = 176400.0f;

// One model for the file: construction sweeps the curves (shared) and tabulates the stages.
DiezelVH4& sharedModel()
{
    static DiezelVH4 model (rate);
    return model;
}

void set (DiezelVH4& m, int index, float value)
{
    m.parameters[index].value = value;
    m.setParameter (index, value);
}

std::vector<double> sine (int n, double amplitude, double hz = 220.0)
{
    std::vector<double> x ((size_t)n);
    for (int i = 0; i < n; ++i)
        x[(size_t)i] = amplitude * std::sin (2.0 * M_PI * hz * i / rate);
    return x;
}
} // namespace

TEST (DiezelVH4, ConstructionAppliesTheDefaults)
{
    DiezelVH4 m (rate);
    EXPECT_EQ (m.numParameters, 20);
    EXPECT_STREQ (m.parameters[3].name, "Ch2 Bright");
    EXPECT_EQ (m.parameters[3].value, 0.0f);
    EXPECT_EQ (m.getChannel(), 0);
    EXPECT_EQ (m.getPowerStage().getPentodeTypeIndex(), 2);
    for (int t = 0; t < 3; ++t)
    {
        const auto& s = m.getTriode (t).getState();
        EXPECT_DOUBLE_EQ (s.plate, DiezelVH4::triodeRestStates[t][1]);
    }
    EXPECT_NEAR (m.getTriode (0).getParallelResistance(), 41095.89, 0.01);
    EXPECT_EQ (m.getInterstage12Channel2().getUpdateInterval(), 4);
    // Gains start settled at 0.5; the bright knob glides towards 0 and reads off from its first step.
    double x = 0.0;
    m.renderMono (&x, &x, 1);
    EXPECT_FLOAT_EQ (m.getInterstage12Channel2().getFilter().parameterValues[0], 0.5f);
    EXPECT_FALSE (m.getInterstage12Channel2().isSmoothing());
    EXPECT_FLOAT_EQ (m.getInterstage23Channel2().getFilter().parameterValues[0], 0.495f);
}

TEST (DiezelVH4, ChannelAndPentodeTypeRules)
{
    auto& m = sharedModel();
    struct Case
    {
        int index;
        float value;
        int channel, type;
    } cases[] = {
        {DiezelVH4::channelParameter, 0.49f, 0, -1}, {DiezelVH4::channelParameter, 0.5f, 1, -1},
        {DiezelVH4::channelParameter, 1.0f, 1, -1},  {DiezelVH4::pentodesType, 0.24f, -1, 0},
        {DiezelVH4::pentodesType, 0.25f, -1, 1},     {DiezelVH4::pentodesType, 0.5f, -1, 2},
        {DiezelVH4::pentodesType, 0.75f, -1, 3},     {DiezelVH4::pentodesType, 1.0f, -1, 3},
        {DiezelVH4::pentodesType, -0.5f, -1, 3},
    };
    double x = 0.0;
    for (const auto& c : cases)
    {
        set (m, c.index, c.value);
        m.renderMono (&x, &x, 1);
        if (c.channel >= 0)
        {
            EXPECT_EQ (m.getChannel(), c.channel) << c.value;
        }
        if (c.type >= 0)
        {
            EXPECT_EQ (m.getPowerStage().getPentodeTypeIndex(), c.type) << c.value;
        }
    }
    set (m, DiezelVH4::channelParameter, 0.0f);
    set (m, DiezelVH4::pentodesType, 0.5f);
}

TEST (DiezelVH4, BypassIsExactAndRenderInPlaceMatches)
{
    auto& m = sharedModel();
    const auto in = sine (512, 0.5);
    std::vector<double> out (in.size(), 7.0);
    set (m, DiezelVH4::status, 0.49f);
    m.processMono (in.data(), out.data(), (int)in.size());
    EXPECT_EQ (out, in);
    set (m, DiezelVH4::status, 0.5f);

    m.reset();
    m.renderMono (in.data(), out.data(), (int)in.size());
    std::vector<double> same = in;
    m.reset();
    m.renderMono (same.data(), same.data(), (int)same.size());
    EXPECT_EQ (out, same);

    std::vector<double> untouched (4, 3.0);
    m.renderMono (in.data(), untouched.data(), 0);
    EXPECT_EQ (untouched[0], 3.0);
}

// The chunked render is each channel's per-sample chain times the output gain, to the lanes' rounding
// (their shorter arithmetic: a few 1e-7 of the peak after the later stages' gain).
TEST (DiezelVH4, RenderIsThePerSampleChain)
{
    const auto in = sine (1000, 0.3);
    for (int channel : {0, 1})
    {
        DiezelVH4 m (rate), ref (rate);
        set (m, DiezelVH4::channelParameter, (float)channel);
        set (m, DiezelVH4::ch2Gain, 0.9f); // a glide in progress as well
        set (ref, DiezelVH4::ch2Gain, 0.9f);
        std::vector<double> a (in.size()), b (in.size());
        m.renderMono (in.data(), a.data(), (int)in.size());
        for (size_t i = 0; i < in.size(); ++i)
            b[i] = (channel == 0 ? ref.processChannel2Sample (in[i]) : ref.processChannel3Sample (in[i])) *
                   DiezelVH4::outputGain;
        double peak = 0.0;
        for (double v : b)
            peak = std::max (peak, std::abs (v));
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR (a[i], b[i], 2e-6 * peak) << channel << " at " << i;
        for (double v : a)
            ASSERT_TRUE (std::isfinite (v));
    }
}

// A gain change glides: the filter's knob follows step by step, and a reset keeps the glide going.
TEST (DiezelVH4, GainGlidesAcrossResetAndIdleChannelWaits)
{
    DiezelVH4 m (rate);
    set (m, DiezelVH4::ch2Gain, 1.0f);
    set (m, DiezelVH4::ch3Gain, 1.0f);
    std::vector<double> x (4 * 69, 0.0);
    m.renderMono (x.data(), x.data(), (int)x.size());
    EXPECT_NEAR (m.getInterstage12Channel2().getFilter().parameterValues[0], 0.75f, 0.002f);
    m.reset();
    EXPECT_NEAR (m.getInterstage12Channel2().getFilter().parameterValues[0], 0.75f, 0.002f);
    EXPECT_TRUE (m.getInterstage12Channel2().isSmoothing());
    // Channel 3 did not run: its gain has not moved.
    EXPECT_FLOAT_EQ (m.getInterstage12Channel3().getFilter().parameterValues[0], 0.5f);
    std::vector<double> more (4 * 700, 0.0);
    m.renderMono (more.data(), more.data(), (int)more.size());
    EXPECT_FALSE (m.getInterstage12Channel2().isSmoothing());
}

TEST (DiezelVH4, ProcessingAndParameterChangesDoNotAllocate)
{
    auto& m = sharedModel();
    auto in = sine (1024, 1.0);
    std::vector<double> out (in.size());
    EXPECT_NO_ALLOCATION ({
        m.setParameter (DiezelVH4::ch2Gain, 0.8f);
        m.setParameter (DiezelVH4::ch2Bass, 0.3f);
        m.setParameter (DiezelVH4::masterVolume, 0.7f);
        m.setParameter (DiezelVH4::biasMain, 0.6f);
        m.renderMono (in.data(), out.data(), (int)in.size());
        m.reset();
    });
}

TEST (DiezelVH4, UnusableRatesAreIgnored)
{
    DiezelVH4 m (0.0f);
    EXPECT_EQ (m.getAppliedSampleRate(), 48000.0);
    m.setSampleRate (std::nanf (""));
    EXPECT_EQ (m.getAppliedSampleRate(), 48000.0);
    m.setSampleRate (96000.0f);
    EXPECT_EQ (m.getInterstage12Channel2().getUpdateInterval(), 2);
}

// A new rate re-runs the transforms only: the analogue sets stay as they were.
TEST (DiezelVH4, RateChangeKeepsTheAnalogueSets)
{
    DiezelVH4 m (rate);
    const double before = m.getInputFilter().analogDenominator[2];
    const double stack = m.getTonestackChannel2().getFilter().analogNumerator[3];
    const double digital = m.getInputFilter().digitalDenominator[1];
    m.setSampleRate (96000.0f);
    EXPECT_EQ (m.getInputFilter().analogDenominator[2], before);
    EXPECT_EQ (m.getTonestackChannel2().getFilter().analogNumerator[3], stack);
    EXPECT_NE (m.getInputFilter().digitalDenominator[1], digital);
    EXPECT_EQ (m.getTonestackChannel2().getSampleRate(), 96000.0f);
}

// Parameter changes from another thread while the audio thread renders: nothing breaks.
TEST (DiezelVH4, ParametersMayChangeWhileRendering)
{
    DiezelVH4 m (rate);
    std::atomic<bool> done{false};
    std::thread writer (
        [&]
        {
            for (int round = 0; round < 200; ++round)
                for (int i = 0; i < DiezelVH4::numModelParameters; ++i)
                    m.setParameter (i, i == DiezelVH4::status ? 1.0f : (float)((round * 7 + i) % 11) / 10.0f);
            done = true;
        });
    auto in = sine (512, 0.5);
    std::vector<double> out (in.size());
    bool finite = true;
    while (!done)
    {
        m.renderMono (in.data(), out.data(), (int)in.size());
        for (double v : out)
            finite = finite && std::isfinite (v);
    }
    writer.join();
    EXPECT_TRUE (finite);
}

// renderMono runs the three solved triodes as lanes over pipelined runs; it must follow the per-sample
// chains to the lanes' rounding (a sample out of place would miss by far) across odd block lengths, knob glides, other
// layouts of the cascades and channel switches (the idle channel's
// triode keeps its state), at a drive that reaches grid conduction.
TEST (DiezelVH4, LaneRenderEqualsTheSerialChainsAcrossSwitches)
{
    DiezelVH4 lanes (rate), serial (rate);
    std::vector<double> in (9000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 1.5 * std::sin (2.0 * M_PI * 196.0 * (double)i / rate) + (i > 4000 ? 0.3 : 0.0);
    struct Step
    {
        int begin, index;
        float value;
    } steps[] = {{0, DiezelVH4::ch2Gain, 0.9f},
                 {1777, DiezelVH4::channelParameter, 1.0f},
                 {2000, DiezelVH4::ch3Gain, 0.2f},
                 {4001, DiezelVH4::channelParameter, 0.0f},
                 {4100, DiezelVH4::ch2Bright, 1.0f},
                 // Settings whose cascades factor into other layouts than the defaults'.
                 {4700, DiezelVH4::ch2Treble, 0.0f},
                 {5300, DiezelVH4::deep, 1.0f},
                 {6003, DiezelVH4::masterVolume, 0.9f},
                 {7000, DiezelVH4::channelParameter, 1.0f}};
    std::vector<double> a (in.size()), b (in.size());
    // The output's peak at this drive, from a render of its own.
    double peak = 0.0;
    {
        DiezelVH4 probe (rate);
        set (probe, DiezelVH4::ch2Gain, 0.9f);
        std::vector<double> p (in.size());
        probe.renderMono (in.data(), p.data(), (int)in.size());
        for (double v : p)
            peak = std::max (peak, std::abs (v));
    }
    for (size_t s = 0; s < std::size (steps); ++s)
    {
        const int begin = steps[s].begin;
        const int end = s + 1 < std::size (steps) ? steps[s + 1].begin : (int)in.size();
        set (lanes, steps[s].index, steps[s].value);
        set (serial, steps[s].index, steps[s].value);
        // Blocks of 1, 63, 64, 65 and the rest: every edge of the pipeline's runs.
        int at = begin;
        for (int length : {1, 63, 64, 65, end - begin})
        {
            const int n = std::min (length, end - at);
            if (n <= 0)
                break;
            lanes.renderMono (in.data() + at, a.data() + at, n);
            serial.renderMonoSerial (in.data() + at, b.data() + at, n);
            at += n;
        }
        for (int i = begin; i < end; ++i)
            ASSERT_NEAR (a[(size_t)i], b[(size_t)i], 2e-6 * peak) << "at " << i;
    }
}
