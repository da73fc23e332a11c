/*
 * Checks the amplifier model from its parameter records down to single filters and tube stages,
 * and then its front class. Most tests share a fixture that builds a model, changes controls
 * through one helper and pushes audio through another. Many controls take effect only when a
 * render picks them up, so tests render, often just silence, between setting a value and reading
 * the result. Filters with a crossfade need a longer render before they settle. The last two tests
 * build their own objects to check the front and to compare block rendering with sample-by-sample
 * rendering.
 */
#include "dsp-library/models/uberschall/Uberschall.h"

#include "dsp-library/fronts/BognerUberschall.h"
#include "dsp-library/ModelParameterTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace VantorLib;

namespace
{
// Durations in the tests become sample counts through this rate, for example 0.02 s is 3528
// samples.
constexpr float rate = 176400.0f;

// One model for the read-only checks (building one sweeps the pentode tables once per process).
class UberschallTest : public ::testing::Test
{
protected:
    // Each test gets a fresh model, so controls and filter states left by one test do not reach
    // the next.
    void SetUp() override { model = std::make_unique<Uberschall> (rate); }

    // Stores the value in the parameter record and then hands it to the model. Status shows in the
    // mode at once, but the channel, pentode type and bias voltages are read back only after a
    // render.
    void set (int index, float value)
    {
        model->parameters[index].value = value;
        model->setParameter (index, value);
    }

    // The output takes the length of the input. Rendering zeros is not idle: it lets the model
    // take up pending control changes and moves running fades forward.
    std::vector<double> render (const std::vector<double>& in)
    {
        std::vector<double> out (in.size());
        model->processMono (in.data(), out.data(), (int)in.size());
        return out;
    }

    // The phase starts at zero on each call, so two calls with the same arguments give identical
    // input and their outputs can be compared exactly.
    static std::vector<double> sine (double amplitude, int n, double hz = 440.0)
    {
        std::vector<double> x ((size_t)n);
        for (int i = 0; i < n; ++i)
            x[(size_t)i] = amplitude * std::sin (2.0 * M_PI * hz * i / rate);
        return x;
    }

    std::unique_ptr<Uberschall> model;
};
} // namespace

TEST_F (UberschallTest, RecordsAndDefaults)
{
    ASSERT_EQ (model->numParameters, 19);
    const auto& table = ModelParameterTable::uberschall;
    for (int i = 0; i < 19; ++i)
    {
        // The id equals the position in the array, which lets the other tests use the parameter
        // constants directly as indices.
        EXPECT_EQ (model->parameters[i].id, i);
        EXPECT_STREQ (model->parameters[i].name, table.entries[i].name);
        EXPECT_EQ (model->parameters[i].value, table.entries[i].defaultValue);
        EXPECT_EQ (model->parameters[i].defaultValue, table.entries[i].defaultValue);
    }
    // No render has happened yet, so the mode, channel and power stage must already hold these
    // values right after construction.
    EXPECT_EQ (model->mode, Uberschall::modeActive);
    EXPECT_EQ (model->getChannel(), 0);
    EXPECT_EQ (model->getPowerStage().getPentodeTypeIndex(), 1);
    EXPECT_DOUBLE_EQ (model->getPowerStage().getBiasMain(), -45.0);
    EXPECT_DOUBLE_EQ (model->getPowerStage().getBiasPush(), 0.0);
    EXPECT_DOUBLE_EQ (model->getPowerStage().getBiasPull(), 0.0);
    EXPECT_DOUBLE_EQ (model->getPowerStage().getPullPhaseFactor(), -1.06);
}

TEST_F (UberschallTest, StagesReportTheirOutputResistances)
{
    struct Case
    {
        const char* stage;
        // The tolerance follows the digits given: 0.005 is half of the last place of a value with
        // two decimals, while the third lead stage is only held to within 1.
        double got, expected, tolerance;
    } cases[] = {
        {"first", model->getFirstStage().getOutputResistance(), 46391.75, 0.005},
        {"lead second", model->getLeadSecondStage().getOutputResistance(), 38461.54, 0.005},
        {"lead third", model->getLeadThirdStage().getOutputResistance(), 67226.0, 1.0},
        {"clean second", model->getCleanSecondStage().getOutputResistance(), 46391.75, 0.005},
        {"lead follower", model->getLeadFollower().getOutputResistance(), 1680.37, 0.005},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.got, c.expected, c.tolerance) << c.stage;
    // Each filter got the resistance of the stage that drives it.
    EXPECT_DOUBLE_EQ (model->getInterstage23Lead().sourceResistance, model->getLeadSecondStage().getOutputResistance());
    EXPECT_DOUBLE_EQ (model->getInterstage34Lead().sourceResistance, model->getLeadThirdStage().getOutputResistance());
    EXPECT_DOUBLE_EQ (model->getTonestackLead().getFilter().sourceResistance,
                      model->getLeadFollower().getOutputResistance());
    // These last two source resistances are compared with constants, not with the output
    // resistance of a stage.
    EXPECT_DOUBLE_EQ (model->getInputFilter().sourceResistance, 5000.0);
    EXPECT_DOUBLE_EQ (model->getPowerAmpLead().getFilter().sourceResistance, 70000.0);
}

TEST_F (UberschallTest, PentodeTablesLieOnTheirGrids)
{
    struct Grid
    {
        double low, high;
        int count;
    };
    // One row for each pentode type. The count follows from a step of 0.1 with both ends included:
    // -252 to 213 spans 465, which makes 4650 steps and 4651 points. Changing an end means
    // changing the count with it.
    const Grid push[3] = {{-252, 213, 4651}, {-310, 213, 5231}, {-444, 213, 6571}};
    const Grid pull[3] = {{-231, 249, 4801}, {-284, 249, 5331}, {-407, 249, 6561}};
    // The grid-current curves use the same grid for all three types. From -2.1 to 213 is 215.1, so
    // 2151 steps of 0.1 and 2152 points.
    const Grid pushGrid{-2.1, 213, 2152}, pullGrid{-1.9, 249, 2510};
    // ASSERT_NE returns from this lambda on a null curve, before the curve is dereferenced below.
    auto expectGrid = [] (const TransferCurve* curve, const Grid& g, const char* what, int t) {
        ASSERT_NE (curve, nullptr) << what << t;
        const auto& in = curve->getInterpolator();
        EXPECT_EQ (in.getCount(), g.count) << what << t;
        EXPECT_NEAR (in.getX()[0], g.low, 1e-6) << what << t;
        EXPECT_NEAR (in.getX()[in.getCount() - 1], g.high, 1e-6) << what << t;
    };
    for (int t = 0; t < 3; ++t)
    {
        const auto* v = model->getPowerStage().getVariant (t);
        for (const auto* half : {v->getPushStage(), v->getPullStage()})
        {
            // The halves come from one loop, so comparing the pointer decides which expected grid
            // and which end values apply.
            const bool isPush = half == v->getPushStage();
            const Grid& g = isPush ? push[t] : pull[t];
            expectGrid (half->getTransferCurve(), g, "transfer ", t);
            expectGrid (half->getSecondaryCurve(), g, "secondary ", t);
            expectGrid (half->getGridCurrentCurve(), isPush ? pushGrid : pullGrid, "grid current ", t);
            // Cut-off at the bottom: the plate at the supply, no current; conduction at the top.
            EXPECT_NEAR (half->getTransferCurve()->evaluate (g.low), 525.0, 1e-6) << t;
            EXPECT_NEAR (half->getSecondaryCurve()->evaluate (g.low), 0.0, 1e-9) << t;
            EXPECT_LT (half->getTransferCurve()->evaluate (g.high), 50.0) << t;
            const double top = half->getSecondaryCurve()->evaluate (g.high);
            EXPECT_GT (top, 0.09) << t;
            EXPECT_LT (top, 0.13) << t;
            // Both -1 and 0 lie inside the grids, and the current there is zero within the
            // tolerance. Only towards the positive end does it grow, to about 0.032 on the push
            // side and 0.041 on the pull side.
            EXPECT_NEAR (half->getGridCurrentCurve()->evaluate (-1.0), 0.0, 1e-12) << t;
            EXPECT_NEAR (half->getGridCurrentCurve()->evaluate (0.0), 0.0, 1e-9) << t;
            EXPECT_NEAR (half->getGridCurrentCurve()->evaluate (isPush ? 213.0 : 249.0), isPush ? 0.032 : 0.041, 0.003);
        }
    }
    // Construction-time tables are the sweep's: a second model carries the same bits.
    Uberschall other (48000.0f);
    // The second model runs at 48000, so equal bits also show that the grid does not depend on the
    // sample rate.
    const auto& a = model->getPowerStage().getVariant (2)->getPullStage()->getTransferCurve()->getInterpolator();
    const auto& b = other.getPowerStage().getVariant (2)->getPullStage()->getTransferCurve()->getInterpolator();
    // Every 97th of the 6561 points is compared, 68 in all, which spreads the check over the whole
    // grid.
    for (int i = 0; i < a.getCount(); i += 97)
        EXPECT_EQ (a.getX()[i], b.getX()[i]);
}

TEST_F (UberschallTest, StatusBypassesWithoutTheOutputGain)
{
    const auto in = sine (0.3, 256);
    // The threshold belongs to the active side: 0.4999 bypasses and 0.5 does not. The mode is read
    // without a render in between.
    set (Uberschall::status, 0.4999f);
    EXPECT_EQ (model->mode, Uberschall::modeBypass);
    // Exact equality holds only if bypass is a plain copy; the output gain or any filter would
    // change the samples.
    EXPECT_EQ (render (in), in);
    set (Uberschall::status, 0.5f);
    EXPECT_EQ (model->mode, Uberschall::modeActive);
    EXPECT_NE (render (in), in);
}

TEST_F (UberschallTest, ChannelAndPentodeTypeFollowTheTruncationRule)
{
    // A short block of silence is enough, because the new channel or type is taken up by a render
    // and does not depend on the signal.
    const std::vector<double> silence (16);
    // The entry 0.2 puts the channel back to 0, so the out-of-range 7.0 after it has to switch it
    // to 1 again.
    const std::pair<float, int> channels[] = {{0.0f, 0}, {0.4999f, 0}, {0.5f, 1}, {1.0f, 1}, {0.2f, 0}, {7.0f, 1}};
    for (const auto& [value, expected] : channels)
    {
        set (Uberschall::channelParameter, value);
        render (silence);
        EXPECT_EQ (model->getChannel(), expected) << value;
    }
    // The value times three is cut to an integer: 0.3333 gives 0.9999 and index 0, 0.3334 gives
    // 1.0002 and index 1, 0.6667 gives 2.0001 and index 2. The value 1.0 would give 3 but ends at
    // index 2, and so does -0.5, which is not raised to 0.
    const std::pair<float, int> types[] = {{0.0f, 0},    {0.3333f, 0}, {0.3334f, 1}, {0.6666f, 1},
                                           {0.6667f, 2}, {1.0f, 2},    {-0.5f, 2},   {0.5f, 1}};
    for (const auto& [value, expected] : types)
    {
        set (Uberschall::pentodesType, value);
        render (silence);
        EXPECT_EQ (model->getPowerStage().getPentodeTypeIndex(), expected) << value;
    }
}

TEST_F (UberschallTest, BiasControlsMapOntoTheirVoltages)
{
    // The main bias is moved away from its default of -45 and the two offsets to opposite ends, so
    // a mix-up between the three controls would show.
    set (Uberschall::biasMain, 0.59f);
    set (Uberschall::biasPush, 1.0f);
    set (Uberschall::biasPull, 0.0f);
    render (std::vector<double> (4));
    EXPECT_NEAR (model->getPowerStage().getBiasMain(), -42.3, 1e-5);
    EXPECT_NEAR (model->getPowerStage().getBiasPush(), 10.0, 1e-6);
    EXPECT_NEAR (model->getPowerStage().getBiasPull(), -10.0, 1e-6);
    // A NaN must leave the voltage as it was. Because -42.3 was set before, keeping the old value
    // can be told apart from falling back to the default of -45.
    set (Uberschall::biasMain, std::numeric_limits<float>::quiet_NaN());
    render (std::vector<double> (4));
    EXPECT_NEAR (model->getPowerStage().getBiasMain(), -42.3, 1e-5);
}

TEST_F (UberschallTest, OnlyTheLeadToneStackStartsWithAPendingChange)
{
    // The lead tone stack leaves construction with a change still waiting, and the other wrappers
    // do not. Tests that look for a new pending change must render first to use this one up.
    EXPECT_TRUE (model->getTonestackLead().isChangePending());
    EXPECT_FALSE (model->getTonestackClean().isChangePending());
    EXPECT_FALSE (model->getInterstage12Lead().isChangePending());
    EXPECT_FALSE (model->getPowerAmpClean().isChangePending());
    EXPECT_FALSE (model->getPowerAmpLead().isChangePending());
    // The model starts on the clean channel, so lead has to be selected before a render can start
    // the fade in the lead tone stack.
    set (Uberschall::channelParameter, 1.0f);
    render (std::vector<double> (1));
    EXPECT_TRUE (model->getTonestackLead().isFading());
    // The fade must end within 11 ms: 0.011 * 176400 is 1940.4, cut to 1940 samples, on top of the
    // one already rendered.
    render (std::vector<double> ((size_t)(0.011 * rate)));
    EXPECT_FALSE (model->getTonestackLead().isFading());
}

TEST_F (UberschallTest, AKnobSetToItsValuePublishesNothing)
{
    set (Uberschall::channelParameter, 1.0f);
    // These 3528 samples use up the change pending since construction. Without them the tone stack
    // would still report one below, whatever the knob did.
    render (std::vector<double> ((size_t)(0.02 * rate)));
    set (Uberschall::leadBass, 0.5f);
    EXPECT_FALSE (model->getTonestackLead().isChangePending());
    set (Uberschall::leadBass, 0.7f);
    EXPECT_TRUE (model->getTonestackLead().isChangePending());
    set (Uberschall::leadPresence, 0.5f);
    EXPECT_FALSE (model->getPowerAmpLead().isChangePending());
    set (Uberschall::leadPresence, 0.8f);
    EXPECT_TRUE (model->getPowerAmpLead().isChangePending());
    // Lead presence reaches the power-amp filters of both channels, so the clean one has a change
    // waiting as well.
    EXPECT_TRUE (model->getPowerAmpClean().isChangePending());
}

TEST_F (UberschallTest, TheSameRateRebuildsEveryWrapperOnly)
{
    render (std::vector<double> ((size_t)(0.02 * rate)));
    const auto& direct = model->getInterstage12Clean().getFilter();
    // The coefficients are copied because the reference above points at the live filter and would
    // follow a rebuild.
    const std::vector<double> before (direct.digitalDenominator, direct.digitalDenominator + 8);
    model->setSampleRate (rate);
    EXPECT_TRUE (model->getTonestackLead().isChangePending());
    EXPECT_TRUE (model->getTonestackClean().isChangePending());
    EXPECT_TRUE (model->getInterstage12Lead().isChangePending());
    EXPECT_TRUE (model->getPowerAmpClean().isChangePending());
    EXPECT_TRUE (model->getPowerAmpLead().isChangePending());
    // One sample is enough for the model to take up waiting requests, so the comparison comes
    // after any effect they could have on this filter.
    render (std::vector<double> (1));
    EXPECT_EQ (std::vector<double> (direct.digitalDenominator, direct.digitalDenominator + 8), before);
}

TEST_F (UberschallTest, UnusableRatesNeverReachTheStages)
{
    const auto in = sine (1.0, 2048);
    for (float bad : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // The public field is spoiled first, so setSampleRate has to repair it from the last
        // usable rate and not merely refuse its argument.
        model->sampleRate = bad;
        model->setSampleRate (bad);
        EXPECT_EQ (model->sampleRate, rate) << bad;
        EXPECT_EQ (model->getAppliedSampleRate(), rate) << bad;
        for (double y : render (in))
            ASSERT_TRUE (std::isfinite (y)) << bad;
    }
    // A new model has no earlier rate to return to, so the constructor falls back to 48000.
    Uberschall zero (0.0f);
    EXPECT_EQ (zero.sampleRate, 48000.0f);
    std::vector<double> out (in.size());
    zero.processMono (in.data(), out.data(), (int)in.size());
    for (double y : out)
        ASSERT_TRUE (std::isfinite (y));
}

TEST_F (UberschallTest, EmptyRenderLeavesTheOutputAlone)
{
    // The value 42 marks samples that were never written; a render of length 0 must not even clear
    // the buffer.
    std::vector<double> out (8, 42.0);
    const std::vector<double> in (8, 1.0);
    model->processMono (in.data(), out.data(), 0);
    EXPECT_EQ (out, std::vector<double> (8, 42.0));
}

TEST_F (UberschallTest, TheCleanChannelFollowsLeadPresenceButLeadIgnoresCleanPresence)
{
    const auto in = sine (0.2, 8192, 3000.0);
    render (std::vector<double> ((size_t)(0.02 * rate)));
    // The silence before lets changes settle, and the reset clears the signal history. Both
    // renders of the sine then start alike, so a difference can only come from the knob.
    model->reset();
    const auto clean = render (in);
    set (Uberschall::leadPresence, 1.0f);
    render (std::vector<double> ((size_t)(0.02 * rate)));
    model->reset();
    EXPECT_NE (render (in), clean);

    set (Uberschall::channelParameter, 1.0f);
    // The longer silence of 8820 samples covers the change to the lead channel and its pending
    // filter changes before the reference is taken.
    render (std::vector<double> ((size_t)(0.05 * rate)));
    model->reset();
    const auto lead = render (in);
    // Two clean controls move while lead plays. The result must match bit for bit, which also
    // relies on reset restoring the same starting state each time.
    set (Uberschall::cleanPresence, 0.9f);
    set (Uberschall::cleanGain, 0.9f);
    render (std::vector<double> ((size_t)(0.02 * rate)));
    model->reset();
    EXPECT_EQ (render (in), lead);
}

TEST_F (UberschallTest, CleanGainActsAtTheNextSample)
{
    render (std::vector<double> (16));
    set (Uberschall::cleanGain, 0.9f);
    // Right after the call the filter still holds 0.5, since the change waits for the next render.
    EXPECT_EQ (model->getInterstage12Clean().getFilter().parameterValues[1], 0.5f);
    render (std::vector<double> (1));
    EXPECT_EQ (model->getInterstage12Clean().getFilter().parameterValues[1], 0.9f);
    // A separate filter with the same source resistance and rate serves as the reference. Equal
    // coefficients after one sample show that this filter takes the new gain directly, without a
    // crossfade.
    UberschallInterstage12Clean reference (model->getFirstStage().getOutputResistance(), rate);
    reference.setParameter (1, 0.9f, true);
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ (model->getInterstage12Clean().getFilter().digitalNumerator[k], reference.digitalNumerator[k]);
}

TEST_F (UberschallTest, LeadStagesKeepTheirStateWhileCleanPlays)
{
    set (Uberschall::channelParameter, 1.0f);
    render (sine (0.5, 4096));
    // The states are copied by value, because getState returns a pointer to the live state and
    // comparing through it later would prove nothing.
    const auto second = *model->getLeadSecondStage().getState();
    const auto third = *model->getLeadThirdStage().getState();
    // The switch takes effect at the start of the next render, so the lead stages see none of the
    // clean block and resume later from the voltages they stopped at.
    set (Uberschall::channelParameter, 0.0f);
    render (sine (0.5, 4096));
    EXPECT_EQ (model->getLeadSecondStage().getState()->plateVoltage, second.plateVoltage);
    EXPECT_EQ (model->getLeadThirdStage().getState()->cathodeVoltage, third.cathodeVoltage);
}

// Knob changes from another thread while the audio thread renders: no lock, and every sample finite.
TEST_F (UberschallTest, ParametersFromAnotherThreadWhileRendering)
{
    set (Uberschall::channelParameter, 1.0f);
    std::atomic<bool> done{false};
    std::thread knobs ([&] {
        int i = 0;
        while (!done.load())
        {
            // The remainder runs from 0 to 100, so v stays within 0 and 1 but jumps about: 0,
            // 0.37, 0.74, 0.10 and so on.
            const float v = (float)((i * 37) % 101) / 100.0f;
            // The index cycles through 2 to 18. The check below keeps status and channel out,
            // since changing them would take the render away from the lead chain under test.
            const int index = 2 + i % 17;
            if (index != Uberschall::status && index != Uberschall::channelParameter)
                model->setParameter (index, v);
            ++i;
        }
    });
    const auto in = sine (1.0, 512);
    std::vector<double> out (512);
    // 400 blocks of 512 make 204800 samples, a little over one second of audio.
    for (int block = 0; block < 400; ++block)
    {
        model->processMono (in.data(), out.data(), 512);
        for (double y : out)
            ASSERT_TRUE (std::isfinite (y)) << block;
    }
    // The flag must be set before the join, as the knob thread loops until it sees it.
    done = true;
    knobs.join();
}

TEST (BognerUberschallFront, OwnsAndDrivesTheModel)
{
    Vantor::BognerUberschall front (48000.0f);
    EXPECT_EQ (front.numParameters, 19);
    front.setParameter (1, 1.0f);
    // The indices run from 0 to 18, so 19 is one past the end and must have no effect.
    front.setParameter (19, 1.0f); // dropped
    std::vector<double> in (256, 0.0), out (256, 1.0);
    front.processMono (in.data(), out.data(), 256);
    // The front hands out its model through a more general type, and the cast relies on that
    // object being an Uberschall.
    auto& model = static_cast<Uberschall&> (front.getModel());
    EXPECT_EQ (model.getChannel(), 1);
    EXPECT_EQ (model.parameters[1].value, 1.0f);
    for (float y : out)
        EXPECT_TRUE (std::isfinite (y));
}

// The block render runs stage by stage; it must equal the per-sample chains bit for bit.
TEST (UberschallRender, EqualsThePerSampleChains)
{
    for (float channel : {0.0f, 1.0f})
    {
        // Both models get the same settings and input, and differ only in how the samples are
        // pushed through.
        Uberschall block (rate), sample (rate);
        for (auto* m : {&block, &sample})
        {
            m->parameters[1].value = channel;
            m->setParameter (1, channel);
            m->parameters[Uberschall::leadGain].value = 0.8f;
            m->setParameter (Uberschall::leadGain, 0.8f);
        }
        std::vector<double> in (3000), out (3000);
        // The sine has an amplitude of 2, and from sample 1501 on it is shifted by 0.5, so the
        // state carried across a jump must agree too.
        for (int i = 0; i < 3000; ++i)
            in[(size_t)i] = 2.0 * std::sin (2.0 * M_PI * 330.0 * i / rate) + (i > 1500 ? 0.5 : 0.0);
        block.processMono (in.data(), out.data(), 3000);
        std::vector<double> applied (1);
        sample.processMono (in.data(), applied.data(), 0); // nothing, not even the requests
        // The per-sample functions do not take up control changes. This one-sample render applies
        // the channel and the gain, and its result stands for sample 0, which is why the loop
        // below starts at 1.
        sample.processMono (in.data(), applied.data(), 1);
        EXPECT_EQ (applied[0], out[0]);
        for (int i = 1; i < 3000; ++i)
        {
            // The per-sample chains return the signal before the output gain, so it is multiplied
            // in here to match the block render.
            const double y = (channel == 0.0f ? sample.processCleanSample (in[(size_t)i])
                                              : sample.processLeadSample (in[(size_t)i])) *
                             Uberschall::outputGain;
            ASSERT_EQ (y, out[(size_t)i]) << channel << " at " << i;
        }
    }
}
