/*
 * Checks the figures, tables and time behaviour of common-cathode stages whose cathode resistor is
 * bypassed wholly or in part. Gain and resistances are compared with the textbook triode formulas,
 * using an amplification factor of 94.08 and a plate resistance of 62500 ohm. The plate current
 * table, indexed by grid-cathode voltage, is checked against the separately solved rest point. The
 * last tests run processSample and read the cathode voltage from the operating point, which
 * carries the slow bias shift from one sample to the next until reset.
 */
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/HalfBypassedCathodeTriodeStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;

namespace
{
const double highGainFirst[10] = {309, 73000, 180000, 1800, 500000, 1e12, 2.2e-11, 2.2e-8, 0, 4.7e-6};
// The last two entries split the 3000 ohm cathode resistor into equal halves. Only one of them
// enters the small-signal gain.
const double leadThird[12] = {309, 60000, 100000, 3000, 470000, 1e12, 0, 2.2e-8, 0, 2.2e-6, 1500, 1500};
} // namespace

TEST (BypassedCathodeTriodeStage, SmallSignalFigures)
{
    // The lead model's reference stages report Rp || rp: 48165.1, 38461.5 and 48672.6 ohm.
    const double a[10] = {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6};
    const double b[10] = {340, 470000, 100000, 1820, 1.47e6, 1e12, 0, 1e-6, 0, 1e-6};
    const double c[10] = {380, 220000, 220000, 1820, 1.1e6, 1e12, 0, 1e-6, 0, 1e-6};
    EXPECT_NEAR (FullyBypassedCathodeTriodeStage (&triodeTubeKoren, a, 44100.0).getOutputResistance(), 48165.1, 0.05);
    EXPECT_NEAR (FullyBypassedCathodeTriodeStage (&triodeTubeKoren, b, 44100.0).getOutputResistance(), 38461.5, 0.05);
    EXPECT_NEAR (FullyBypassedCathodeTriodeStage (&triodeTubeKoren, c, 44100.0).getOutputResistance(), 48672.6, 0.05);

    const FullyBypassedCathodeTriodeStage fully (&triodeTubeKoren, highGainFirst, 44100.0);
    // A fully bypassed cathode adds no feedback, so the gain is 94.08 x 180000 / 242500, about
    // 69.8. The load is left out.
    EXPECT_DOUBLE_EQ (fully.getGain(), 94.08 * 180000.0 / (180000.0 + 62500.0));
    // Cancels the divider formed by output resistance and load. Here the factor is about 1.093.
    EXPECT_DOUBLE_EQ (fully.getOutputScale(), (fully.getOutputResistance() + 500000.0) / 500000.0);

    const HalfBypassedCathodeTriodeStage half (&triodeTubeKoren, leadThird, 44100.0);
    // The unbypassed 1500 ohm appears at the plate multiplied by 95.08, giving 205120 ohm in all
    // and cutting the gain to about 30.8.
    const double r = 95.08 * 1500.0 + 62500.0;
    EXPECT_DOUBLE_EQ (half.getGain(), 94.08 * 100000.0 / (r + 100000.0));
    EXPECT_DOUBLE_EQ (half.getOutputResistance(), 100000.0 * r / (r + 100000.0));
    EXPECT_DOUBLE_EQ (half.getOutputScale(), (half.getOutputResistance() + 470000.0) / 470000.0);
}

TEST (BypassedCathodeTriodeStage, PlateCurrentCurveCoversTheRestPointAndRises)
{
    const FullyBypassedCathodeTriodeStage stage (&triodeTubeKoren, highGainFirst, 44100.0);
    const OperatingPoint& rest = *stage.getRestOperatingPoint();
    const auto& table = stage.getPlateCurrentCurve().getInterpolator();
    const double restBias = rest.gridVoltage - rest.cathodeVoltage;
    const double* x = table.getX();
    const double* y = table.getY();
    const int n = table.getCount();
    // The table reaches more than 1 V to each side of the rounded rest bias in steps of 0.1 V,
    // which takes more than 20 points.
    ASSERT_GT (n, 20);
    EXPECT_LT (x[0], std::round (restBias) - 1.0);
    EXPECT_GT (x[n - 1], std::round (restBias) + 1.0);
    EXPECT_NEAR (x[1] - x[0], 0.1, 1e-12);
    EXPECT_NEAR (y[0], 0.0, 1e-9); // cut-off at the low end
    // Rising from cut-off up to grid conduction; beyond it the grid takes over the current.
    for (int i = 1; i < n && x[i] <= 0.0; ++i)
        EXPECT_GE (y[i], y[i - 1]) << x[i];
    // The rest bias need not fall on a table point, so 0.1 percent is allowed for interpolation.
    EXPECT_NEAR (stage.getPlateCurrentCurve().evaluate (restBias), rest.plateCurrent, 1e-3 * rest.plateCurrent);
}

TEST (BypassedCathodeTriodeStage, GridCathodeSolveRestoresItsPointOnFailure)
{
    const FullyBypassedCathodeTriodeStage stage (&triodeTubeKoren, highGainFirst, 44100.0);
    OperatingPoint p = *stage.getRestOperatingPoint();
    // The solver works in place: the point passed in is the starting guess and receives the
    // solution.
    ASSERT_TRUE (stage.solveAtGridCathodeVoltage (-1.0, p));
    EXPECT_NEAR (p.gridVoltage - p.cathodeVoltage, -1.0, 1e-6);
    const OperatingPoint before = p;
    // No solution exists for NaN. Had any NaN been left in the point, the equality checks below
    // would fail, since NaN equals nothing.
    EXPECT_FALSE (stage.solveAtGridCathodeVoltage (std::nan (""), p));
    EXPECT_EQ (p.gridVoltage, before.gridVoltage);
    EXPECT_EQ (p.cathodeVoltage, before.cathodeVoltage);
    EXPECT_EQ (p.plateVoltage, before.plateVoltage);
}

TEST (BypassedCathodeTriodeStage, StepShiftsTheBiasWithTheCathodeTimeConstant)
{
    FullyBypassedCathodeTriodeStage stage (&triodeTubeKoren, highGainFirst, 44100.0);
    const double restCathode = stage.getRestOperatingPoint()->cathodeVoltage;
    const double tau = 1800.0 * 4.7e-6; // 8.46 ms
    const double first = stage.processSample (0.5);
    EXPECT_LT (first, -1.0); // inverting
    // Feed the step for a few time constants and watch the bias follow.
    double y = first;
    const int nTau = static_cast<int> (tau * 44100.0);
    // nTau is 373 samples, so this runs for about 34 ms, long enough for the bias to settle.
    for (int n = 1; n < 4 * nTau; ++n)
        y = stage.processSample (0.5);
    const double settledCathode = stage.getOperatingPoint()->cathodeVoltage;
    EXPECT_GT (settledCathode, restCathode + 0.2);
    // Both values are negative, so the greater one is the smaller swing.
    EXPECT_GT (y, first * 0.8); // the step's magnitude shrinks (on top of the 10 Hz decay)

    // The capacitor charges through the cathode resistor in parallel with the tube's cathode
    // impedance (rp + Rp || RL) / (mu + 1).
    const double rPlate = 180000.0 * 500000.0 / 680000.0;
    const double rTube = (62500.0 + rPlate) / 95.08;
    const double tauEffective = 1800.0 * rTube / (1800.0 + rTube) * 4.7e-6;
    // The cathode has to start from its rest voltage again, or the fraction measured below would
    // be close to 1 from the outset.
    stage.reset();
    for (int n = 0; n < nTau; ++n)
        stage.processSample (0.5);
    const double fraction = (stage.getOperatingPoint()->cathodeVoltage - restCathode) / (settledCathode - restCathode);
    EXPECT_NEAR (fraction, 1.0 - std::exp (-nTau / 44100.0 / tauEffective), 0.04);
}

TEST (BypassedCathodeTriodeStage, DeepCutoffFollowsTheExtrapolationToTheCutoffVoltage)
{
    FullyBypassedCathodeTriodeStage stage (&triodeTubeKoren, highGainFirst, 44100.0);
    // With a 309 V supply and a factor of 94.08 the tube stops conducting a few volts below the
    // cathode, so -200 V lies far past that point.
    stage.processSample (-200.0);
    const OperatingPoint& s = *stage.getOperatingPoint();
    // 1e-7 A across the 180k plate resistor is only 0.018 V.
    EXPECT_NEAR (s.plateCurrent, 0.0, 1e-7);
    EXPECT_EQ (s.gridCurrent, 0.0);
}
