/*
 * Exercises a push-pull power stage that holds one pair of halves per tube type and plays the
 * selected one. A suite-wide setup sweeps curve tables for types 0 to 2, and each fixture test
 * gets a fresh stage into which the tables are loaded before the biases are set. The tests then
 * check the parameter mappings, exact silence at rest, the antiphase drive of the two halves and
 * bit-exact agreement between block and per-sample processing. Types without curves are expected
 * to give silence, and the calls wrapped in the allocation check must not touch the heap.
 */
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace VantorLib;

namespace
{
// Supplies and resistors of one half; the two 1e50 loads draw practically nothing. Both halves use
// it, so differences between push and pull come from the tube models.
const PentodeStageCircuit half{475, 471, 1500, 1000, 2200, 1, 1e50, 1e50, 0, 0, 0};
const PushPullPentodeCircuit circuit{half, half};

// The power stage as the amplifier models build it: no sweeps, tables loaded for types 0 to 2,
// then the rest drives of those types.
class PowerStageTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, so the sweeps are not repeated in each SetUp. Later
    // tests share the tables and must leave them unchanged.
    static void SetUpTestSuite()
    {
        double values[22];
        // Two halves of 11 values each. Both stages below read from the start of the array, which
        // suits the pull stage only because the halves are equal.
        circuit.copyTo (values);
        for (int t = 0; t < 3; ++t)
        {
            const PentodeTypeModels models (t);
            PushPullPentodeStage push (&models.getPush(), values, 48000.0, false);
            PushPullPentodeStage pull (&models.getPull(), values, 48000.0, false);
            pushTables[t] = push.generateCurveTables();
            pullTables[t] = pull.generateCurveTables();
        }
    }

    void SetUp() override
    {
        // Starts on type 1 at -45 V with the pull side scaled by -1.06. The last two flags are
        // off: no curves are generated, and the types are built in full rather than the initial
        // one alone.
        stage =
            std::make_unique<ParametricPushPullPentodeCoupledStages> (circuit, 1, -45.0, -1.06, 48000.0, false, false);
        for (int t = 0; t < 3; ++t)
        {
            stage->getVariant (t)->getPushStage()->setCurveTables (pushTables[t].view());
            stage->getVariant (t)->getPullStage()->setCurveTables (pullTables[t].view());
        }
        // The biases follow the tables because the resting filter input is worked out from the
        // curves. Type 2 gets -57 V, which is -45 V plus its offset of -12 V.
        stage->setVariantBias (0, -45.0, -45.0);
        stage->setVariantBias (1, -45.0, -45.0);
        stage->setVariantBias (2, -57.0, -57.0);
    }

    static PentodeCurveTables pushTables[3], pullTables[3];
    std::unique_ptr<ParametricPushPullPentodeCoupledStages> stage;
};

PentodeCurveTables PowerStageTest::pushTables[3];
PentodeCurveTables PowerStageTest::pullTables[3];
} // namespace

TEST_F (PowerStageTest, BuildsAllSevenTypesWithTheirConstants)
{
    for (int t = 0; t < 7; ++t)
    {
        auto* v = stage->getVariant (t);
        ASSERT_NE (v, nullptr);
        const PentodeType nominal = PentodeType::get (t);
        EXPECT_EQ (v->getPushStage()->getTubeModel()->plateLaw->getParameters().mu, nominal.mu * 1.025);
        EXPECT_EQ (v->getPullStage()->getTubeModel()->rp, nominal.rp * 0.975);
        EXPECT_EQ (v->getPushStage()->getTransferCurve() != nullptr, t < 3);
    }
    EXPECT_EQ (stage->getVariant (7), nullptr);
    EXPECT_EQ (stage->getVariant (-1), nullptr);
    EXPECT_EQ (ParametricPushPullPentodeCoupledStages::getTypeBiasOffset (2), -12.0);
    EXPECT_EQ (ParametricPushPullPentodeCoupledStages::getTypeBiasOffset (3), 8.0);

    const ParametricPushPullPentodeCoupledStages single (circuit, 2, -45.0, -1.06, 48000.0, false, true);
    EXPECT_NE (single.getVariant (2), nullptr);
    EXPECT_EQ (single.getVariant (1), nullptr);
}

TEST_F (PowerStageTest, ParameterMappings)
{
    struct Case
    {
        int kind;
        float value;
        double biasMain, biasPush, biasPull;
        int type;
    };
    // Each row lists the full expected state, so unrelated settings must keep their starting
    // values. Kind 0 maps to 30 * value - 60: 0 gives -60, 0.5 gives -45 and 1 gives -30. Kind 3
    // reaches type 6 at 1.0 without running past the end, and kind 4 changes nothing.
    const Case cases[] = {
        {0, 0.5f, -45.0, 0.0, 0.0, 1},   {0, 0.0f, -60.0, 0.0, 0.0, 1},  {0, 1.0f, -30.0, 0.0, 0.0, 1},
        {1, 0.5f, -45.0, 0.0, 0.0, 1},   {1, 1.0f, -45.0, 10.0, 0.0, 1}, {2, 0.0f, -45.0, 0.0, -10.0, 1},
        {3, 0.999f, -45.0, 0.0, 0.0, 6}, {3, 1.0f, -45.0, 0.0, 0.0, 6},  {3, 0.0f, -45.0, 0.0, 0.0, 0},
        {3, 0.3f, -45.0, 0.0, 0.0, 2},   {4, 0.9f, -45.0, 0.0, 0.0, 1},
    };
    for (const auto& c : cases)
    {
        // Rebuilds the stage by hand so that a case does not inherit the previous case's settings.
        SetUp();
        EXPECT_NO_ALLOCATION (stage->setParameter (c.kind, c.value));
        EXPECT_NEAR (stage->getBiasMain(), c.biasMain, 1e-6) << c.kind << " " << c.value;
        EXPECT_NEAR (stage->getBiasPush(), c.biasPush, 1e-6);
        EXPECT_NEAR (stage->getBiasPull(), c.biasPull, 1e-6);
        EXPECT_EQ (stage->getPentodeTypeIndex(), c.type) << c.kind << " " << c.value;
    }
    // The bias is computed from the single-precision value widened to double.
    stage->setParameter (0, 0.59f);
    // Widening matters by about 8e-7: 0.59f is a little under 0.59, so the result is near
    // -42.3000008 where a double 0.59 would give -42.3.
    EXPECT_EQ (stage->getBiasMain(), 30.0 * static_cast<double> (0.59f) - 60.0);

    for (int index : {0, 1, 2, 3, 4, 5, 6})
    {
        stage->setPentodeTypeIndex (index);
        EXPECT_EQ (stage->getPentodeTypeIndex(), index);
    }
    // Index 7 lands on 6, which was already selected. -3 moving to 0 and then 1000 moving to 6
    // show that the index is limited to the range rather than ignored.
    stage->setPentodeTypeIndex (7);
    EXPECT_EQ (stage->getPentodeTypeIndex(), 6);
    stage->setPentodeTypeIndex (-3);
    EXPECT_EQ (stage->getPentodeTypeIndex(), 0);
    stage->setPentodeTypeIndex (1000);
    EXPECT_EQ (stage->getPentodeTypeIndex(), 6);
}

TEST_F (PowerStageTest, RestsSilentlyAtEachTypesBias)
{
    // With the default biases each type's halves rest at the drives its bias was set for
    // (type 2: -45 - 12 = -57 V), so silence in gives exactly silence out.
    for (int t = 0; t < 3; ++t)
    {
        SetUp();
        stage->setPentodeTypeIndex (t);
        for (int n = 0; n < 64; ++n)
            ASSERT_EQ (stage->processSample (0.0), 0.0) << "type " << t;
    }
    // updateBiasState applies the present biases to every type with curves.
    stage->setParameter (0, 0.4f);
    stage->setParameter (1, 0.6f);
    // A main bias of 30 * 0.4 - 60 = -48 V moves the drives at which the halves rest, so the
    // filter has to be rested there before silence in can give silence out again.
    stage->updateBiasState();
    stage->setPentodeTypeIndex (2);
    EXPECT_EQ (stage->processSample (0.0), 0.0);
    // A type without curves plays nothing instead of crashing.
    stage->setPentodeTypeIndex (5);
    EXPECT_EQ (stage->processSample (0.3), 0.0);
}

TEST_F (PowerStageTest, EqualHalvesCancelAtZeroInput)
{
    auto* v = stage->getVariant (0);
    // Pull now has the push curve, so at equal drives the two plate voltages cancel and the
    // filter's input, their difference, is exactly 0.
    v->getPullStage()->setCurveTables (pushTables[0].view());
    stage->updateBiasState(); // equal curves at equal drives: the filter rests at 0
    EXPECT_EQ (v->getCouplingFilter().getPreviousInput(), 0.0);
    stage->setPentodeTypeIndex (0);
    for (int n = 0; n < 16; ++n)
        ASSERT_EQ (stage->processSample (0.0), 0.0);
}

TEST_F (PowerStageTest, DrivesThePairInAntiphase)
{
    stage->setPentodeTypeIndex (1);
    // A small input moves the push and pull drives in opposite senses (pull scaled by -1.06),
    // so the output follows the input with the pair's gain, starting without a step.
    const double x = 0.5;
    const auto* v = stage->getVariant (1);
    // At x = 0.5 push is driven to -44.5 V and pull to -45.53 V. Subtracting the rest difference
    // leaves the change that reaches the filter.
    const double expected = v->getPushStage()->getTransferCurve()->evaluate (-45.0 + x) -
                            v->getPullStage()->getTransferCurve()->evaluate (-45.0 - 1.06 * x) -
                            (v->getPushStage()->getTransferCurve()->evaluate (-45.0) -
                             v->getPullStage()->getTransferCurve()->evaluate (-45.0));
    const double a = v->getCouplingFilter().getCoefficient();
    // From rest the filter's first output is its coefficient times the change of its input, since
    // its previous output is 0.
    EXPECT_NEAR (stage->processSample (x), a * expected, 1e-9);
    EXPECT_LT (expected, 0.0); // more push current lowers the push plate
}

TEST_F (PowerStageTest, BlocksMatchSamplesInPlaceWithoutAllocating)
{
    std::vector<double> buffer (512), expected (512);
    for (size_t n = 0; n < buffer.size(); ++n)
        buffer[n] = 30.0 * std::sin (0.03 * static_cast<double> (n));
    auto reference =
        std::make_unique<ParametricPushPullPentodeCoupledStages> (circuit, 1, -45.0, -1.06, 48000.0, false, false);
    for (int t = 0; t < 3; ++t)
    {
        reference->getVariant (t)->getPushStage()->setCurveTables (pushTables[t].view());
        reference->getVariant (t)->getPullStage()->setCurveTables (pullTables[t].view());
    }
    reference->setVariantBias (1, -45.0, -45.0);
    for (size_t n = 0; n < buffer.size(); ++n)
        expected[n] = reference->processSample (buffer[n]);

    EXPECT_NO_ALLOCATION (stage->processBlock (buffer.data(), buffer.data(), static_cast<int> (buffer.size())));
    EXPECT_EQ (buffer, expected);
    for (double y : buffer)
        ASSERT_TRUE (std::isfinite (y));

    // A NaN or absurd sample gives finite output and leaves the stage playable.
    for (double bad : {std::nan (""), 1e9, -1e9})
        EXPECT_TRUE (std::isfinite (stage->processSample (bad)));
    EXPECT_TRUE (std::isfinite (stage->processSample (0.0)));

    double untouched = 123.0;
    stage->processBlock (buffer.data(), &untouched, 0);
    EXPECT_EQ (untouched, 123.0);

    EXPECT_NO_ALLOCATION (stage->reset());
    EXPECT_EQ (stage->processSample (0.0), 0.0);
    EXPECT_NO_ALLOCATION (stage->setSampleRate (176400.0));
    // Type 6 is neither selected nor given curves, yet its filter follows the new rate.
    EXPECT_EQ (stage->getVariant (6)->getCouplingFilter().getSampleRate(), 176400.0);
}

// The block entry keeps the coupling filter's state in locals: every split of a block, across
// types and bias changes and through a NaN and out-of-table inputs, must give the per-sample bits
// and leave the filter where the per-sample calls leave it.
TEST_F (PowerStageTest, BlockSplitsMatchSamplesBitForBit)
{
    std::vector<double> input (400);
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = 40.0 * std::sin (0.021 * static_cast<double> (n)) + 25.0 * std::sin (0.37 * static_cast<double> (n));
    // The odd samples fall at different places in the blocks. With a split of 7, sample 70 opens a
    // block and 71 follows inside it, while with 64 both sit inside the second block.
    input[5] = std::nan ("");
    input[70] = 1e9;
    input[71] = -1e9;
    input[200] = std::numeric_limits<double>::infinity();

    for (int type : {0, 1, 2, 3})
    {
        for (int split : {1, 7, 64})
        {
            auto reference = std::make_unique<ParametricPushPullPentodeCoupledStages> (circuit, 1, -45.0, -1.06,
                                                                                       48000.0, false, false);
            for (int t = 0; t < 3; ++t)
            {
                reference->getVariant (t)->getPushStage()->setCurveTables (pushTables[t].view());
                reference->getVariant (t)->getPullStage()->setCurveTables (pullTables[t].view());
            }
            reference->setVariantBias (0, -45.0, -45.0);
            reference->setVariantBias (1, -45.0, -45.0);
            reference->setVariantBias (2, -57.0, -57.0);
            for (auto* s : {reference.get(), stage.get()})
            {
                s->setPentodeTypeIndex (type);
                s->setParameter (ParametricPushPullPentodeCoupledStages::biasMainParameter, 0.4f);
                s->setParameter (ParametricPushPullPentodeCoupledStages::biasPushParameter, 0.7f);
                s->setParameter (ParametricPushPullPentodeCoupledStages::biasPullParameter, 0.2f);
            }
            std::vector<double> expected (input.size()), blocks (input);
            for (size_t n = 0; n < input.size(); ++n)
                expected[n] = reference->processSample (input[n]);
            for (size_t start = 0; start < blocks.size(); start += static_cast<size_t> (split))
            {
                // The last block is shorter when the split does not divide 400: 1 sample for 7 and
                // 16 samples for 64.
                const int count = std::min (split, static_cast<int> (blocks.size() - start));
                EXPECT_NO_ALLOCATION (stage->processBlock (blocks.data() + start, blocks.data() + start, count));
            }
            // Comparing bit patterns tells 0.0 from -0.0 and would match identical NaNs, which ==
            // on doubles does not.
            for (size_t n = 0; n < input.size(); ++n)
                ASSERT_EQ (std::bit_cast<std::uint64_t> (blocks[n]), std::bit_cast<std::uint64_t> (expected[n]))
                    << "type " << type << " split " << split << " sample " << n;
            if (type < 3)
            {
                const auto& a = reference->getVariant (type)->getCouplingFilter();
                const auto& b = stage->getVariant (type)->getCouplingFilter();
                EXPECT_EQ (std::bit_cast<std::uint64_t> (a.getPreviousInput()),
                           std::bit_cast<std::uint64_t> (b.getPreviousInput()));
                EXPECT_EQ (std::bit_cast<std::uint64_t> (a.getPreviousOutput()),
                           std::bit_cast<std::uint64_t> (b.getPreviousOutput()));
                EXPECT_TRUE (std::isfinite (b.getPreviousOutput()));
            }
            else
            {
                EXPECT_EQ (blocks, std::vector<double> (input.size(), 0.0)); // no curves: silence
            }
            stage->reset();
        }
    }
}

TEST (ParametricPushPullPentodeCoupledStages, GeneratedCurvesAreBiasedAtConstruction)
{
    // Here both flags are on: only type 3 is built and its curves are swept in the constructor, so
    // no table loading or bias call is needed before playing.
    ParametricPushPullPentodeCoupledStages s (circuit, 3, -45.0, -1.06, 48000.0, true, true);
    ASSERT_NE (s.getVariant (3)->getPushStage()->getTransferCurve(), nullptr);
    // Type 3 rests at -45 + 8 V.
    EXPECT_EQ (s.processSample (0.0), 0.0);
}
