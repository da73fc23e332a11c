/*
 * Runs the triode stage that solves its node voltages sample by sample, with both capacitors part
 * of the solution. The tests start from a known settled state, because the constructor's default
 * is not the solution for these circuits. From there they check that silence holds the state, that
 * a step decays at the rate the circuit predicts, and that bad or extreme input neither sticks nor
 * breaks the solver. State, rest state and iteration count are read back through getters after
 * each run.
 */
#include "dsp-library/triode/DynamicTriodeStage.h"
#include "dsp-library/devices/DeviceConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace VantorLib;

namespace
{
// The lead model's three dynamic stages with the settled states it gives them.
struct SettledCase
{
    const char* name;
    double circuit[10];
    // Grid, plate, cathode and load voltage, in that order. They belong to the circuit beside
    // them: change a resistor or the supply and they must be solved again.
    double rest[4];
};

// The figures can be checked by hand: in the first case the plate resistor carries (340 - 169.527)
// / 210000 = 0.812 mA and the cathode resistor 1.47743 / 1820 = 0.812 mA.
const SettledCase settledCases[] = {
    {"First",
     {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6},
     {-2.1610607560241108e-19, 169.52678119765918, 1.4774345629585617, -1.346950705048084e-09}},
    {"Second",
     {340, 470000, 100000, 1820, 1.47e6, 1e12, 0, 1e-6, 0, 1e-6},
     {-1.090700240413119e-16, 232.16450925606233, 1.9626059464411953, -1.2031559022236764e-05}},
    {"Fourth",
     {380, 220000, 220000, 1820, 1.1e6, 1e12, 0, 1e-6, 0, 1e-6},
     {-2.0288816369849723e-11, 186.04885178705325, 1.604504953898854, -3.025311410662059e-07}},
};

class SettledDynamicStage : public testing::TestWithParam<SettledCase>
{
};

// A tolerance of 0.0 demands exact equality, used where a state is merely stored or restored and
// not solved.
void expectState (const DynamicTriodeStage::NodeVoltages& s, const double* expected, double tolerance)
{
    EXPECT_NEAR (s.grid, expected[0], tolerance);
    EXPECT_NEAR (s.plate, expected[1], tolerance);
    EXPECT_NEAR (s.cathode, expected[2], tolerance);
    EXPECT_NEAR (s.load, expected[3], tolerance);
}

const SettledCase& first()
{
    return settledCases[0];
}
} // namespace

TEST_P (SettledDynamicStage, HoldsItsSettledState)
{
    const auto& c = GetParam();
    DynamicTriodeStage stage (&triodeTubeVantorIdeal, c.circuit, 176400.0);
    stage.setOutputScaling (true);
    stage.setInitialState (c.rest, true);
    expectState (stage.getState(), c.rest, 0.0);
    for (int n = 0; n < 1000; ++n)
    {
        const double y = stage.processSample (0.0);
        ASSERT_NEAR (y, stage.getOutputScale() * c.rest[3], 1e-6);
    }
    expectState (stage.getState(), c.rest, 1e-6);
    // The previous state already solves the equations, so a settled stage has next to nothing to
    // iterate.
    EXPECT_LE (stage.getLastIterationCount(), 2);
}

INSTANTIATE_TEST_SUITE_P (LeadStages, SettledDynamicStage, testing::ValuesIn (settledCases),
                          [] (const testing::TestParamInfo<SettledCase>& i) { return std::string (i.param.name); });

TEST (DynamicTriodeStage, ConstructionDefaultsAndScaling)
{
    DynamicTriodeStage stage (&triodeTubeVantorIdeal, first().circuit, 44100.0);
    // Starting values given by the constructor, not a solution: this circuit's plate really
    // settles near 169.5 V.
    const double rest[4] = {0.0, 300.0, 2.0, 0.0};
    expectState (stage.getRestState(), rest, 0.0);
    expectState (stage.getState(), rest, 0.0);
    EXPECT_EQ (stage.getOutputScale(), 1.0);
    // 210 k in parallel with 62.5 k is about 48165 ohm, so the 500 k load gives a scale of about
    // 1.096.
    EXPECT_DOUBLE_EQ (stage.getParallelResistance(), 210000.0 * 62500.0 / 272500.0);
    stage.setOutputScaling (true);
    EXPECT_DOUBLE_EQ (stage.getOutputScale(), (stage.getParallelResistance() + 500000.0) / 500000.0);
    stage.setOutputScaling (false);
    EXPECT_EQ (stage.getOutputScale(), 1.0);
    // Unscaled, the output is the load node itself.
    stage.setInitialState (first().rest, true);
    const double y = stage.processSample (0.01);
    EXPECT_EQ (y, stage.getState().load);
}

TEST (DynamicTriodeStage, SetInitialStateWithoutApplyOnlyMovesTheResetPoint)
{
    DynamicTriodeStage stage (&triodeTubeVantorIdeal, first().circuit, 44100.0);
    stage.setInitialState (first().rest, false);
    // Without the apply flag the running state keeps its default plate voltage until reset()
    // copies the new rest state into it.
    EXPECT_EQ (stage.getState().plate, 300.0);
    stage.reset();
    expectState (stage.getState(), first().rest, 0.0);
}

TEST (DynamicTriodeStage, SampleRateChangesTheCompanionsButNotTheState)
{
    DynamicTriodeStage a (&triodeTubeVantorIdeal, first().circuit, 44100.0);
    DynamicTriodeStage b (&triodeTubeVantorIdeal, first().circuit, 44100.0);
    a.setInitialState (first().rest, true);
    b.setInitialState (first().rest, true);
    // The rate changes after the state is set, so a rate change that reset or disturbed the
    // voltages would show in the next check.
    b.setSampleRate (176400.0);
    expectState (b.getState(), first().rest, 0.0);
    // The cathode capacitor charges four times less per sample at the higher rate.
    a.processSample (1.0);
    b.processSample (1.0);
    const double da = a.getState().cathode - first().rest[2];
    const double db = b.getState().cathode - first().rest[2];
    EXPECT_GT (da, 0.0);
    // One sample lasts 44100 / 176400 = 0.25 times as long in b; the margin covers the current not
    // being identical in both stages.
    EXPECT_NEAR (db / da, 0.25, 0.05);
}

TEST (DynamicTriodeStage, StepDecaysWithTheCouplingTimeConstant)
{
    const double rate = 44100.0;
    DynamicTriodeStage stage (&triodeTubeVantorIdeal, first().circuit, rate);
    stage.setInitialState (first().rest, true);
    double y1 = 0.0, y2 = 0.0;
    // Both readings come long after the cathode capacitor has settled (1820 ohm times 1 uF is
    // under 2 ms), leaving the coupling capacitor's decay.
    const int n1 = static_cast<int> (0.1 * rate), n2 = static_cast<int> (0.3 * rate);
    for (int n = 0; n <= n2; ++n)
    {
        const double y = stage.processSample (0.01);
        if (n == n1)
            y1 = y;
        if (n == n2)
            y2 = y;
    }
    ASSERT_LT (y1, 0.0); // inverting
    // tau = C (RL + Rout); that slowly the cathode capacitor is open, so Rout = Rp || (ra + (mu + 1) Rk)
    // with ra and mu the law's own at the rest point.
    const double* r = first().rest;
    const auto& law = *triodeTubeVantorIdeal.plateLaw;
    // The law takes grid, cathode, plate, but the state is stored as grid, plate, cathode; hence
    // the swapped indices.
    const double ra = 1.0 / law.currentDerivativePlate (r[0], r[2], r[1]);
    const double mu = law.currentDerivativeGrid (r[0], r[2], r[1]) * ra;
    const double rPlate = ra + (mu + 1.0) * 1820.0;
    const double tau = 1e-6 * (500000.0 + 210000.0 * rPlate / (210000.0 + rPlate));
    // The readings are 0.2 s apart. Taking the logarithm of their ratio cancels the step's unknown
    // height and leaves the decay rate.
    EXPECT_NEAR (std::log (y1 / y2) / 0.2, 1.0 / tau, 0.03 / tau);
}

TEST (DynamicTriodeStage, BrokenDownSampleHoldsTheState)
{
    DynamicTriodeStage stage (&triodeTubeVantorIdeal, first().circuit, 44100.0);
    DynamicTriodeStage reference (&triodeTubeVantorIdeal, first().circuit, 44100.0);
    stage.setInitialState (first().rest, true);
    reference.setInitialState (first().rest, true);
    for (int n = 0; n < 50; ++n)
    {
        stage.processSample (0.5);
        reference.processSample (0.5);
    }
    const auto held = stage.getState();
    const double y = stage.processSample (std::nan (""));
    EXPECT_TRUE (std::isfinite (y));
    EXPECT_EQ (stage.getState().plate, held.plate);
    // Exact because output scaling is off by default, so the output is the held load voltage
    // itself.
    EXPECT_EQ (y, held.load);
    // The next finite sample continues from the held state (flat prediction, same history).
    const double next = stage.processSample (0.5);
    EXPECT_TRUE (std::isfinite (next));
    // The reference never saw the NaN, so the broken sample must count as if no time had passed.
    // The two solves start from different predictions and agree closely, not bit for bit.
    EXPECT_NEAR (next, reference.processSample (0.5), 1e-3);
}

TEST (DynamicTriodeStage, IterationStaysWithinItsBoundUnderHardDrive)
{
    DynamicTriodeStage stage (&triodeTubeVantorIdeal, first().circuit, 176400.0);
    stage.setInitialState (first().rest, true);
    for (int n = 0; n < 20000; ++n)
    {
        const double y = stage.processSample (300.0 * std::sin (2.0 * M_PI * 110.0 * n / 176400.0));
        ASSERT_TRUE (std::isfinite (y)) << n;
        ASSERT_LE (stage.getLastIterationCount(), 100);
        ASSERT_GE (stage.getLastIterationCount(), 1);
    }
}

TEST (DynamicTriodeStage, AStateTheLawsCannotLeaveReturnsToRest)
{
    // One absurd sample leaves a finite state from which no later sample can be solved; holding
    // it would freeze the output for good.
    DynamicTriodeStage stage (&triodeTubeVantorIdeal, first().circuit, 44100.0);
    stage.setOutputScaling (true);
    stage.setInitialState (first().rest, true);
    stage.processSample (-1e13);
    double y = 0.0;
    // These 100 samples last about 2.3 ms, while the coupling time constant exceeds 0.5 s.
    // Ordinary decay could not get there, so the stage has to jump back to rest.
    for (int n = 0; n < 100; ++n)
        y = stage.processSample (0.0);
    EXPECT_NEAR (y, stage.getOutputScale() * first().rest[3], 1e-3);
    expectState (stage.getState(), first().rest, 1e-3);
}
