/*
 * Covers the stage whose load feeds back to its grid through a resistor. The rest point is checked
 * by summing currents at each node, and the small-signal figures by formula. The curve is checked
 * for its direction, its slope around zero and its flat ends. Finally the feedback resistor is
 * opened, and the stage has to match the plain unbypassed one.
 */
#include "dsp-library/triode/UnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;

namespace
{
// The lead model's sixth stage: 1 M from the load back to the grid.
const double leadSixth[10] = {380, 500000, 100000, 2200, 500000, 1e12, 0, 1e-6, 0, 1e6};
} // namespace

TEST (LoadToGridFeedbackTriodeStage, RestPointIncludesTheFeedbackPath)
{
    const UnbypassedCathodeWithLoadToGridFeedbackTriodeStage stage (&triodeTubeKoren, leadSixth, 0, 44100.0);
    const OperatingPoint r = *stage.getRestOperatingPoint();
    const double ip = triodeTubeKoren.plateLaw->current (r.gridVoltage, r.cathodeVoltage, r.plateVoltage);
    const double ig = triodeTubeKoren.gridLaw->current (r.gridVoltage, r.cathodeVoltage, r.plateVoltage);
    EXPECT_LE (std::abs (((380 - r.plateVoltage) / 100000 - ip) * 100000), 1e-6);
    // At rest the coupling capacitor blocks the plate, so the feedback path is just 1 M plus the
    // 500 k load to ground: 1.5e6 ohm.
    EXPECT_LE (std::abs ((-r.gridVoltage / 500000 - ig - r.gridVoltage / 1.5e6) * 500000), 1e-6);
    EXPECT_LE (std::abs ((r.cathodeVoltage / 2200 - ip - ig) * 2200), 1e-6);
    EXPECT_EQ (stage.getCouplingHighPass().getPreviousInput(), r.plateVoltage);
}

TEST (LoadToGridFeedbackTriodeStage, SmallSignalFigures)
{
    const UnbypassedCathodeWithLoadToGridFeedbackTriodeStage plate (&triodeTubeKoren, leadSixth, 0, 44100.0);
    EXPECT_NEAR (plate.getOutputResistance(), 12975.6, 0.05);
    EXPECT_DOUBLE_EQ (plate.getOutputScale(), (plate.getOutputResistance() + 500000.0) / 500000.0);
    double withCathodeLoad[10];
    std::copy (leadSixth, leadSixth + 10, withCathodeLoad);
    // Index 5 is the cathode load; at its usual 1e12 the scale could not be told from 1.
    withCathodeLoad[5] = 50000.0;
    const UnbypassedCathodeWithLoadToGridFeedbackTriodeStage cathode (&triodeTubeKoren, withCathodeLoad, 1, 44100.0);
    // g is the 1 M feedback resistor in series with 500 k. Beside the 100 k plate resistor it
    // makes 93750 ohm, so h is 156250 / 95.08, about 1643 ohm, and 2200 in parallel gives about
    // 941.
    const double g = 1.5e6, h = (62500.0 + 100000.0 * g / (g + 100000.0)) / 95.08;
    EXPECT_DOUBLE_EQ (cathode.getOutputResistance(), 2200.0 * h / (2200.0 + h));
    EXPECT_DOUBLE_EQ (cathode.getOutputScale(), (cathode.getOutputResistance() + 50000.0) / 50000.0);
}

TEST (LoadToGridFeedbackTriodeStage, CurveFallsAndHoldsItsEnds)
{
    UnbypassedCathodeWithLoadToGridFeedbackTriodeStage stage (&triodeTubeKoren, leadSixth, 0, 44100.0);
    const auto& table = stage.getTransferCurve().getInterpolator();
    const double* x = table.getX();
    const double* y = table.getY();
    const int n = table.getCount();
    for (int i = 1; i < n; ++i)
        ASSERT_LE (y[i], y[i - 1]) << x[i];
    // Outside the table the end values are returned unchanged, so exact equality is right here.
    // Extending the last slope would fail at these distances wherever the end is not flat.
    EXPECT_EQ (stage.getTransferCurve().evaluate (x[0] - 100.0), y[0]);
    EXPECT_EQ (stage.getTransferCurve().evaluate (x[n - 1] + 1e4), y[n - 1]);
    EXPECT_NEAR (stage.getTransferCurve().evaluate (0.0), stage.getRestOperatingPoint()->plateVoltage, 1e-6);
    // Shunt feedback: about -Rf / Rs for small signals.
    const double slope = (stage.getTransferCurve().evaluate (0.05) - stage.getTransferCurve().evaluate (-0.05)) / 0.1;
    // Rf / Rs is 1e6 / 500000 = 2. That is the limit for unlimited gain; the tube's finite gain
    // keeps the slope short of it.
    EXPECT_LT (slope, -1.5);
    EXPECT_GT (slope, -2.0);
    // Hard drive saturates flat instead of following a line.
    const double high = stage.getTransferCurve().evaluate (x[n - 1] + 500.0);
    // Even 500 V past the table the plate may neither drop below ground nor climb back to its rest
    // voltage.
    EXPECT_GE (high, 0.0);
    EXPECT_LT (high, stage.getRestOperatingPoint()->plateVoltage);
}

TEST (LoadToGridFeedbackTriodeStage, WithoutFeedbackItIsTheUnbypassedStage)
{
    double open[10];
    std::copy (leadSixth, leadSixth + 10, open);
    // Index 9 is the feedback resistor. At 1e12 it carries practically no current, and the other
    // nine values mean the same to both stages.
    open[9] = 1e12;
    const UnbypassedCathodeWithLoadToGridFeedbackTriodeStage feedback (&triodeTubeKoren, open, 0, 44100.0);
    const UnbypassedCathodeTriodeStage plain (&triodeTubeKoren, open, 0, 44100.0);
    EXPECT_NEAR (feedback.getRestOperatingPoint()->plateVoltage, plain.getRestOperatingPoint()->plateVoltage, 1e-3);
    // The inputs run from towards cut-off to positive grid voltages, so the agreement covers the
    // bend of the curve as well as the rest point.
    for (double x : {-5.0, -2.0, -0.5, 0.0, 0.5, 1.0, 2.0})
        EXPECT_NEAR (feedback.getTransferCurve().evaluate (x), plain.getTransferCurve().evaluate (x), 0.05) << x;
}
