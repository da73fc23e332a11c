/*
 * Tests a single pentode power-stage half and then the push-pull pair built from two halves. A
 * half solves its node equations for a rest point, sweeps the drive voltage into tables of plate
 * voltage, secondary values and grid current, and later plays from curves loaded from such tables.
 * The tests check the solution by Ohm's law, the grids and values against reference numbers, and
 * generated curves against loaded ones. For the pair the order matters: curves are loaded first,
 * then the bias is set, and only then is the output at rest exactly 0.
 */
#include "dsp-library/devices/PentodeStageCircuit.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeCoupledStages.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace VantorLib;

namespace
{
// Power-stage halves of the amplifier models (plate and screen supply, grid, screen, plate and
// cathode resistors; no AC loads, no Miller capacitance).
struct Circuit
{
    const char* name;
    double values[11];
};
const Circuit highGainA{"high-gain A", {525, 510, 4700, 1500, 2200, 1, 1e50, 1e50, 0, 0, 0}};
const Circuit highGainB{"high-gain B", {463, 460, 10000, 1000, 2200, 1, 1e50, 1e50, 0, 0, 0}};
const Circuit highGainC{"high-gain C", {475, 471, 1500, 1000, 2200, 1, 1e50, 1e50, 0, 0, 0}};
const Circuit lead{"lead", {480, 485, 2000, 100, 2200, 1, 1e50, 1e50, 0, 0, 0}};
const Circuit bass{"bass", {463, 460, 47000, 22, 2200, 1, 1e50, 1e50, 0, 0, 0}};
const Circuit custom{"custom", {504, 502, 3300, 1000, 2500, 1, 1e50, 1e50, 0, 0, 0}};

enum Half
{
    push,
    pull
};

// Sweeps one half without installing the curves. The returned tables own their data, so they
// outlive the local models and stage.
PentodeCurveTables sweep (const Circuit& c, int type, Half half)
{
    const PentodeTypeModels models (type);
    PushPullPentodeStage stage (half == push ? &models.getPush() : &models.getPull(), c.values, 48000.0, false);
    return stage.generateCurveTables();
}

double transferAt (const PentodeCurveTables& t, double v)
{
    // fromTable hands over a new curve, so the pointer must own it. It is rebuilt on each call,
    // which suits a few lookups but not a long loop.
    std::unique_ptr<TransferCurve> curve (
        TransferCurve::fromTable (t.x.data(), t.transfer.data(), static_cast<int> (t.x.size())));
    return curve->evaluate (v);
}
} // namespace

TEST (PentodeStage, RestPointSatisfiesTheNodeEquations)
{
    const PentodeTypeModels models (0);
    const PushPullPentodeStage stage (&models.getPush(), highGainA.values, 48000.0, false);
    const auto& p = stage.getRestPoint();
    const auto& m = models.getPush();
    EXPECT_EQ (p.drive, -45.0);
    const double iG = m.gridLaw->current (p.vG, p.vK, p.vS, p.vP);
    const double iS = m.screenLaw->current (p.vG, p.vK, p.vS, p.vP);
    const double iP = m.plateLaw->current (p.vG, p.vK, p.vS, p.vP);
    // Each resistor's current by Ohm's law must equal the current its electrode law gives at the
    // solved voltages.
    EXPECT_NEAR ((-45.0 - p.vG) / 4700.0, iG, 1e-12);
    // The cathode resistor is 1 ohm, so an error of 1e-9 V in vK is already 1e-9 A, while across
    // 2200 ohms it is under 1e-12 A. Hence the wider bound here.
    EXPECT_NEAR (p.vK / 1.0, iP + iG + iS, 1e-9);
    EXPECT_NEAR ((510.0 - p.vS) / 1500.0, iS, 1e-12);
    EXPECT_NEAR ((525.0 - p.vP) / 2200.0, iP, 1e-12);
    EXPECT_NEAR (p.iP, iP, 1e-12);
    EXPECT_GT (p.iP, 0.01); // conducting at -45 V
    // The coupling filter rests at the rest plate voltage.
    EXPECT_EQ (stage.getCouplingFilter().getPreviousInput(), p.vP);
    EXPECT_EQ (stage.getCouplingFilter().getPreviousOutput(), 0.0);
}

TEST (PentodeStage, SmallSignalFigures)
{
    const PentodeTypeModels models (0);
    const PushPullPentodeStage stage (&models.getPush(), highGainA.values, 48000.0, false);
    // Reference figures held close to rounding accuracy. The output and cathode impedances lie
    // below the resistors of 2200 and 1 ohm, as a tube in parallel with each would give.
    EXPECT_NEAR (stage.getVoltageGain(), 3.52856243620884, 1e-12);
    EXPECT_NEAR (stage.getInputCapacitance(), 1.3497763593073745e-11, 1e-24);
    EXPECT_NEAR (stage.getOutputImpedance(), 1511.5000124470557, 1e-9);
    EXPECT_NEAR (stage.getCathodeOutputImpedance(), 0.9982538559199975, 1e-12);
    EXPECT_EQ (stage.getOutputScale(), 1.0);
}

TEST (PentodeStage, SolvesEndWithinTheirLimitAndKeepNoNaN)
{
    const PentodeTypeModels models (0);
    const PushPullPentodeStage stage (&models.getPush(), highGainA.values, 48000.0, false);
    for (double drive : {std::numeric_limits<double>::quiet_NaN(), 1e6, -1e9})
    {
        // The point is both the starting guess and the result, so each drive begins with a new
        // copy of the rest point and a bad solve cannot spoil the next.
        PentodeOperatingPoint p = stage.getRestPoint();
        double iG;
        stage.solveLoadedOperatingPoint (drive, p, iG);
        EXPECT_TRUE (std::isfinite (p.vG) && std::isfinite (p.vK) && std::isfinite (p.vS) && std::isfinite (p.vP))
            << drive;
    }
}

TEST (PentodeStage, SweepGridsMatchTheModelsTables)
{
    // Whole-volt limits and point counts of the tables the amplifier models ship.
    struct Case
    {
        const Circuit* circuit;
        int type;
        Half half;
        double low, high;
        size_t count;
        double gridLow;
        size_t gridCount;
    };
    // The grid step is 0.1 V, so a count is ten times the span plus one. The first row runs from
    // -252 to 213 V: 465 V gives 4651 points. Its grid current table starts at -2.1 V and shares
    // the upper end, and 215.1 V gives 2152.
    const Case cases[] = {
        {&highGainA, 0, pull, -252, 213, 4651, -2.1, 2152}, {&highGainA, 0, push, -231, 250, 4811, -1.9, 2520},
        {&highGainA, 1, pull, -310, 213, 5231, -2.1, 2152}, {&highGainA, 2, pull, -444, 213, 6571, -2.1, 2152},
        {&highGainB, 0, pull, -231, 386, 6171, -2.1, 3882}, {&highGainB, 0, push, -212, 462, 6741, -1.9, 4640},
        {&highGainB, 3, pull, -218, 386, 6041, -2.1, 3882}, {&highGainB, 3, push, -200, 462, 6621, -1.9, 4640},
        {&highGainC, 0, pull, -236, 109, 3451, -2.1, 1112}, {&highGainC, 0, push, -216, 119, 3351, -1.9, 1210},
        {&highGainC, 2, pull, -418, 109, 5271, -2.1, 1112}, {&lead, 0, push, -223, 139, 3621, -1.9, 1410},
        {&lead, 1, push, -275, 139, 4141, -1.9, 1410},      {&lead, 2, push, -394, 139, 5331, -1.9, 1410},
        {&bass, 0, pull, -231, 462, 6931, -2.1, 4642},      {&bass, 1, pull, -284, 462, 7461, -2.1, 4642},
        {&bass, 2, pull, -408, 462, 8701, -2.1, 4642},      {&bass, 0, push, -212, 462, 6741, -1.9, 4640},
        {&custom, 1, push, -285, 192, 4771, -1.9, 1940},    {&custom, 1, pull, -312, 168, 4801, -2.1, 1702},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.circuit->name << " type " << c.type
                                         << (c.half == push ? " push" : " pull"));
        const auto t = sweep (*c.circuit, c.type, c.half);
        ASSERT_EQ (t.x.size(), c.count);
        // The low limit is a whole volt and starts the grid, so it is exact. The far end is
        // reached in steps of 0.1, which binary cannot hold exactly, hence the small bound.
        EXPECT_EQ (t.x.front(), c.low);
        EXPECT_NEAR (t.x.back(), c.high, 1e-9);
        ASSERT_EQ (t.gridX.size(), c.gridCount);
        EXPECT_NEAR (t.gridX.front(), c.gridLow, 1e-9);
        EXPECT_EQ (t.gridCurrent.front(), 0.0);
        EXPECT_NEAR (t.gridX.back(), c.high, 1e-9);
        EXPECT_EQ (t.transfer.size(), c.count);
        EXPECT_EQ (t.secondary.size(), c.count);
    }
}

TEST (PentodeStage, SweepValuesMatchTheModelsTellingRows)
{
    // Plate voltage at -57, -45 and 0 V and at the last x, lead-channel power stage.
    struct Case
    {
        int type;
        Half half;
        double at57, at45, at0, last;
    };
    const Case cases[] = {
        {0, push, 466.564, 399.657, 10.5955, 3.47362}, {0, pull, 457.272, 373.375, 11.681, 3.92325},
        {1, push, 430.793, 331.392, 9.5953, 3.44199},  {1, pull, 415.263, 314.989, 11.1912, 3.93},
        {2, push, 302.582, 118.904, 5.8808, 2.43026},  {2, pull, 273.648, 103.251, 6.53548, 2.72317},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << (c.half == push ? " push" : " pull"));
        const auto t = sweep (lead, c.type, c.half);
        // The references carry about six significant digits, so the bounds are just over half a
        // unit of the last one: 466.564 allows 5e-4 of rounding, 10.5955 allows 5e-5 and 3.47362
        // allows 5e-6.
        EXPECT_NEAR (transferAt (t, -57.0), c.at57, 6e-4);
        EXPECT_NEAR (transferAt (t, -45.0), c.at45, 6e-4);
        EXPECT_NEAR (transferAt (t, 0.0), c.at0, 6e-5);
        // The lead model's pull tables end at 125 V, a volt below where its sweep stops.
        const double lastX = c.half == push ? t.x.back() : 125.0;
        EXPECT_NEAR (transferAt (t, lastX), c.last, 6e-6);
    }

    // Bass power stage, type 0, the half scaled by 0.975: transfer, secondary and grid current.
    const auto t = sweep (bass, 0, pull);
    const PentodeTypeModels models (0);
    PushPullPentodeStage stage (&models.getPull(), bass.values, 48000.0, false);
    // The curves are read back through a stage, so this also covers the loading of the three
    // tables.
    stage.setCurveTables (t.view());
    struct Row
    {
        double x, transfer, secondary, grid;
    };
    const Row rows[] = {
        {-100, 462.989, 0, 0},
        {-45, 388.176, 0, 0},
        {-20, 35.7936, 0.0148214, 0},
        {0, 12.0074, 0.0340051, 5.81312e-7},
        {20, 11.4357, 0.0355643, 3.94641e-4},
        {100, 10.1441, 0.0397908, 2.01305e-3},
        {462, 7.04598, 0.0569232, 9.39504e-3},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.x);
        EXPECT_NEAR (stage.getTransferCurve()->evaluate (r.x), r.transfer, 6e-4);
        EXPECT_NEAR (stage.getSecondaryCurve()->evaluate (r.x), r.secondary, 6e-8);
        // The bound below is relative, and the rows under 0 V list a grid current of 0, which
        // would leave no room at all.
        if (r.x >= 0)
        {
            EXPECT_NEAR (stage.getGridCurrentCurve()->evaluate (r.x), r.grid, 6e-6 * r.grid);
        }
    }
}

TEST (PentodeStage, SweepEndsMatchTheCustomModelsTablesExactly)
{
    const auto push1 = sweep (custom, 1, push);
    const auto pull1 = sweep (custom, 1, pull);
    // At the most negative drive the tube is nearly off, so the plate sits just under its 504 V
    // supply: the missing 4.4e-12 V over 2500 ohms is about 2e-15 A.
    EXPECT_NEAR (push1.transfer.front(), 503.9999999999956, 1e-12);
    EXPECT_NEAR (push1.transfer.back(), 3.603886212097584, 1e-12);
    EXPECT_NEAR (push1.secondary.back(), 0.1261822143167985, 1e-15);
    EXPECT_NEAR (push1.gridCurrent.back(), 0.04065505760992365, 1e-15);
    EXPECT_NEAR (pull1.transfer.front(), 503.99999999999585, 1e-12);
    EXPECT_NEAR (pull1.transfer.back(), 3.9998700037327723, 1e-12);
    EXPECT_NEAR (pull1.secondary.back(), 0.10700363305647545, 1e-15);
    EXPECT_NEAR (pull1.gridCurrent.back(), 0.03245584908165394, 1e-15);
    EXPECT_EQ (push1.secondary.front(), 0.0);
}

TEST (PentodeStage, ExplicitRangeTabulatesTheSameCurveOnAGivenGrid)
{
    // Two shipped tables end a volt below where the sweep stops (the lead model's 0.975 half
    // at 125 V, the first high-gain model's 1.025 half at 249 V); the same tabulation on the
    // given range reproduces their grids point for point.
    struct Case
    {
        const Circuit* circuit;
        Half half;
        double low, high;
        size_t count, gridCount;
    };
    const Case cases[] = {{&lead, pull, -244.0, 125.0, 3691, 1272}, {&highGainA, push, -231.0, 249.0, 4801, 2510}};
    for (const auto& c : cases)
    {
        const PentodeTypeModels models (0);
        PushPullPentodeStage stage (c.half == push ? &models.getPush() : &models.getPull(), c.circuit->values, 48000.0,
                                    false);
        const auto full = stage.generateCurveTables();
        const auto fixed = stage.generateCurveTables (c.low, c.high);
        ASSERT_EQ (fixed.x.size(), c.count);
        ASSERT_EQ (fixed.gridX.size(), c.gridCount);
        // Both grids start at the same low limit, so equal indexes mean equal drives. The shorter
        // length also keeps the indexing of full within bounds.
        ASSERT_LT (fixed.x.size(), full.x.size());
        for (size_t i = 0; i < fixed.x.size(); ++i)
        {
            ASSERT_EQ (fixed.x[i], full.x[i]);
            ASSERT_EQ (fixed.transfer[i], full.transfer[i]);
            ASSERT_EQ (fixed.secondary[i], full.secondary[i]);
        }
    }
}

TEST (PentodeStage, GeneratedAndLoadedCurvesAreIdentical)
{
    const PentodeTypeModels models (1);
    const PushPullPentodeStage generated (&models.getPush(), highGainC.values, 48000.0, true);
    PushPullPentodeStage loaded (&models.getPush(), highGainC.values, 48000.0, false);
    EXPECT_EQ (loaded.getTransferCurve(), nullptr);
    EXPECT_EQ (loaded.getSecondaryCurve(), nullptr);
    EXPECT_FALSE (loaded.hasGridCurrent());
    const double one = 1.0;
    loaded.setTransferCurveTable (&one, &one, 1); // too short: ignored
    EXPECT_EQ (loaded.getTransferCurve(), nullptr);
    const auto tables = loaded.generateCurveTables();
    loaded.setCurveTables (tables.view());
    ASSERT_TRUE (generated.hasGridCurrent() && loaded.hasGridCurrent());
    // Steps of 0.37 V also fall between the table points, so interpolated values are compared too.
    for (double v = -400.0; v < 200.0; v += 0.37)
    {
        ASSERT_EQ (generated.getTransferCurve()->evaluate (v), loaded.getTransferCurve()->evaluate (v)) << v;
        ASSERT_EQ (generated.getSecondaryCurve()->evaluate (v), loaded.getSecondaryCurve()->evaluate (v)) << v;
        ASSERT_EQ (generated.getGridCurrentCurve()->evaluate (v), loaded.getGridCurrentCurve()->evaluate (v)) << v;
    }
    // Below and above the table the plate voltage continues along its end lines.
    const auto* curve = loaded.getTransferCurve();
    const double x0 = tables.x[0], x1 = tables.x[1];
    const double slope = (tables.transfer[1] - tables.transfer[0]) / (x1 - x0);
    EXPECT_NEAR (curve->evaluate (x0 - 50.0), tables.transfer[0] - 50.0 * slope, 1e-9);
    const size_t n = tables.x.size();
    const double highSlope = (tables.transfer[n - 1] - tables.transfer[n - 2]) / (tables.x[n - 1] - tables.x[n - 2]);
    EXPECT_NEAR (curve->evaluate (tables.x[n - 1] + 30.0), tables.transfer[n - 1] + 30.0 * highSlope, 1e-9);
}

TEST (PushPullPentodeCoupledStages, BiasResetAndProcessing)
{
    const PentodeTypeModels models (0);
    double circuit[22];
    PushPullPentodeCircuit{{475, 471, 1500, 1000, 2200, 1, 1e50, 1e50, 0, 0, 0},
                           {475, 471, 1500, 1000, 2200, 1, 1e50, 1e50, 0, 0, 0}}
        .copyTo (circuit);
    PushPullPentodeCoupledStages stages (models.getPair(), circuit, 48000.0, false);

    // Without curves there is nothing to play, and no crash.
    EXPECT_EQ (stages.processSample (-45.0, -45.0), 0.0);
    // Setting a bias with no curves loaded must also be harmless; it is set again below once the
    // curves exist.
    stages.setBias (-45.0, -45.0);

    // The temporary tables live until the end of the full statement, so the view stays valid
    // throughout setCurveTables.
    for (auto* stage : {stages.getPushStage(), stages.getPullStage()})
        stage->setCurveTables (stage->generateCurveTables().view());

    // The halves rest at different drives, so their plate voltages differ. Setting the bias after
    // the curves stores that difference as the filter's rest, and the first sample is exactly 0.
    stages.setBias (-45.0, -47.0);
    // Starts at 1 so that the check below fails if the call never assigns it.
    double first = 1.0;
    EXPECT_NO_ALLOCATION (first = stages.processSample (-45.0, -47.0));
    EXPECT_EQ (first, 0.0);

    std::vector<double> out;
    for (int n = 0; n < 200; ++n)
        out.push_back (stages.processSample (-45.0 + 10.0 * std::sin (0.01 * n), -47.0 - 10.0 * std::sin (0.01 * n)));
    // Push and pull move in opposite directions, so their difference swings strongly.
    EXPECT_GT (*std::max_element (out.begin(), out.end()) - *std::min_element (out.begin(), out.end()), 100.0);

    // Goes back to the rest set by the last bias, whatever the swing above left in the filter.
    stages.reset();
    EXPECT_EQ (stages.processSample (-45.0, -47.0), 0.0);
    for (int n = 0; n < 10; ++n)
        stages.processSample (-40.0, -50.0);
    // After ten samples the filter is in the middle of its decay. Saving here makes this state the
    // target of reset, so the next identical sample gives held again, where a reset to the bias
    // rest would not.
    stages.saveFilterState();
    const double held = stages.processSample (-40.0, -50.0);
    stages.reset();
    EXPECT_EQ (stages.processSample (-40.0, -50.0), held);

    // The new rate has to reach the pair's own filter as well as the push stage inside it.
    stages.setSampleRate (96000.0);
    EXPECT_EQ (stages.getCouplingFilter().getSampleRate(), 96000.0);
    EXPECT_EQ (stages.getPushStage()->getSampleRate(), 96000.0);
}
