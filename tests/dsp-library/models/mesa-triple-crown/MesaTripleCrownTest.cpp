/*
 * Exercises the amplifier model from outside: records, electrical constants, parameter handling,
 * sample rates and rendered audio. The fixture builds a fresh model for each of its tests, set
 * changes a parameter and render pushes a block through. Filter values and pending flags can be
 * read right after a set, while channel, tube type and bias are read after a render, so the order
 * of set, render and check matters. Where no reference numbers exist, a second model given the
 * same or neutral input supplies the expected output, often compared bit for bit.
 */
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrown.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/fronts/MesaTripleCrown.h"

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
// Tests turn durations into sample counts with this rate: 0.02 s is about 3528 samples and 0.011 s
// is 1940.
constexpr float rate = 176400.0f;

class MesaTripleCrownTest : public ::testing::Test
{
protected:
    void SetUp() override { model = std::make_unique<MesaTripleCrown> (rate); }

    // Writes the public record before telling the model, so that both hold the same value. The
    // index goes straight into the record array and must therefore be valid; out-of-range indices
    // are tried on setParameter directly.
    void set (int index, float value)
    {
        model->parameters[index].value = value;
        model->setParameter (index, value);
    }

    // Renders into a separate buffer of equal length. The model keeps its state between calls, so
    // a second render continues from where the first stopped, and a silent block serves to let
    // time pass.
    std::vector<double> render (const std::vector<double>& in)
    {
        std::vector<double> out (in.size());
        model->processMono (in.data(), out.data(), (int)in.size());
        return out;
    }

    // The phase starts at zero on every call, so equal arguments give equal input. At 440 Hz a
    // period is about 401 samples: 256 samples hold under two thirds of one, 4096 about ten.
    static std::vector<double> sine (double amplitude, int n, double hz = 440.0)
    {
        std::vector<double> x ((size_t)n);
        for (int i = 0; i < n; ++i)
            x[(size_t)i] = amplitude * std::sin (2.0 * M_PI * hz * i / rate);
        return x;
    }

    std::unique_ptr<MesaTripleCrown> model;
};
} // namespace

TEST_F (MesaTripleCrownTest, RecordsAndDefaults)
{
    // An assertion, because the loop below reads 23 records and would run past the end of a
    // shorter list.
    ASSERT_EQ (model->numParameters, 23);
    const auto& table = ModelParameterTable::mesaTripleCrown;
    for (int i = 0; i < 23; ++i)
    {
        EXPECT_EQ (model->parameters[i].value, table.entries[i].defaultValue) << i;
        EXPECT_EQ (model->parameters[i].defaultValue, table.entries[i].defaultValue) << i;
        // The master level has no table identity: its record carries id -1 and a null name. Its
        // value and default are still compared above, before the skip.
        if (i == MesaTripleCrown::masterLevelParameter)
            continue;
        EXPECT_EQ (model->parameters[i].id, i);
        EXPECT_STREQ (model->parameters[i].name, table.entries[i].name);
    }
    // The literal 18 also pins the position of masterLevelParameter. If that constant moved, the
    // loop would no longer skip this record and its id of -1 would fail against 18.
    EXPECT_EQ (model->parameters[18].id, -1);
    EXPECT_EQ (model->parameters[18].name, nullptr);
    EXPECT_EQ (model->parameters[18].value, 0.5f);

    EXPECT_EQ (model->mode, MesaTripleCrown::modeActive);
    EXPECT_EQ (model->getChannel(), 0);
    EXPECT_EQ (model->getMasterLevel(), 0.5);
    EXPECT_EQ (model->getInterstage12Orange().getFilter().parameterValues[1], 1.0f); // bright on
    EXPECT_EQ (model->getInterstage12Red().getFilter().parameterValues[1], 1.0f);
    EXPECT_EQ (model->getTonestackOrange().getFilter().parameterValues[6], 0.0f); // presence in the power amp
    EXPECT_EQ (model->getPowerAmpOrange().getFilter().parameterValues[2], 1.0f);
    EXPECT_EQ (model->getPowerAmpRed().getFilter().parameterValues[2], 1.0f);
    EXPECT_EQ (model->getPowerAmpRed().getFilter().parameterValues[0], 0.5f); // never set
    auto& power = model->getPowerStage();
    EXPECT_EQ (power.getPentodeTypeIndex(), 1);
    // This and the -52.02 V expected for 0.266 in the next test both lie on -60 + 30 * value: 0.5
    // gives -45 and 0.266 gives -60 + 7.98.
    EXPECT_DOUBLE_EQ (power.getBiasMain(), -45.0);
    EXPECT_DOUBLE_EQ (power.getBiasPush(), 0.0);
    EXPECT_DOUBLE_EQ (power.getBiasPull(), 0.0);
    EXPECT_DOUBLE_EQ (power.getPullPhaseFactor(), -1.06);
    EXPECT_EQ (MesaTripleCrown::outputGain, -0.02);
}

// The amplifier simulator sets "Bias Main" to 0.266 once after construction; the model's own
// default stays 0.5 (-45 V). Both paths render.
TEST_F (MesaTripleCrownTest, BiasMainByDefaultAndAsTheSimulatorSetsIt)
{
    const auto in = sine (0.5, 4096);
    const auto atDefault = render (in);
    EXPECT_DOUBLE_EQ (model->getPowerStage().getBiasMain(), -45.0);
    set (MesaTripleCrown::biasMain, 0.266f);
    const auto atOverride = render (in);
    // 0.266 has no exact float form, and the error grows thirtyfold on its way to volts, hence a
    // tolerance here and an exact check for 0.5.
    EXPECT_NEAR (model->getPowerStage().getBiasMain(), -52.02, 1e-5);
    EXPECT_NE (atDefault, atOverride);
    for (double y : atOverride)
        ASSERT_TRUE (std::isfinite (y));
    set (MesaTripleCrown::biasPush, 1.0f);
    set (MesaTripleCrown::biasPull, 0.0f);
    // A NaN must leave the last usable bias in place without holding up the push and pull changes
    // made just before it. Those follow 20 * value - 10, so 1 gives 10 V and 0 gives -10 V.
    set (MesaTripleCrown::biasMain, std::numeric_limits<float>::quiet_NaN());
    // Four zero samples are enough for the model to take over the three new values before they are
    // read.
    render (std::vector<double> (4));
    EXPECT_NEAR (model->getPowerStage().getBiasMain(), -52.02, 1e-5);
    EXPECT_NEAR (model->getPowerStage().getBiasPush(), 10.0, 1e-6);
    EXPECT_NEAR (model->getPowerStage().getBiasPull(), -10.0, 1e-6);
}

TEST_F (MesaTripleCrownTest, StagesHandTheirOutputResistancesToTheFilters)
{
    // The tolerance is half a unit in the third decimal, the last one printed in the expected
    // resistances.
    EXPECT_NEAR (model->getReferenceStage1().getOutputResistance(), 48672.566, 0.0005);
    EXPECT_NEAR (model->getReferenceStage2().getOutputResistance(), 38461.538, 0.0005);
    EXPECT_NEAR (model->getTriode3().getOutputResistance(), 97292.997, 0.0005);
    EXPECT_NEAR (model->getInputStage().getOutputResistance(), 2885.450, 0.0005);
    // Exact equality is intended from here on: each filter must hold the very number its driving
    // stage reports. Both first interstages hang on reference stage 1, and both tone stacks on the
    // input stage.
    EXPECT_EQ (model->getInterstage12Orange().getFilter().sourceResistance,
               model->getReferenceStage1().getOutputResistance());
    EXPECT_EQ (model->getInterstage12Red().getFilter().sourceResistance,
               model->getReferenceStage1().getOutputResistance());
    EXPECT_EQ (model->getInterstage23().sourceResistance, model->getReferenceStage2().getOutputResistance());
    EXPECT_EQ (model->getInterstage34().sourceResistance, model->getTriode3().getOutputResistance());
    EXPECT_EQ (model->getTonestackOrange().getFilter().sourceResistance, model->getInputStage().getOutputResistance());
    EXPECT_EQ (model->getTonestackRed().getFilter().sourceResistance, model->getInputStage().getOutputResistance());
    EXPECT_EQ (model->getPowerAmpOrange().getFilter().sourceResistance, 100000.0);
    EXPECT_EQ (model->getInputFilter().sourceResistance, 5000.0);
    // Rest states of the solved triodes.
    EXPECT_EQ (model->getTriode1().getState().plate, MesaTripleCrown::triode1Rest[1]);
    // Index 1 of a rest array is the plate and index 2 the cathode. Nothing has been rendered yet,
    // so the triodes still stand at their initial states.
    EXPECT_EQ (model->getTriode2().getState().cathode, MesaTripleCrown::triode2Rest[2]);
}

TEST_F (MesaTripleCrownTest, PentodeTablesLieOnTheirGrids)
{
    struct Grid
    {
        double low, high;
        int count;
    };
    // All the grids step by 0.1 V. The first push table runs from -236 to 109, which is 345 V or
    // 3450 steps and so 3451 points; the push grid-current table covers 111.1 V with 1112 points.
    const Grid push[3] = {{-236, 109, 3451}, {-291, 109, 4001}, {-418, 109, 5271}};
    const Grid pull[3] = {{-216, 119, 3351}, {-267, 119, 3861}, {-382, 119, 5011}};
    const Grid pushGrid{-2.1, 109, 1112}, pullGrid{-1.9, 119, 1210};
    // The count and the two end points together fix the step of an even grid. The label and
    // variant number identify the curve in a failure message.
    auto expectGrid = [] (const TransferCurve* curve, const Grid& g, const char* what, int t)
    {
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
            // The loop treats both halves alike, so the pointer comparison is what picks the
            // expected grid for each side.
            const bool isPush = half == v->getPushStage();
            const Grid& g = isPush ? push[t] : pull[t];
            expectGrid (half->getTransferCurve(), g, "transfer ", t);
            expectGrid (half->getSecondaryCurve(), g, "secondary ", t);
            expectGrid (half->getGridCurrentCurve(), isPush ? pushGrid : pullGrid, "grid current ", t);
            // At the lowest grid voltage the tube is cut off: the transfer curve stands at its
            // full 475 and the secondary curve at zero. Towards the top of the grid the first
            // falls to a few volts while the second rises.
            EXPECT_NEAR (half->getTransferCurve()->evaluate (g.low), 475.0, 1e-6) << t;
            EXPECT_NEAR (half->getSecondaryCurve()->evaluate (g.low), 0.0, 1e-9) << t;
            const double bottom = half->getTransferCurve()->evaluate (g.high);
            // These bounds, like those on the secondary curve below, are wide enough for both
            // halves of all three variants.
            EXPECT_GT (bottom, 2.5) << t;
            EXPECT_LT (bottom, 4.8) << t;
            const double top = half->getSecondaryCurve()->evaluate (g.high);
            EXPECT_GT (top, 0.09) << t;
            EXPECT_LT (top, 0.135) << t;
            const double atZero = half->getGridCurrentCurve()->evaluate (0.0);
            EXPECT_GT (atZero, 0.0) << t;
            EXPECT_LT (atZero, 1e-6) << t;
            // Sub-microampere at 0 V, tens of milliamperes at the top.
            EXPECT_NEAR (half->getGridCurrentCurve()->evaluate (isPush ? -2.1 : -1.9), 0.0, 1e-12) << t;
            const double gridTop = half->getGridCurrentCurve()->evaluate (isPush ? 109.0 : 119.0);
            EXPECT_GT (gridTop, 0.03) << t;
            EXPECT_LT (gridTop, 0.042) << t;
        }
        // Each half carries its own side's curves: the push half draws more grid current at 0 V
        // and less at the top of its table than the pull half.
        const auto* pushCurve = v->getPushStage()->getGridCurrentCurve();
        const auto* pullCurve = v->getPullStage()->getGridCurrentCurve();
        EXPECT_GT (pushCurve->evaluate (0.0), 1.5 * pullCurve->evaluate (0.0)) << t;
        // For variant 0 the figures checked below give 0.78 / 0.46 = 1.7 at 0 V and 0.0323 /
        // 0.0407 = 0.79 at the top, so both factors leave some room.
        EXPECT_LT (pushCurve->evaluate (109.0), 0.85 * pullCurve->evaluate (119.0)) << t;
    }
    const auto* v0 = model->getPowerStage().getVariant (0);
    // Exchanged push and pull tables could not pass here: 0.78 and 0.46 microamperes lie sixteen
    // tolerances apart.
    EXPECT_NEAR (v0->getPushStage()->getGridCurrentCurve()->evaluate (0.0), 0.78e-6, 0.02e-6);
    EXPECT_NEAR (v0->getPullStage()->getGridCurrentCurve()->evaluate (0.0), 0.46e-6, 0.02e-6);
    EXPECT_NEAR (v0->getPushStage()->getGridCurrentCurve()->evaluate (109.0), 0.0323, 0.0002);
    EXPECT_NEAR (v0->getPullStage()->getGridCurrentCurve()->evaluate (119.0), 0.0407, 0.0002);
    // The secondary tops span 0.098 to 0.128 A over the three variants.
    EXPECT_NEAR (v0->getPushStage()->getSecondaryCurve()->evaluate (109.0), 0.098, 0.001);
    EXPECT_NEAR (model->getPowerStage().getVariant (2)->getPullStage()->getSecondaryCurve()->evaluate (119.0), 0.128,
                 0.001);
}

TEST_F (MesaTripleCrownTest, StatusChannelAndPentodeTypeFollowTheTruncationRules)
{
    const auto in = sine (0.3, 256);
    // Just below one half the model is bypassed and must return the input bit for bit; one half
    // itself already switches it on.
    set (MesaTripleCrown::status, 0.4999f);
    EXPECT_EQ (render (in), in); // no -0.02, no inversion
    set (MesaTripleCrown::status, 0.5f);
    EXPECT_NE (render (in), in);

    const std::vector<double> silence (16);
    // The last entry goes back from channel 1 to 0, so the switch is tested in both directions.
    const std::pair<float, int> channels[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {1.0f, 1}, {0.2f, 0}};
    for (const auto& [value, expected] : channels)
    {
        set (MesaTripleCrown::channelParameter, value);
        render (silence);
        EXPECT_EQ (model->getChannel(), expected) << value;
    }
    // The expected indices fit three times the value, truncated, with any result other than 0 or 1
    // taken as 2. So 0.34 gives 1.02 and index 1, 0.6666 gives 1.9998 and still 1, while 1.0 gives
    // 3 and -0.5 gives -1, both ending at 2.
    const std::pair<float, int> types[] = {{0.0f, 0},    {0.3333f, 0}, {0.34f, 1}, {0.6666f, 1},
                                           {0.6667f, 2}, {1.0f, 2},    {-0.5f, 2}, {0.5f, 1}};
    for (const auto& [value, expected] : types)
    {
        set (MesaTripleCrown::pentodesType, value);
        // The index is read after a block has run, since the render is where the new type is taken
        // up.
        render (silence);
        EXPECT_EQ (model->getPowerStage().getPentodeTypeIndex(), expected) << value;
    }
}

TEST (MesaTripleCrownIndices, BeyondTheLastChangeNothing)
{
    MesaTripleCrown a (rate), b (rate);
    // Valid indices are 0 to 22, so 23 is the first one beyond the end and -1 lies before the
    // start.
    for (int index : {23, 24, 99, -1})
        b.setParameter (index, 0.9f);
    std::vector<double> in (2048), outA (2048), outB (2048);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin (0.01 * (double)i);
    a.processMono (in.data(), outA.data(), 2048);
    b.processMono (in.data(), outB.data(), 2048);
    // Bit equality with an untouched model shows that no ignored index reached anything audible.
    EXPECT_EQ (outA, outB);
}

TEST_F (MesaTripleCrownTest, GainPublishesOnBothOfItsWrappers)
{
    // About 20 ms of silence clears the changes and fades left from construction, so the flags
    // below report only what this test sets.
    render (std::vector<double> ((size_t)(0.02 * rate)));
    // A set that leaves the filter values as they are must not publish, or it would start a
    // needless crossfade.
    set (MesaTripleCrown::orangeGain, 0.5f);
    EXPECT_FALSE (model->getInterstage12Orange().isChangePending());
    EXPECT_FALSE (model->getTonestackOrange().isChangePending());
    set (MesaTripleCrown::orangeGain, 0.2f);
    EXPECT_TRUE (model->getInterstage12Orange().isChangePending());
    EXPECT_TRUE (model->getTonestackOrange().isChangePending());
    EXPECT_FALSE (model->getInterstage12Red().isChangePending());
    // One sample is enough for a wrapper to take its pending change and begin the fade.
    render (std::vector<double> (1));
    EXPECT_TRUE (model->getInterstage12Orange().isFading());
    EXPECT_TRUE (model->getTonestackOrange().isFading());
    // The fade has to finish within these 11 ms, 1940 samples.
    render (std::vector<double> ((size_t)(0.011 * rate)));
    EXPECT_FALSE (model->getInterstage12Orange().isFading());
    EXPECT_FALSE (model->getTonestackOrange().isFading());
    // Above half gain the tone stack does not change: only the interstage publishes.
    set (MesaTripleCrown::orangeGain, 0.6f);
    set (MesaTripleCrown::orangeGain, 0.9f);
    // The step from 0.2 to 0.6 crossed one half and so still concerned the tone stack. It must
    // settle here, so that the next move, 0.9 to 0.7, stays wholly above one half.
    render (std::vector<double> ((size_t)(0.02 * rate)));
    set (MesaTripleCrown::orangeGain, 0.7f);
    EXPECT_TRUE (model->getInterstage12Orange().isChangePending());
    EXPECT_FALSE (model->getTonestackOrange().isChangePending());
    // The idle channel's wrappers take their sets when their channel plays.
    set (MesaTripleCrown::redTreble, 0.9f);
    EXPECT_TRUE (model->getTonestackRed().isChangePending());
    // An active wrapper took its change within one sample above, so 64 samples leave no doubt that
    // the idle one is waiting.
    render (std::vector<double> (64));
    EXPECT_TRUE (model->getTonestackRed().isChangePending());
}

TEST_F (MesaTripleCrownTest, PresenceStatusAtHalfConnectsBothPresences)
{
    // The status has three outcomes. By default the presence sits in the power amp only, at 1 it
    // sits in the tone stack only, and at one half both switches read as closed. No render is
    // needed, because the filters hold the new values at once.
    set (MesaTripleCrown::orangePresenceStatus, 0.5f);
    EXPECT_EQ (mesaTripleCrownSwitch (model->getTonestackOrange().getFilter().parameterValues[6]), 1);
    EXPECT_EQ (mesaTripleCrownSwitch (model->getPowerAmpOrange().getFilter().parameterValues[2]), 1);
    set (MesaTripleCrown::orangePresenceStatus, 1.0f);
    EXPECT_EQ (mesaTripleCrownSwitch (model->getTonestackOrange().getFilter().parameterValues[6]), 1);
    EXPECT_EQ (mesaTripleCrownSwitch (model->getPowerAmpOrange().getFilter().parameterValues[2]), 0);
    // One presence knob feeds two filters, at index 4 in the tone stack and index 1 in the power
    // amp, and both must receive it.
    set (MesaTripleCrown::redPresence, 0.8f);
    EXPECT_EQ (model->getTonestackRed().getFilter().parameterValues[4], 0.8f);
    EXPECT_EQ (model->getPowerAmpRed().getFilter().parameterValues[1], 0.8f);
}

TEST_F (MesaTripleCrownTest, MasterLevelZeroFeedsZeroIntoThePowerStage)
{
    set (MesaTripleCrown::masterLevelParameter, 0.0f);
    EXPECT_EQ (model->getMasterLevel(), 0.0);
    MesaTripleCrown silent (rate);
    // Written out by hand because set works on the fixture's model only.
    silent.parameters[18].value = 0.0f;
    silent.setParameter (18, 0.0f);
    const auto in = sine (1.0, 4096);
    const std::vector<double> zeros (4096);
    std::vector<double> expected (4096);
    silent.processMono (zeros.data(), expected.data(), 4096);
    // A full-scale sine and pure silence must give identical output, so the zero level has to hold
    // from the first sample and let nothing of the input through.
    EXPECT_EQ (render (in), expected);
}

TEST_F (MesaTripleCrownTest, TheSameRateRebuildsEveryWrapperOnly)
{
    // Pending changes must be gone first, or the flags below would not prove that setSampleRate
    // raised them.
    render (std::vector<double> ((size_t)(0.02 * rate)));
    const auto& fixed = model->getInterstage34();
    // A copy is needed: the reference would show the filter's later coefficients and the
    // comparison would always succeed.
    const std::vector<double> before (fixed.digitalDenominator, fixed.digitalDenominator + 5);
    model->setSampleRate (rate);
    EXPECT_TRUE (model->getInterstage12Orange().isChangePending());
    EXPECT_TRUE (model->getInterstage12Red().isChangePending());
    EXPECT_TRUE (model->getTonestackOrange().isChangePending());
    EXPECT_TRUE (model->getTonestackRed().isChangePending());
    EXPECT_TRUE (model->getPowerAmpOrange().isChangePending());
    EXPECT_TRUE (model->getPowerAmpRed().isChangePending());
    // Gives the model one sample in which to act on the rebuild before the fixed filter is
    // compared.
    render (std::vector<double> (1));
    EXPECT_EQ (std::vector<double> (fixed.digitalDenominator, fixed.digitalDenominator + 5), before);
}

TEST_F (MesaTripleCrownTest, UnusableRatesNeverReachTheStages)
{
    const auto in = sine (1.0, 2048);
    for (float bad : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // The public field is spoilt as well, as a caller may do, so setSampleRate has to restore
        // the last usable rate and not merely ignore its argument.
        model->sampleRate = bad;
        model->setSampleRate (bad);
        EXPECT_EQ (model->sampleRate, rate) << bad;
        for (double y : render (in))
            ASSERT_TRUE (std::isfinite (y)) << bad;
    }
    // A new model has no earlier rate to keep, so an unusable one falls back to 48000.
    MesaTripleCrown zero (0.0f);
    EXPECT_EQ (zero.sampleRate, 48000.0f);
    std::vector<double> out (in.size());
    zero.processMono (in.data(), out.data(), (int)in.size());
    for (double y : out)
        ASSERT_TRUE (std::isfinite (y));
}

TEST_F (MesaTripleCrownTest, EmptyAndInPlaceRenders)
{
    std::vector<double> out (8, 42.0);
    const std::vector<double> ones (8, 1.0);
    // With a count of zero the output must stay untouched; the 42s would reveal any write.
    model->processMono (ones.data(), out.data(), 0);
    EXPECT_EQ (out, std::vector<double> (8, 42.0));

    MesaTripleCrown twin (rate);
    auto buffer = sine (0.8, 3000);
    std::vector<double> separate (buffer.size());
    // The twin has to go first, because the in-place render below overwrites the input they share.
    // The empty render above consumed no samples, so both models start from the same state.
    twin.processMono (buffer.data(), separate.data(), (int)buffer.size());
    model->processMono (buffer.data(), buffer.data(), (int)buffer.size());
    EXPECT_EQ (buffer, separate);
}

// Knob changes from another thread while the audio thread renders: no lock, every sample finite.
TEST_F (MesaTripleCrownTest, ParametersFromAnotherThreadWhileRendering)
{
    std::atomic<bool> done{false};
    std::thread knobs (
        [&]
        {
            int i = 0;
            while (!done.load())
            {
                // 37 and 101 share no factor, so the values visit every hundredth from 0 to 1 in
                // scattered order: 0, 0.37, 0.74, 0.10 and so on.
                const float v = (float)((i * 37) % 101) / 100.0f;
                // Cycles through indices 1 to 22 and leaves 0 alone. It calls setParameter
                // directly, so this thread does not write the plain record fields itself.
                model->setParameter (1 + i % 22, v);
                ++i;
            }
        });
    const auto in = sine (1.0, 512);
    std::vector<double> out (512);
    for (int block = 0; block < 300; ++block)
    {
        model->processMono (in.data(), out.data(), 512);
        for (double y : out)
            ASSERT_TRUE (std::isfinite (y)) << block;
    }
    // The flag must be raised before the join, since the knob thread loops until it sees it.
    done = true;
    knobs.join();
}

TEST (MesaTripleCrownFront, OwnsAndDrivesTheModel)
{
    Vantor::MesaTripleCrown front (48000.0f);
    EXPECT_EQ (front.numParameters, 23);
    front.setParameter (1, 1.0f);
    front.setParameter (23, 1.0f); // dropped
    std::vector<double> in (256, 0.0), out (256, 1.0);
    front.processMono (in.data(), out.data(), 256);
    // getModel hands out a more general type; the cast is valid because this front owns a
    // MesaTripleCrown. Index 1, set above, is the channel, and the block just rendered has applied
    // it.
    auto& model = static_cast<MesaTripleCrown&> (front.getModel());
    EXPECT_EQ (model.getChannel(), 1);
    for (double y : out)
        EXPECT_TRUE (std::isfinite (y));
}

// renderMono runs the two solved triodes as lanes (the short-chain arithmetic: the stages' solutions to
// rounding) and the rest over runs; it must follow the per-sample chains to rounding, across knob
// changes and channel switches (the shared stages keep their state). The lanes' rounding stays within a
// few nanovolts; a sample out of place in the pipeline is off by orders of magnitude more.
TEST (MesaTripleCrownRender, FollowsThePerSampleChainsToRounding)
{
    MesaTripleCrown block (rate), serial (rate);
    std::vector<double> in (6000);
    // The 0.5 offset after sample 1500 adds a sudden step and an asymmetric drive, which falls in
    // the middle of the red channel's first segment.
    for (int i = 0; i < 6000; ++i)
        in[(size_t)i] = 2.0 * std::sin (2.0 * M_PI * 330.0 * i / rate) + (i > 1500 ? 0.5 : 0.0);
    // A step applies from its begin until the next step's begin, so the list must stay in
    // ascending order and start at 0.
    struct Step
    {
        int begin, index;
        float value;
    } steps[] = {{0, MesaTripleCrown::orangeGain, 0.8f},
                 {1000, MesaTripleCrown::channelParameter, 1.0f},
                 {2500, MesaTripleCrown::redGain, 0.3f},
                 {3333, MesaTripleCrown::channelParameter, 0.0f},
                 {4444, MesaTripleCrown::orangePresenceStatus, 1.0f},
                 {5000, MesaTripleCrown::masterLevelParameter, 0.9f}};
    std::vector<double> out (in.size()), outSerial (in.size());
    for (size_t s = 0; s < std::size (steps); ++s)
    {
        // The third step, for example, covers samples 2500 to 3332, a run of 833. The uneven
        // lengths make the block path start and end its runs at varied places.
        const int begin = steps[s].begin, end = s + 1 < std::size (steps) ? steps[s + 1].begin : 6000;
        // Both models must get the change at the same sample, or their outputs would differ for
        // reasons other than rounding.
        for (auto* m : {&block, &serial})
        {
            m->parameters[steps[s].index].value = steps[s].value;
            m->setParameter (steps[s].index, steps[s].value);
        }
        block.processMono (in.data() + begin, out.data() + begin, end - begin);
        serial.renderMonoSerial (in.data() + begin, outSerial.data() + begin, end - begin);
        // Comparing after each segment ties a failure to the parameter change that preceded it.
        for (int i = begin; i < end; ++i)
            ASSERT_NEAR (outSerial[(size_t)i], out[(size_t)i], 1e-7) << "at " << i;
    }
}
