/*
 * Renders short signals through complete model instances and compares state, circuit values and
 * samples with worked-out figures or with a second instance. Most tests take a fresh model from
 * makeModel, send requests through set, then render in place. Channel and mode getters answer
 * straight after set, while the pot values are read from the circuits after the next renderMono.
 * The later tests cover playing conditions: different block splits, a second thread turning knobs,
 * no allocation, and a knob swept while sound runs. Where two renders should be the same
 * computation the tolerance is tight or zero; elsewhere only broad bounds are checked.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmare.h"
#include "dsp-library/fronts/FenwrightPurpleNightmare.h"
#include "tests/dsp-library/models/AmpModelProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace VantorLib;
using Model = FenwrightPurpleNightmare;

namespace
{
// Two models built here at the same rate must start from the same state, because the section and
// block split tests compare separate instances sample by sample.
std::unique_ptr<Model> makeModel (float rate = 48000.0f)
{
    auto m = std::make_unique<Model> (rate);
    m->setSampleRate (rate);
    m->reset();
    return m;
}

// Writes the parameter record as well as calling setParameter, so the stored value and the request
// agree.
void set (Model& m, int index, float value)
{
    m.parameters[index].value = value;
    m.setParameter (index, value);
}

std::vector<double> sine (int n, double hz, double amplitude, double rate)
{
    std::vector<double> x ((size_t)n);
    for (int i = 0; i < n; ++i)
        x[(size_t)i] = amplitude * std::sin (2.0 * M_PI * hz * i / rate);
    return x;
}
} // namespace

TEST (FenwrightPurpleNightmare, ConstructionStateAndParameterRecords)
{
    auto m = std::make_unique<Model> (48000.0f);
    EXPECT_EQ (m->getChannel(), 1);
    EXPECT_EQ (m->getLeadMode(), 1);
    EXPECT_EQ (m->getCircuitMode(), 0);
    EXPECT_EQ (m->getOutputGain(), 0.05);
    // Index 18 is a gap in the table: id -1 and a null name, so a loop that reads names by index
    // has to allow for null.
    EXPECT_EQ (m->parameters[18].id, -1);
    EXPECT_EQ (m->parameters[18].name, nullptr);
    EXPECT_EQ (m->parameters[25].id, 25);
    EXPECT_STREQ (m->parameters[24].name, "SharpCap");
    // The fade is 150 ms counted in samples: 0.15 x 48000 = 7200.
    EXPECT_EQ (m->getPowerAmpReactivePre().getFadeLength(), 7200);
    EXPECT_EQ (m->getPowerAmpReactivePre().getResetMode(), 1);
    EXPECT_EQ (m->getPowerAmpReactivePost().getFadeMode(), 2);
    EXPECT_EQ (m->getPowerAmpReactivePost().getFilter().loadModel.R1, 4.0);
    m->setSampleRate (44100.0f);
    // Lengths in samples must follow the rate: 0.15 x 44100 = 6615, and the lead tone stack's 441
    // samples are 10 ms.
    EXPECT_EQ (m->getPowerAmpReactivePre().getFadeLength(), 6615);
    EXPECT_EQ (m->getLeadTonestack().getFadeLength(), 441);
}

TEST (FenwrightPurpleNightmare, PotAndSwitchMapping)
{
    auto m = makeModel();
    std::vector<double> block (8, 0.0);
    m->renderMono (block.data(), block.data(), 8); // the render takes the requests in
    // Bound by reference, so the checks after the second render read the updated circuit through
    // the same name.
    const auto& in = m->getCleanInputCircuit().values;
    // A pot is stored as the conductances of its two parts, hence the reciprocals. Here 900 k +
    // 100 k make 1 M; for the lead gain below, 479167 + 20833 make 500 k.
    EXPECT_NEAR (1.0 / in[CleanInputCircuit::gainUpperConductance], 900e3, 1e-2);
    EXPECT_NEAR (1.0 / in[CleanInputCircuit::gainLowerConductance], 100e3, 1e-2);
    EXPECT_NEAR (1.0 / in[CleanInputCircuit::bassConductance], 25e3, 1e-2);
    EXPECT_NEAR (1.0 / in[CleanInputCircuit::midConductance], 1e3, 1e-3);
    EXPECT_EQ (in[CleanInputCircuit::brightCapacitance], 0.0);
    const auto& out = m->getCleanOutputCircuit().values;
    EXPECT_NEAR (1.0 / out[CleanOutputCircuit::volumeUpperConductance], 846154.0, 1.0);
    EXPECT_NEAR (1.0 / out[CleanOutputCircuit::volumeLowerConductance], 133333.3, 1.0);
    const auto& lead = m->getLeadCircuit();
    EXPECT_NEAR (1.0 / lead.gainUpperConductance.v[0], 479167.0, 1.0);
    EXPECT_NEAR (1.0 / lead.gainLowerConductance.v[0], 20833.3, 0.5);
    // The second element does not carry the pot's value: it stays at exactly 1.0.
    EXPECT_EQ (lead.gainUpperConductance.v[1], 1.0);

    set (*m, Model::cleanMode, 0.5f);
    set (*m, Model::cleanGain, 0.0f);
    set (*m, Model::leadGain, 0.6f);
    m->renderMono (block.data(), block.data(), 8);
    EXPECT_EQ (in[CleanInputCircuit::brightCapacitance], 2.5e-10);
    // A knob at zero still leaves 5 k, which is 0.005 of the 1 M pot, so the conductance stays
    // finite.
    EXPECT_NEAR (in[CleanInputCircuit::gainLowerConductance], 1.0 / 5000.0, 1e-9);
    EXPECT_NEAR (1.0 / lead.gainLowerConductance.v[0], 25000.0, 0.01);

    // The switch turns at 0.5 inclusive. No render is needed before the getter shows it.
    set (*m, Model::channelParameter, 0.49f);
    EXPECT_EQ (m->getChannel(), 0);
    set (*m, Model::channelParameter, 0.5f);
    EXPECT_EQ (m->getChannel(), 1);
    // Comparisons with NaN are false, and the mode has to land on 0 instead of keeping its former
    // 1.
    set (*m, Model::leadModeParameter, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (m->getLeadMode(), 0);
}

TEST (FenwrightPurpleNightmare, CircuitModeValuesIncludingOutOfRangeAndNaN)
{
    auto m = makeModel();
    const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f, fourThirds = 4.0f / 3.0f;
    struct Case
    {
        float v;
        int mode;
    };
    // The expected modes agree with truncating 3v: 0.34 gives 1.02, so mode 1; 1.2 gives 3.6, and
    // a 3 still counts as mode 2; 4/3 gives 4, which falls back to 0, as do negative and
    // non-finite values. The nextafter cases pin both edges to the last float below them.
    for (const Case c :
         {Case{0.33f, 0}, Case{0.34f, 1}, Case{std::nextafter (third, 0.0f), 0}, Case{third, 1}, Case{twoThirds, 2},
          Case{0.67f, 2}, Case{1.0f, 2}, Case{1.2f, 2}, Case{std::nextafter (fourThirds, 0.0f), 2}, Case{fourThirds, 0},
          Case{7.0f, 0}, Case{-0.2f, 0}, Case{-5.0f, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
          Case{std::numeric_limits<float>::infinity(), 0}, Case{-3e38f, 0}})
    {
        // Starting from mode 1 shows that a result of 0 was really set and is not left over from
        // the previous case.
        set (*m, Model::circuitModeParameter, 0.5f); // from mode 1
        set (*m, Model::circuitModeParameter, c.v);
        EXPECT_EQ (m->getCircuitMode(), c.mode) << c.v;
        EXPECT_EQ (m->getOutputGain(), c.mode == 1 ? 0.125 : 0.05) << c.v;
    }
}

// The three modes against each other from the same start: mode 1 is the preamp x 0.125, mode 2 the power
// section of the input x 0.05, mode 0 the power section of the preamp x 0.05.
TEST (FenwrightPurpleNightmare, CircuitModesRenderTheirSections)
{
    const auto x = sine (4800, 220.0, 0.3, 48000.0);
    // Each call builds its own model, so no filter or solver state passes from one mode to the
    // next.
    auto render = [&] (float mode, std::vector<double>& y)
    {
        auto m = makeModel();
        set (*m, Model::circuitModeParameter, mode);
        y = x;
        m->renderMono (y.data(), y.data(), (int)y.size());
    };
    std::vector<double> full, pre, power;
    render (0.0f, full);
    render (0.5f, pre);
    render (1.0f, power);

    auto chained = makeModel();
    // Dividing by 0.125 takes the preamp mode's output gain off again, leaving the level that the
    // power section receives in mode 0. renderPowerSection applies no output gain, so the
    // comparison multiplies by 0.05.
    std::vector<double> p (pre);
    for (double& v : p)
        v /= 0.125;
    chained->renderPowerSection (p.data(), p.data(), (int)p.size());
    auto direct = makeModel();
    std::vector<double> q (x);
    direct->renderPowerSection (q.data(), q.data(), (int)q.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        ASSERT_NEAR (full[i], p[i] * 0.05, 1e-9 * (1.0 + std::abs (full[i]))) << i;
        // Fresh instances factorise with the root finder's shared restart sequence: equal up to rounding.
        ASSERT_NEAR (power[i], q[i] * 0.05, 1e-9 * (1.0 + std::abs (power[i]))) << i;
    }
    // n = 0 renders nothing and still works.
    auto m = makeModel();
    double one = 1.0;
    m->renderMono (&one, &one, 0);
    EXPECT_EQ (one, 1.0);
}

TEST (FenwrightPurpleNightmare, EveryChannelRestsAtZeroAndAnswersASine)
{
    struct Path
    {
        float channel, leadMode;
    };
    // Lead mode is varied only for channel 1, giving three signal paths. Circuit mode 0.5 selects
    // the preamp alone.
    for (const Path p : {Path{0.0f, 1.0f}, Path{1.0f, 0.0f}, Path{1.0f, 1.0f}})
    {
        auto m = makeModel();
        set (*m, Model::channelParameter, p.channel);
        set (*m, Model::leadModeParameter, p.leadMode);
        set (*m, Model::circuitModeParameter, 0.5f);
        std::vector<double> y (48000, 0.0);
        m->renderMono (y.data(), y.data(), (int)y.size());
        EXPECT_LT (std::abs (y.back()), 1e-6) << p.channel << p.leadMode;
        auto s = sine (9600, 220.0, 0.5, 48000.0);
        m->renderMono (s.data(), s.data(), (int)s.size());
        double peak = 0.0;
        // The first 4800 samples, 100 ms, are left out so that the onset does not set the peak.
        for (size_t i = 4800; i < s.size(); ++i)
            peak = std::max (peak, std::abs (s[i]));
        EXPECT_GT (peak, 0.01) << p.channel << p.leadMode;
        EXPECT_LT (peak, 100.0) << p.channel << p.leadMode;
        // Average solver iterations per solved sample, a bound on cost as well as on convergence.
        // Channel 0 is allowed twice as many as the lead channel.
        const double iterations = (double)m->getSolverIterations() / (double)m->getSolvedSamples();
        EXPECT_LT (iterations, p.channel == 0.0f ? 8.0 : 4.0);
    }
}

TEST (FenwrightPurpleNightmare, ParameterChangesAndRenderingAllocateNothing)
{
    auto m = makeModel();
    std::vector<double> y = sine (512, 440.0, 0.2, 48000.0);
    // Model and buffer are built before the counted region, so what is measured is parameter
    // changes, a render and a reset. The loop includes the nameless index 18.
    EXPECT_NO_ALLOCATION ({
        for (int k = 0; k < Model::numModelParameters; ++k)
            m->setParameter (k, 0.3f);
        m->renderMono (y.data(), y.data(), 512);
        m->reset();
    });
}

TEST (FenwrightPurpleNightmare, FrontBuildsItAlignedAndForwards)
{
    Vantor::FenwrightPurpleNightmare front (48000.0f);
    // The cast is unchecked and relies on the front owning exactly this model type.
    auto& model = static_cast<Model&> (front.getModel());
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (&model) % 32, 0u);
    // One call on the front has to reach both the parameter record and the model's own channel
    // state.
    front.setParameter (Model::channelParameter, 0.0f);
    EXPECT_EQ (model.parameters[Model::channelParameter].value, 0.0f);
    EXPECT_EQ (model.getChannel(), 0);
    std::vector<double> in (256, 0.0), out (256);
    front.renderMono (in.data(), out.data(), 256);
    for (double v : out)
        EXPECT_LT (std::abs (v), 1e-3);
}

// Knobs, switches and the circuit mode turned on another thread while blocks render: every request
// lands between blocks or through the filters' own hand-overs, and the output stays finite.
TEST (FenwrightPurpleNightmare, ParametersFromAnotherThreadDuringRendering)
{
    auto m = makeModel();
    std::atomic<bool> stop{false};
    std::thread knobs (
        [&]
        {
            int k = 0;
            while (!stop.load())
            {
                // Runs through all indices except 0. Values jump about in hundredths from 0 to 1:
                // k = 1 gives 0.37, k = 2 gives 0.74, k = 3 gives 111 mod 101 = 10, so 0.10.
                const int index = 1 + k % (Model::numModelParameters - 1);
                m->setParameter (index, (float)((k * 37) % 101) / 100.0f);
                ++k;
            }
        });
    bool finite = true;
    std::vector<double> y (256);
    for (int block = 0; block < 400; ++block)
    {
        for (int i = 0; i < 256; ++i)
            y[(size_t)i] = 0.3 * std::sin (0.05 * (block * 256 + i));
        m->renderMono (y.data(), y.data(), 256);
        for (double v : y)
            finite = finite && std::isfinite (v);
    }
    stop = true;
    // The thread uses m and stop by reference, so it must have ended before either goes out of
    // scope.
    knobs.join();
    EXPECT_TRUE (finite);
}

// The reactive filters fade 150 ms to every new set and take the newest one only when a fade is over,
// so a knob turned in small steps (a publication every 64 samples) plays as a chain of fades: its
// largest sample step stays within that of the settled signal at the knob's ends.
TEST (FenwrightPurpleNightmare, TurningAPowerAmpKnobDoesNotClick)
{
    const double rate = 48000.0;
    for (const int knob : {Model::master1, Model::sharp, Model::sharpCap})
    {
        auto m = makeModel();
        set (*m, Model::circuitModeParameter, 1.0f);
        // The phase carries on from call to call, so the input itself has no jump at a block edge
        // that could pass for a click.
        int phase = 0;
        auto run = [&] (int count)
        {
            std::vector<double> y ((size_t)count);
            for (int i = 0; i < count; ++i)
                y[(size_t)i] = 0.5 * std::sin (2.0 * M_PI * 1000.0 * (phase + i) / rate);
            phase += count;
            m->renderMono (y.data(), y.data(), count);
            return y;
        };
        auto largestStep = [] (const std::vector<double>& y)
        {
            double s = 0.0;
            for (size_t i = 1; i < y.size(); ++i)
                s = std::max (s, std::abs (y[i] - y[i - 1]));
            return s;
        };
        // The yardstick is the steeper of the two settled ends. 24000 samples outlast the
        // 7200-sample fade more than three times, then 4800 samples hold 100 periods of 1 kHz.
        double own = 0.0;
        for (const float position : {0.0f, 1.0f})
        {
            set (*m, knob, position);
            run (24000);
            own = std::max (own, largestStep (run (4800)));
        }
        set (*m, knob, 0.0f);
        run (24000);
        double swept = 0.0;
        // One second in 750 moves of 1/750 each. About 112 of them fall within a single fade, so
        // most requests arrive while one is still running.
        for (int done = 0; done < 48000; done += 64)
        {
            set (*m, knob, (float)done / 48000.0f);
            swept = std::max (swept, largestStep (run (64)));
        }
        // The loop stops at 47936 / 48000, about 0.9987. This sets the true end and measures until
        // the last fades are over.
        set (*m, knob, 1.0f);
        swept = std::max (swept, largestStep (run (24000)));
        EXPECT_LE (swept, 1.05 * own) << "knob " << knob;
    }
}

// The braced pairs are parameter index and value: {25, 0.5f} and {25, 1.0f} match the circuit mode
// values used above for the preamp alone and the power section alone.
VANTOR_AMP_MODEL_PROPERTIES (FenwrightPurpleNightmare, VantorTest::ampModelCase<Model> ("Lead", {}, {13, 14, 16, 23}),
                             VantorTest::ampModelCase<Model> ("Crunch", {{12, 0.0f}}, {13, 15, 17, 18}),
                             VantorTest::ampModelCase<Model> ("Clean", {{1, 0.0f}}, {7, 8, 9, 10, 11}),
                             VantorTest::ampModelCase<Model> ("Boosted", {{2, 1.0f}}, {3, 4, 5}),
                             VantorTest::ampModelCase<Model> ("PreampOnly", {{25, 0.5f}}, {13, 14}),
                             VantorTest::ampModelCase<Model> ("PowerOnly", {{25, 1.0f}}, {23, 24}));

// The boosted lead channel clips the next part inside the lead solve's loop: any block split,
// parts of 64 or one sample at a time, gives the same samples as one long block, bit for bit.
TEST (FenwrightPurpleNightmare, BoostedLeadIsTheSameInEveryBlockSplit)
{
    for (const float leadMode : {0.0f, 1.0f})
    {
        std::vector<double> first;
        // The 3000 must stay first, since the first pass becomes the reference. The others reach
        // different edges: 64 fills one part exactly, 100 leaves 36 over, and 129 is two parts and
        // a single sample.
        for (const int block : {3000, 1, 64, 100, 129})
        {
            auto m = makeModel();
            set (*m, Model::channelParameter, 1.0f);
            set (*m, Model::leadModeParameter, leadMode);
            set (*m, Model::boostStatus, 1.0f);
            set (*m, Model::boostGain, 0.8f);
            auto y = sine (3000, 196.0, 0.4, 48000.0);
            for (int at = 0; at < (int)y.size(); at += block)
                m->renderMono (y.data() + at, y.data() + at, std::min (block, (int)y.size() - at));
            if (first.empty())
                first = y;
            for (size_t i = 0; i < y.size(); ++i)
                ASSERT_EQ (y[i], first[i]) << "block " << block << " sample " << i << " lead " << leadMode;
        }
    }
}
