#include "simulation/amp/AmpSimulator.h"

#include "dsp-library/devices/SharedSpline.h"
#include "effects/PolyphaseIIROversamplerWrapper.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RenderHash.h"
#include "tools/testphrase/TestPhrase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Vantor::ProcessingMode;
using Fuzz = AmpSimulator::Fuzz;

// One simulator shared by the read-only checks: building six models is not cheap.
AmpSimulator& shared()
{
    static AmpSimulator simulator (48000.0f);
    return simulator;
}

std::vector<double> phrase (double rate, int length)
{
    auto x = Vantor::TestPhrase::guitar (rate);
    x.resize (static_cast<std::size_t> (length));
    return x;
}

std::vector<double> run (AmpSimulator& s, const std::vector<double>& x, int block = 256)
{
    std::vector<double> y (x.size());
    for (std::size_t at = 0; at < x.size(); at += static_cast<std::size_t> (block))
    {
        const int n = static_cast<int> (std::min<std::size_t> (static_cast<std::size_t> (block), x.size() - at));
        s.processMono (x.data() + at, y.data() + at, n);
    }
    return y;
}

double peak (const std::vector<double>& x)
{
    double p = 0.0;
    for (double v : x)
        p = std::max (p, std::abs (v));
    return p;
}

bool isBypassed (const Fuzz& f)
{
    return f.processMonoFunction.load() == &Fuzz::bypassMonoTrampoline;
}

bool isRendering (const Fuzz& f)
{
    return f.processMonoFunction.load() == &Fuzz::renderMonoTrampoline;
}

// Names are what presets store; defaults are what a fresh program plays.
TEST (AmpSimulator, NamesAndDefaultsOfTheParameters)
{
    auto& s = shared();
    ASSERT_EQ (s.getNumParameters(), 108);
    EXPECT_EQ (s.getName(), Vantor::String ("AmpSimulator"));
    struct Row
    {
        int index;
        const char* name;
        float defaultValue;
    };
    const Row rows[] = {
        {0, "OD Status", 0.0f},        {1, "OD Model", 0.0f},
        {2, "Fuzz Status", 0.0f},      {3, "Fuzz Model", 0.0f},
        {4, "Amp Status", 1.0f},       {5, "Amp Model", 0.0f},
        {6, "OD Drive", 0.0f},         {11, "OD More Gain", 0.5f},
        {12, "OD Bass", 0.0f},         {13, "Fuzz Impedence", 0.5f},
        {20, "Fuzz Loudness", 0.5f},   {21, "Amp 1 Status", 1.0f},
        {30, "Amp 1 PT Type", 0.5f},   {31, "Amp 2 Status", 1.0f},
        {39, "Amp 2 PT Type", 0.5f},   {40, "Amp 3 Status", 1.0f},
        {41, "Amp 3 Channel", 0.0f},   {42, "Amp 3 Ch2 Mode", 0.0f},
        {49, "Amp 3 Ch3 Mode", 0.0f},  {56, "Amp 3 Master Volume", 0.5f},
        {57, "Amp 3 PT Type", 0.5f},   {58, "Amp 4 Status", 1.0f},
        {59, "Amp 4 Channel", 0.0f},   {73, "Amp 4 PT Type", 0.5f},
        {74, "Amp 5 Status", 1.0f},    {75, "Amp 5 Mode", 0.0f},
        {77, "Amp 5 Ultra Low", 0.0f}, {78, "Amp 5 Ultra High", 0.0f},
        {84, "Amp 5 PT Type", 0.5f},   {85, "Amp 6 Status", 0.5f},
        {86, "Amp 6 Channel", 0.5f},   {103, "Amp 6 Lead Mid Shift", 0.5f},
        {107, "Amp 6 Feedback", 0.5f},
    };
    for (const auto& r : rows)
    {
        ASSERT_NE (s.getParameter (r.index), nullptr) << r.index;
        EXPECT_EQ (s.getParameter (r.index)->name, Vantor::String (r.name)) << r.index;
        EXPECT_FLOAT_EQ (s.getParameterDefault (r.index), r.defaultValue) << r.name;
    }
    // Every name is distinct, so a preset never lands on two parameters.
    for (int i = 0; i < 108; ++i)
        for (int j = i + 1; j < 108; ++j)
            EXPECT_NE (s.getParameter (i)->name, s.getParameter (j)->name) << i << " " << j;
}

// Each simulator index reaches the record of the model it names, whether or not that model is heard.
TEST (AmpSimulator, EveryParameterReachesItsModelRecord)
{
    AmpSimulator s (48000.0f);
    s.setParameter (AmpSimulator::AmpModel, 0.0f);
    const std::vector<int> targets[6] = {
        {0, 1, 2, 3, 5, 4, 8, 7, 6, 12},
        {0, 8, 9, 10, 11, 14, 12, 13, 18},
        {0, 1, 3, 2, 4, 5, 6, 7, 9, 11, 10, 12, 13, 14, 15, 17, 18, 22},
        {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 14, 13, 19},
        {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24},
    };
    int index = AmpSimulator::firstAmplifierParameter;
    for (int k = 0; k < 6; ++k)
        for (int record : targets[k])
        {
            const float v = 0.37f + 0.001f * static_cast<float> (index);
            s.setParameter (index, v);
            ASSERT_LT (record, s.getAmplifierModel (k).getModel().numParameters);
            EXPECT_FLOAT_EQ (s.getAmplifierModel (k).getModel().parameters[record].value, v) << index;
            ++index;
        }
    EXPECT_EQ (index, 108);

    const int overdriveTargets[] = {1, 2, 3, 4, 6, 5, 7};
    for (int i = 0; i < 7; ++i)
    {
        const float v = 0.21f + 0.01f * static_cast<float> (i);
        s.setParameter (6 + i, v);
        EXPECT_FLOAT_EQ (s.getOverdrive().getParameterValue (overdriveTargets[i]), v) << 6 + i;
    }
    for (int i = 0; i < 8; ++i)
    {
        const float v = 0.61f + 0.01f * static_cast<float> (i);
        s.setParameter (13 + i, v);
        EXPECT_FLOAT_EQ (s.getFuzz().parameters[1 + i].value, v) << 13 + i;
    }
    EXPECT_EQ (s.getCurrentAmplifierModelIndex(), 0);
}

TEST (AmpSimulator, BiasPointsAndLeadChannelAreSetAtConstruction)
{
    auto& s = shared();
    EXPECT_NEAR (s.getAmplifierModel (0).getModel().parameters[9].value, 0.655f, 1e-6);
    EXPECT_FLOAT_EQ (s.getAmplifierModel (1).getModel().parameters[1].value, 1.0f);
    EXPECT_NEAR (s.getAmplifierModel (1).getModel().parameters[15].value, 0.59f, 1e-6);
    EXPECT_NEAR (s.getAmplifierModel (2).getModel().parameters[19].value, 0.266f, 1e-6);
}

TEST (AmpSimulator, AmpModelSelectsBySixths)
{
    AmpSimulator s (48000.0f);
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.1666f, 0}, {0.1667f, 1}, {0.5f, 3}, {0.99f, 5},
                                           {1.0f, 5}, {-0.2f, 0},   {NAN, 0},     {1e30f, 5}};
    for (auto [v, k] : cases)
    {
        s.setParameter (AmpSimulator::AmpModel, 0.5f);
        s.setParameter (AmpSimulator::AmpModel, v);
        EXPECT_EQ (s.getCurrentAmplifierModelIndex(), k) << v;
    }
    for (float v : {0.0f, 0.7f, 1.0f})
    {
        s.setParameter (AmpSimulator::ODModel, v);
        s.setParameter (AmpSimulator::FuzzModel, v);
        EXPECT_EQ (s.getCurrentOverdrive(), &s.getOverdrive());
        EXPECT_EQ (s.getCurrentFuzz(), &s.getFuzz());
    }
}

// With the pedals off by default, the amplifier status decides between the model and a copy.
TEST (AmpSimulator, AmpStatusBypassesAllSixModels)
{
    AmpSimulator s (48000.0f);
    const auto x = phrase (48000.0, 4800);
    s.setParameter (AmpSimulator::AmpStatus, 0.49f);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (s.getAmplifierModel (k).getState(), ProcessingMode::Bypass) << k;
    for (float v : {0.0f, 0.5f, 1.0f})
    {
        s.setParameter (AmpSimulator::AmpModel, v);
        EXPECT_EQ (run (s, x), x);
    }
    s.setParameter (AmpSimulator::AmpStatus, 0.5f);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (s.getAmplifierModel (k).getState(), ProcessingMode::Active) << k;
    EXPECT_NE (run (s, x), x);
}

TEST (AmpSimulator, EachModelStatusSetsItsMode)
{
    AmpSimulator s (48000.0f);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (s.getAmplifierModel (k).getMode(), ProcessingMode::Active) << k; // "Amp 6 Status" 0.5 is on
    const auto x = phrase (48000.0, 4800);
    s.setParameter (AmpSimulator::AmpModel, 0.5f);
    s.setParameter (AmpSimulator::blockStart[3], 0.2f);
    EXPECT_EQ (s.getAmplifierModel (3).getMode(), ProcessingMode::Bypass);
    EXPECT_EQ (s.getAmplifierModel (2).getMode(), ProcessingMode::Active);
    EXPECT_EQ (run (s, x), x);
    s.setParameter (AmpSimulator::blockStart[3], 0.5f);
    EXPECT_EQ (s.getAmplifierModel (3).getMode(), ProcessingMode::Active);
}

TEST (AmpSimulator, OverdriveStatusAndStompSection)
{
    AmpSimulator s (48000.0f);
    auto& od = s.getOverdrive();
    EXPECT_EQ (od.getState(), ProcessingMode::Bypass);
    s.setParameter (AmpSimulator::ODStatus, 0.5f);
    EXPECT_EQ (od.getState(), ProcessingMode::Active);
    s.setChildrenActive (false);
    EXPECT_EQ (od.getMode(), ProcessingMode::Bypass);
    s.setChildrenActive (true);
    EXPECT_EQ (od.getMode(), ProcessingMode::Active);
    EXPECT_EQ (od.getState(), ProcessingMode::Active);
}

TEST (AmpSimulator, FuzzStatusAndStompSectionCombine)
{
    AmpSimulator s (48000.0f);
    auto& fuzz = s.getFuzz();
    EXPECT_TRUE (isBypassed (fuzz)); // "Fuzz Status" defaults to off
    s.setChildrenActive (false);
    EXPECT_TRUE (isBypassed (fuzz));
    s.setChildrenActive (true);
    EXPECT_TRUE (isBypassed (fuzz)); // its own status still off

    s.setParameter (AmpSimulator::FuzzStatus, 1.0f);
    EXPECT_TRUE (isRendering (fuzz));
    s.setChildrenActive (false);
    EXPECT_TRUE (isBypassed (fuzz));
    s.setParameter (AmpSimulator::FuzzStatus, 0.8f); // the section wins while off
    EXPECT_TRUE (isBypassed (fuzz));
    s.setChildrenActive (true);
    EXPECT_TRUE (isRendering (fuzz));

    // Heard: with only the fuzz on and the amplifier off, the output is the fuzz's, not the input.
    s.setParameter (AmpSimulator::AmpStatus, 0.0f);
    const auto x = phrase (48000.0, 4800);
    EXPECT_NE (run (s, x), x);
    s.setParameter (AmpSimulator::FuzzStatus, 0.0f);
    EXPECT_EQ (run (s, x), x);
}

// A model not heard still takes its settings: chosen later, it plays as if set while heard.
TEST (AmpSimulator, ModelChosenLaterPlaysWithItsSettings)
{
    const auto x = phrase (48000.0, 40 * 256);
    AmpSimulator early (48000.0f), late (48000.0f);
    early.setParameter (32, 0.9f); // "Amp 2 Gain" while the first model is heard
    early.setParameter (37, 0.2f);
    early.setParameter (AmpSimulator::AmpModel, 0.2f);
    late.setParameter (AmpSimulator::AmpModel, 0.2f);
    late.setParameter (32, 0.9f);
    late.setParameter (37, 0.2f);
    early.reset();
    late.reset();
    EXPECT_EQ (run (early, x), run (late, x));
}

// Switching while playing repoints only: no allocation, and the output stays finite and bounded.
TEST (AmpSimulator, SwitchingDuringPlaybackNeverAllocates)
{
    AmpSimulator s (48000.0f);
    s.setMaximumBlockSize (256);
    const auto x = phrase (48000.0, 256 * 24);
    std::vector<double> y (x.size());
    s.setParameter (AmpSimulator::ODStatus, 1.0f);
    {
        EXPECT_NO_ALLOCATION ({
            for (int b = 0; b < 24; ++b)
            {
                s.setParameter (AmpSimulator::AmpModel, static_cast<float> (b % 7) / 6.0f);
                s.setParameter (AmpSimulator::FuzzStatus, (b / 3) % 2 ? 1.0f : 0.0f);
                s.setChildrenActive (b % 5 != 0);
                s.setParameter (AmpSimulator::blockStart[b % 6], b % 4 ? 1.0f : 0.0f);
                s.processMono (x.data() + 256 * b, y.data() + 256 * b, 256);
            }
        });
    }
    for (double v : y)
        ASSERT_TRUE (std::isfinite (v));
    // The loudest fixed settings (the sixth model, every knob full) peak near 24 on this phrase.
    EXPECT_LT (peak (y), 50.0);
}

// The product sets parameters on the message and host threads while the audio thread plays.
TEST (AmpSimulator, ParametersFromAnotherThreadWhilePlaying)
{
    AmpSimulator s (48000.0f);
    s.setMaximumBlockSize (128);
    const auto x = phrase (48000.0, 128 * 400);
    std::vector<double> y (x.size());
    std::atomic<bool> done{false};
    std::thread changer (
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                s.setParameter (AmpSimulator::AmpModel, static_cast<float> (i % 7) / 6.0f);
                s.setParameter (AmpSimulator::FuzzStatus, i % 3 ? 1.0f : 0.0f);
                s.setParameter (AmpSimulator::ODStatus, i % 2 ? 1.0f : 0.0f);
                s.setParameter (AmpSimulator::AmpStatus, i % 11 ? 1.0f : 0.0f);
                s.setParameter (22 + i % 86, static_cast<float> (i % 10) / 9.0f);
                s.setChildrenActive (i % 13 != 0);
            }
        });
    for (int b = 0; b < 400; ++b)
        s.processMono (x.data() + 128 * b, y.data() + 128 * b, 128);
    done = true;
    changer.join();
    for (double v : y)
        ASSERT_TRUE (std::isfinite (v));
    // The loudest fixed settings (the sixth model, every knob full) peak near 24 on this phrase.
    EXPECT_LT (peak (y), 50.0);
}

TEST (AmpSimulator, RateReachesEveryModel)
{
    AmpSimulator s (96000.0f);
    // Until the first rate change the voicings stay at the rate they were designed at.
    EXPECT_FLOAT_EQ (s.getAmplifierModel (3).getPostEqualiser().getReference (0).sampleRate, 44100.0f);
    EXPECT_FLOAT_EQ (s.getAmplifierModel (3).getModel().sampleRate, 96000.0f);
    s.setSampleRate (48000.0f);
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_FLOAT_EQ (s.getAmplifierModel (k).getModel().sampleRate, 48000.0f) << k;
        EXPECT_FLOAT_EQ (s.getAmplifierModel (k).getPreEqualiser().getReference (0).sampleRate, 48000.0f) << k;
        EXPECT_FLOAT_EQ (s.getAmplifierModel (k).getPostEqualiser().getReference (0).sampleRate, 48000.0f) << k;
    }
    EXPECT_FLOAT_EQ (s.getOverdrive().getSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ (s.getFuzz().sampleRate, 48000.0f);
}

// The product's chain: two simulators (left and right) in one oversampler, at the rates hosts use.
class AmpSimulatorChain : public ::testing::TestWithParam<float>
{
};

TEST_P (AmpSimulatorChain, RunsAtTheRealisedRate)
{
    using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;
    const float rate = GetParam();
    Wrapper chain (Wrapper::defaultPrototypes(), rate);
    auto* left = new AmpSimulator (rate);
    auto* right = new AmpSimulator (rate);
    chain.addProcessor (left);
    chain.addProcessor (right);
    const int factor = Wrapper::factorForSampleRate (rate);
    chain.setOversamplingFactor (static_cast<unsigned> (factor));
    chain.setSampleRate (rate);
    chain.setMaximumBlockSize (512);
    chain.setShape (Vantor::ChannelShape::Stereo);
    right->setParameter (AmpSimulator::AmpModel, 0.4f);

    const float realised = rate * static_cast<float> (factor);
    EXPECT_EQ (factor, rate < 60000.0f ? 4 : 2);
    for (auto* s : {left, right})
    {
        EXPECT_FLOAT_EQ (s->getSampleRate(), realised);
        for (int k = 0; k < 6; ++k)
            EXPECT_FLOAT_EQ (s->getAmplifierModel (k).getModel().sampleRate, realised) << k;
        EXPECT_FLOAT_EQ (s->getOverdrive().getSampleRate(), realised);
        EXPECT_FLOAT_EQ (s->getFuzz().sampleRate, realised);
    }

    const int length = static_cast<int> (rate * 0.5f);
    const auto x = phrase (rate, length);
    std::vector<double> l (x.size()), r (x.size());
    EXPECT_NO_ALLOCATION ({
        for (int at = 0; at + 512 <= length; at += 512)
            chain.processStereo (x.data() + at, x.data() + at, l.data() + at, r.data() + at, 512);
    });
    for (std::size_t i = 0; i < l.size(); ++i)
        ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i])) << i;
    EXPECT_GT (peak (l), 1e-3);
    EXPECT_GT (peak (r), 1e-3);
    EXPECT_LT (peak (l), 20.0);
    EXPECT_NE (l, r); // two models, two channels
}

INSTANTIATE_TEST_SUITE_P (HostRates, AmpSimulatorChain, ::testing::Values (44100.0f, 48000.0f, 88200.0f, 96000.0f));

std::unique_ptr<Vantor::AudioProcessor> makeSelected (int position, bool pedals)
{
    auto s = std::make_unique<AmpSimulator> (48000.0f);
    s->setMaximumBlockSize (512);
    s->setParameter (AmpSimulator::AmpModel, (static_cast<float> (position) + 0.5f) / 6.0f);
    if (pedals)
    {
        s->setParameter (AmpSimulator::ODStatus, 1.0f);
        s->setParameter (AmpSimulator::FuzzStatus, 1.0f);
    }
    // Half a second of silence, as a host plays before the checks: the fuzz and the third and fifth
    // models take their settings at their first block and settle over the first blocks, and a reset
    // before then does not bring them to the settled state.
    std::vector<double> silence (24000, 0.0);
    for (int at = 0; at < 24000; at += 480)
        s->processMono (silence.data() + at, silence.data() + at, 480);
    return s;
}

VantorTest::BlockCase selected (int position, bool pedals = false)
{
    return VantorTest::BlockCase ("model" + std::to_string (position + 1) + (pedals ? "WithPedals" : ""),
                                  [=] { return makeSelected (position, pedals); })
        .withDoubleEntries()
        .withRest (0.0, 1e-6, 96000)
        .withParameterChanges ([] (Vantor::AudioProcessor& p, int step)
                               { static_cast<AmpSimulator&> (p).setParameter (22 + step % 80, 0.3f); });
}

VANTOR_PROCESSING_BLOCK_PROPERTIES (AmpSimulatorProperties,
                                    ::testing::Values (selected (0), selected (1), selected (2), selected (3),
                                                       selected (4), selected (5), selected (0, true)));
} // namespace

namespace
{
// The product's chain at 48 kHz (4x): left and right play two models, then every power-tube type
// of each, with the pedals on for the last pass; the whole render hashed.
std::uint64_t renderChain (int leftModel, bool pedals)
{
    using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;
    Wrapper chain (Wrapper::defaultPrototypes(), 48000.0f);
    auto* left = new AmpSimulator (48000.0f);
    auto* right = new AmpSimulator (48000.0f);
    chain.addProcessor (left);
    chain.addProcessor (right);
    chain.setOversamplingFactor (4);
    chain.setSampleRate (48000.0f);
    chain.setMaximumBlockSize (256);
    chain.setShape (Vantor::ChannelShape::Stereo);
    left->setParameter (AmpSimulator::AmpModel, (float (leftModel) + 0.5f) / 6.0f);
    right->setParameter (AmpSimulator::AmpModel, (float ((leftModel + 3) % 6) + 0.5f) / 6.0f);
    for (auto* s : {left, right})
    {
        s->setParameter (AmpSimulator::ODStatus, pedals ? 1.0f : 0.0f);
        s->setParameter (AmpSimulator::FuzzStatus, pedals ? 1.0f : 0.0f);
    }
    const auto x = phrase (48000.0, 40 * 256);
    std::uint64_t h = 1469598103934665603ull;
    for (float tubeType : {0.5f, 0.0f, 1.0f})
    {
        // The last record of each block is its power-tube type.
        for (auto* s : {left, right})
            for (int k = 0; k < AmpSimulator::numAmplifierModels; ++k)
                s->setParameter (AmpSimulator::blockStart[k + 1] - 1, tubeType);
        std::vector<double> l (x.size()), r (x.size());
        for (std::size_t at = 0; at < x.size(); at += 256)
            chain.processStereo (x.data() + at, x.data() + at, l.data() + at, r.data() + at, 256);
        h = hashOf (l, hashOf (r, h));
    }
    return h;
}
} // namespace

// Bit-exact against the renders made before the models' tables were shared across instances, as
// renewed when the voicings' neutral filters stopped running (their rounding only, bounded by
// ModelsMatchTheirCascadesRunSectionBySection) and when the models' solves took shorter arithmetic
// (bounded by each model's tests against its serial chain).
TEST (AmpSimulator, RendersOfEveryModelAreUnchanged)
{
    const struct
    {
        int model;
        bool pedals;
        std::uint64_t hash;
    } cases[] = {{0, false, 0x13d7cf7e742b21c6ull}, {1, false, 0x4a348e91a2b6fb45ull},
                 {2, false, 0xff0843d0cf312e65ull}, {3, false, 0x73659fc7bb840fa2ull},
                 {4, false, 0xf291d82bdc805fd9ull}, {5, true, 0x33260e66e18358ecull}};
    for (const auto& c : cases)
    {
        const auto h = renderChain (c.model, c.pedals);
        EXPECT_EQ (h, c.hash) << c.model << " 0x" << std::hex << h;
    }
}

// Each model as the simulator plays it against its cascades run section by section around a twin
// of its facade: equal where every filter shapes the signal; the skipped neutral filters leave
// rounding differences only (measured below 1e-14 of the peak).
TEST (AmpSimulator, ModelsMatchTheirCascadesRunSectionBySection)
{
    const auto x = phrase (192000.0, 24 * 1024);
    AmpSimulator played (192000.0f), twin (192000.0f);
    for (int k = 0; k < AmpSimulator::numAmplifierModels; ++k)
    {
        AmplifierModel& model = played.getAmplifierModel (k);
        AmplifierModel& reference = twin.getAmplifierModel (k);
        std::vector<Vantor::VicanekFilter<double>> pre, post;
        for (int i = 0; i < reference.getPreEqualiser().size(); ++i)
            pre.push_back (reference.getPreEqualiser().getReference (i));
        for (int i = 0; i < reference.getPostEqualiser().size(); ++i)
            post.push_back (reference.getPostEqualiser().getReference (i));
        std::vector<double> out (x.size()), expected (x.size());
        for (size_t at = 0; at < x.size(); at += 1024)
        {
            model.processMono (x.data() + at, out.data() + at, 1024);
            double* y = expected.data() + at;
            pre[0].processBlock (x.data() + at, y, 1024);
            for (size_t i = 1; i < pre.size(); ++i)
                pre[i].processBlock (y, y, 1024);
            reference.getModel().processMono (y, y, 1024);
            for (auto& f : post)
                f.processBlock (y, y, 1024);
            for (int i = 0; i < 1024; ++i)
                y[i] *= reference.getOutputGain();
        }
        double peak = 0.0, worst = 0.0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            peak = std::max (peak, std::abs (expected[i]));
            worst = std::max (worst, std::abs (out[i] - expected[i]));
        }
        bool transparent = false;
        for (const auto* c : {&reference.getPreEqualiser(), &reference.getPostEqualiser()})
            for (int i = 0; i < c->size(); ++i)
                transparent = transparent || c->getReference (i).isTransparent();
        ASSERT_GT (peak, 0.01) << k;
        if (transparent)
            EXPECT_LE (worst, 1e-12 * peak) << k << " worst " << worst << " of " << peak;
        else
            EXPECT_EQ (out, expected) << k;
    }
}

// Instances share their device curves read-only: a second one adds no spline, and what one plays
// (another model, another level, resets) never reaches the other's output.
TEST (AmpSimulator, InstancesSharingTablesStayIndependent)
{
    const auto x = phrase (192000.0, 40 * 256);
    auto reference = std::make_unique<AmpSimulator> (192000.0f);
    const auto expected = run (*reference, x);

    const int splines = VantorLib::countSharedCubicSplines();
    AmpSimulator a (192000.0f);
    AmpSimulator b (192000.0f);
    EXPECT_EQ (VantorLib::countSharedCubicSplines(), splines);
    reference.reset();
    EXPECT_EQ (VantorLib::countSharedCubicSplines(), splines);

    b.setParameter (AmpSimulator::AmpModel, 0.9f);
    b.setParameter (AmpSimulator::ODStatus, 1.0f);
    std::vector<double> loud (256), y (x.size());
    for (std::size_t at = 0, k = 0; at < x.size(); at += 256, ++k)
    {
        for (std::size_t i = 0; i < 256; ++i)
            loud[i] = 4.0 * x[at + i];
        b.processMono (loud.data(), loud.data(), 256);
        if (k % 7 == 3)
            b.reset();
        a.processMono (x.data() + at, y.data() + at, 256);
    }
    EXPECT_EQ (y, expected);
}
