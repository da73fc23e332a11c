#include "simulation/amp/AmplifierModel.h"

#include "simulation/amp/AmplifierVoicings.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

// A stand-in amplifier facade: a soft clipper with a drive record and a one-pole memory, recording
// what reaches it.
struct StandInModel : AudioProcessorLite<double>
{
    // Three parameters give the valid indices 0 to 2, so index 3 is the first one out of range in
    // the parameter test.
    explicit StandInModel (float rate, bool linear = false) : AudioProcessorLite (rate, 3), linear (linear) {}
    // Records the notification only and leaves the base's sampleRate alone, so the rate test can
    // check the call and the stored rate separately.
    void setSampleRate (float rate) override { notifiedRate = rate; }
    // Does not store the value itself: a value found in parameters was put there by the caller.
    // Only index 1 changes the sound, mapping 0..1 to a drive of 1..10, so 0.7 gives 7.3.
    void setParameter (std::int32_t index, float value) override
    {
        ++calls;
        lastIndex = index;
        if (index == 1)
            drive = 1.0 + 9.0 * value;
    }
    void reset() override
    {
        ++resets;
        memory = 0.0;
    }
    // Each input sample is read before its output is written, so in and out may be the same
    // buffer. The memory carries over between calls, which makes the output depend on earlier
    // blocks until reset() clears it. In linear mode the memory still moves but is not heard.
    void renderMono (const double* in, double* out, std::int32_t n) override
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            const double x = linear ? in[i] : std::tanh (drive * in[i]);
            memory = 0.5 * memory + 0.5 * x;
            out[i] = linear ? x : memory;
        }
    }
    bool linear;
    double drive = 1.0, memory = 0.0;
    float notifiedRate = 0.0f;
    int calls = 0, lastIndex = -1, resets = 0;
};

std::unique_ptr<AmplifierModel> makeWrapper (int position, float rate, bool linear = false)
{
    auto c = AmplifierVoicings::makeCascades (AmplifierVoicings::voicing (position));
    auto w = std::make_unique<AmplifierModel> (std::make_unique<StandInModel> (44100.0f, linear), std::move (c.pre),
                                               std::move (c.post), 1.0, 44100.0f);
    w->setSampleRate (rate);
    w->setMaximumBlockSize (512);
    return w;
}

// Evaluates the filter's transfer function on the unit circle, with z1 as one sample of delay and
// the leading denominator coefficient taken as 1. At 0 Hz z1 is 1, which leaves (b0 + b1 + b2) /
// (1 + a1 + a2).
std::complex<double> response (const Vantor::VicanekFilter<double>& f, double hz)
{
    const std::complex<double> z1 = std::polar (1.0, -2 * pi * hz / f.sampleRate);
    return (f.b0 + (f.b1 + f.b2 * z1) * z1) / (1.0 + (f.a1 + f.a2 * z1) * z1);
}

// The cast is unchecked, so pass only wrappers that came from makeWrapper.
StandInModel& standIn (AmplifierModel& w)
{
    return static_cast<StandInModel&> (w.getModel());
}
} // namespace

VANTOR_PROCESSING_BLOCK_PROPERTIES (
    AmplifierModelProperties,
    ::testing::Values (
        VantorTest::BlockCase ("voicing1at44k", [] { return makeWrapper (1, 44100.0f); }),
        VantorTest::BlockCase ("voicing2at48k", [] { return makeWrapper (2, 48000.0f); }).withDoubleEntries(),
        VantorTest::BlockCase ("voicing3at96k", [] { return makeWrapper (3, 96000.0f); }),
        VantorTest::BlockCase ("voicing4at176k", [] { return makeWrapper (4, 176400.0f); }).withDoubleEntries(),
        VantorTest::BlockCase ("voicing5at192k", [] { return makeWrapper (5, 192000.0f); })
            .withDoubleEntries()
            .withParameterChanges ([] (Vantor::AudioProcessor& p, int step)
                                   { static_cast<AmplifierModel&> (p).setParameter (1, (float)(step % 10) / 9.0f); }),
        VantorTest::BlockCase ("voicing6at176k", [] { return makeWrapper (6, 176400.0f); })));

// The voicing table reaches the cascades: each filter's fields as tabled, and with a transparent model
// the wrapper's response is the product of its filters', at every rate of the chain.
TEST (AmplifierModel, CascadesFollowTheVoicingTableAtEveryRate)
{
    // Cascade 0 is the one before the model and 1 the one after it; index is the filter's place
    // within that cascade.
    const struct
    {
        int position, cascade, index;
        float frequency, q, gainDb, outputGainDb;
    } rows[]{
        {1, 0, 0, 1100, 0.54f, 3.75f, 6}, {1, 0, 1, 110, 0.83f, -2, 0},     {2, 0, 0, 2000, 1, 4, 4},
        {2, 0, 1, 150, 0.68f, -4, 0},     {3, 0, 0, 1000, 0.9f, 4, 9},      {3, 0, 1, 120, 1, -1.5f, 0},
        {4, 0, 0, 1000, 0.9f, 4, 6},      {4, 1, 0, 22000, 0.07f, 4.5f, 0}, {5, 0, 0, 270, 2.3f, 8.5f, 3},
        {5, 0, 1, 4000, 0.55f, -6, 0},    {5, 1, 0, 5800, 0.08f, 12.8f, 0}, {5, 1, 1, 170, 0.19f, -12.64f, 0},
        {6, 0, 0, 1000, 0.707f, 0, 0},    {6, 1, 0, 1000, 0.707f, 0, 0},
    };
    // Filter counts by position, first before the model and then after it.
    const int sizes[6][2]{{2, 1}, {2, 1}, {2, 1}, {1, 1}, {2, 2}, {1, 1}};
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 176400.0f, 192000.0f})
        for (int position = 1; position <= 6; ++position)
        {
            auto w = makeWrapper (position, rate, true);
            ASSERT_EQ (w->getPreEqualiser().size(), sizes[position - 1][0]);
            ASSERT_EQ (w->getPostEqualiser().size(), sizes[position - 1][1]);
            EXPECT_EQ (w->getOutputGain(), 1.0);
            EXPECT_EQ (w->getNumParameters(), 3);
            for (const auto& r : rows)
                if (r.position == position)
                {
                    const auto& f =
                        (r.cascade == 0 ? w->getPreEqualiser() : w->getPostEqualiser()).getReference (r.index);
                    EXPECT_EQ (f.frequency, r.frequency);
                    EXPECT_EQ (f.Q, r.q);
                    // The comparison is exact, so the expected gain has to be computed in float
                    // with this same expression. For example, 6 dB becomes 10^0.3, about 1.995.
                    EXPECT_EQ (f.gain, std::pow (10.0f, 0.05f * r.gainDb));
                    EXPECT_EQ (f.outputGain, std::pow (10.0f, 0.05f * r.outputGainDb));
                    EXPECT_EQ (f.type, 3);
                    EXPECT_EQ (f.sampleRate, rate);
                    // Peaking: gain times output gain at the centre, designed at this rate.
                    EXPECT_NEAR (std::abs (response (f, r.frequency)), (double)f.gain * f.outputGain,
                                 2e-3 * f.gain * f.outputGain)
                        << position << " at " << rate;
                }

            // 131072 samples last about 0.68 s at 192 kHz. The response has to die away within
            // that time, because a tail cut off here would count as error below.
            const int n = 1 << 17;
            std::vector<double> ir ((size_t)n, 0.0);
            ir[0] = 1.0;
            w->processMono (ir.data(), ir.data(), n);
            for (double hz : {50.0, 170.0, 1000.0, 5800.0, 15000.0})
            {
                std::complex<double> expected = 1.0, measured = 0.0;
                for (const auto* c : {&w->getPreEqualiser(), &w->getPostEqualiser()})
                    for (int i = 0; i < c->size(); ++i)
                        expected *= response (c->getReference (i), hz);
                // A Fourier sum at exactly this frequency, so hz need not fall on a bin of a
                // transform of length n.
                for (int k = 0; k < n; ++k)
                    measured += ir[(size_t)k] * std::polar (1.0, -2 * pi * hz / rate * k);
                // The error is relative, so a frequency the voicing attenuates is held to the same
                // precision as a boosted one.
                EXPECT_LT (std::abs (measured - expected) / std::abs (expected), 1e-6) << position << " at " << rate;
            }
        }
}

// The fourth model's 22 kHz filter stays below the cap at 48 kHz and is designed at 22 kHz.
TEST (AmplifierModel, RateChangeRedesignsEveryFilter)
{
    auto w = makeWrapper (4, 44100.0f);
    w->setSampleRate (48000.0f);
    EXPECT_EQ (standIn (*w).notifiedRate, 48000.0f);
    EXPECT_EQ (w->getModel().sampleRate, 48000.0f);
    // Type and output gain stay as fresh() sets them; the equalities below hold only if these
    // agree with the voicing's filter.
    auto fresh = Vantor::VicanekFilter<double>::fresh (48000.0f);
    fresh.frequency = 22000.0f;
    fresh.Q = 0.07f;
    fresh.gain = std::pow (10.0f, 0.05f * 4.5f);
    fresh.calculateCoefficients();
    const auto& post = w->getPostEqualiser().getReference (0);
    EXPECT_EQ (post.a1, fresh.a1);
    EXPECT_EQ (post.b0, fresh.b0);
    EXPECT_EQ (post.b2, fresh.b2);
    // The cap is 0.7 * 48000 = 33600 Hz, well above 22000. A design at the cap must give another
    // a1, which shows that the equalities above really tell the two frequencies apart.
    auto capped = fresh;
    capped.frequency = 0.7f * 48000.0f;
    capped.calculateCoefficients();
    EXPECT_NE (post.a1, capped.a1);
}

// Against the cascades run section by section around the model: equal where every section shapes
// the signal, within rounding where the voicing's neutral fillers are skipped.
TEST (AmplifierModel, MatchesTheCascadesRunSectionBySection)
{
    for (int position = 1; position <= 6; ++position)
    {
        auto w = makeWrapper (position, 192000.0f);
        w->setParameter (1, 0.7f);
        // The filters are copied before the wrapper processes anything, so both sides start from
        // the same state and then advance separately.
        std::vector<Vantor::VicanekFilter<double>> pre, post;
        bool transparent = false;
        for (auto [from, to] : {std::pair{&w->getPreEqualiser(), &pre}, std::pair{&w->getPostEqualiser(), &post}})
            for (int i = 0; i < from->size(); ++i)
            {
                to->push_back (from->getReference (i));
                transparent = transparent || from->getReference (i).isTransparent();
            }
        StandInModel model (192000.0f);
        model.setParameter (1, 0.7f);

        std::vector<double> in (4096), out (in.size()), expected (in.size());
        // The second sine moves 0.37 radians per sample, about 11.3 kHz at this rate, so low and
        // high filters both have something to work on.
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = 0.6 * std::sin (2 * pi * 330.0 * (double)i / 192000.0) + 0.2 * std::sin (0.37 * (double)i);
        for (size_t at = 0; at < in.size(); at += 1024)
        {
            w->processMono (in.data() + at, out.data() + at, 1024);
            double* y = expected.data() + at;
            // The first filter reads the input and writes to y, and everything after it works in
            // place on y. No output gain follows, since makeWrapper passes 1.0.
            pre[0].processBlock (in.data() + at, y, 1024);
            for (size_t k = 1; k < pre.size(); ++k)
                pre[k].processBlock (y, y, 1024);
            model.renderMono (y, y, 1024);
            for (auto& f : post)
                f.processBlock (y, y, 1024);
        }
        double peak = 0.0, worst = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            peak = std::max (peak, std::abs (expected[i]));
            worst = std::max (worst, std::abs (out[i] - expected[i]));
        }
        // Without this floor, two silent outputs would agree and the test would pass.
        ASSERT_GT (peak, 0.1) << position;
        if (transparent)
            EXPECT_LE (worst, 1e-12 * peak) << position;
        else
            EXPECT_EQ (out, expected) << position;
    }
}

TEST (AmplifierModel, NeutralVoicingGivesTheModelsOutput)
{
    // Both filters of the sixth voicing have 0 dB gain, so the wrapper should add nothing beyond
    // rounding to what the model plays alone.
    auto w = makeWrapper (6, 48000.0f);
    StandInModel alone (48000.0f);
    w->setParameter (1, 0.8f);
    alone.setParameter (1, 0.8f);
    std::vector<double> in (2000), out (2000), expected (2000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.7 * std::sin (2 * pi * 220.0 * (double)i / 48000.0);
    w->processMono (in.data(), out.data(), 2000);
    alone.renderMono (in.data(), expected.data(), 2000);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR (out[i], expected[i], 1e-12) << i;
}

TEST (AmplifierModel, ParametersReachTheModelAndResetClearsEveryFilter)
{
    // The fifth voicing has two filters in each cascade, so the reset check goes past the first
    // filter on both sides of the model.
    auto w = makeWrapper (5, 44100.0f);
    auto& m = standIn (*w);
    // Calls are counted from here, so any made while the wrapper was being set up do not matter.
    const int before = m.calls;
    w->setParameter (2, 0.25f);
    EXPECT_EQ (m.calls, before + 1);
    EXPECT_EQ (m.lastIndex, 2);
    EXPECT_EQ (m.parameters[2].value, 0.25f);
    w->setParameter (3, 0.5f); // the model's count: nothing
    EXPECT_EQ (m.calls, before + 1);

    // A constant input first fills the filter states; otherwise the zeros expected after the reset
    // would prove nothing.
    std::vector<double> x (512, 0.3);
    w->processMono (x.data(), x.data(), 512);
    const int resets = m.resets;
    EXPECT_NO_ALLOCATION (w->reset());
    EXPECT_EQ (m.resets, resets + 1);
    for (const auto* c : {&w->getPreEqualiser(), &w->getPostEqualiser()})
        for (int i = 0; i < c->size(); ++i)
        {
            const auto& f = c->getReference (i);
            EXPECT_EQ (f.x1 + f.x2 + f.y1 + f.y2, 0.0);
            EXPECT_EQ (std::fabs (f.x1) + std::fabs (f.y2), 0.0);
        }
}
