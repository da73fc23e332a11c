/*
 * Checks the cathodyne stage against circuit arithmetic written out by hand. One circuit is nearly
 * a cathode follower, the other splits its load equally between plate and cathode side. Rest point
 * and resistances are compared with formulas, while the transfer curve is judged by its slope,
 * range and direction. The constructor's node argument picks the output: 0 is the plate, 1 the
 * cathode, 2 the junction below the cathode resistor.
 */
#include "dsp-library/triode/CathodyneStage.h"
#include "dsp-library/devices/DeviceConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace VantorLib;

namespace
{
// The lead model's phase inverter: 100 ohm plate resistor, cathode output into 50 k.
const double leadInverter[13] = {380, 10000, 1e6, 100, 1000, 100000, 50000, 1e12, 1e12, 0, 0, 0, 0};
// A balanced split load (22 k in the plate and below the cathode).
const double balanced[13] = {383, 10000, 1000000, 22000, 470, 22000, 100000, 1e12, 1e12, 0, 0, 0, 0};
} // namespace

TEST (CathodyneStage, RestPointBalancesTheFourNodes)
{
    const CathodyneStage stage (&triodeTubeKoren, balanced, 1, 44100.0);
    const CathodyneOperatingPoint r = *stage.getRestOperatingPoint();
    const double ip = triodeTubeKoren.plateLaw->current (r.gridVoltage, r.cathodeVoltage, r.plateVoltage);
    const double ig = triodeTubeKoren.gridLaw->current (r.gridVoltage, r.cathodeVoltage, r.plateVoltage);
    // Node currents must cancel. Multiplying by a resistance at the node turns the remainder into
    // volts, so 1e-6 is a voltage limit. The 1 M grid leak returns to the junction, not to ground,
    // which is why the junction voltage enters the grid equation.
    EXPECT_LE (std::abs ((-r.gridVoltage / 10000 - ig - (r.gridVoltage - r.junctionVoltage) / 1e6) * 10000), 1e-6);
    EXPECT_LE (std::abs (((r.cathodeVoltage - r.junctionVoltage) / 470 - ip - ig) * 470), 1e-6);
    EXPECT_LE (std::abs (((r.gridVoltage - r.junctionVoltage) / 1e6 + (r.cathodeVoltage - r.junctionVoltage) / 470 -
                          r.junctionVoltage / 22000) *
                         22000),
               1e-6);
    EXPECT_LE (std::abs (((383 - r.plateVoltage) / 22000 - ip) * 22000), 1e-6);
    // The reported currents are tied to the resistor drops, not to the tube laws; grid current is
    // what the cathode resistor carries beyond the plate current.
    EXPECT_DOUBLE_EQ (r.plateCurrent, (383 - r.plateVoltage) / 22000);
    EXPECT_DOUBLE_EQ (r.gridCurrent, (r.cathodeVoltage - r.junctionVoltage) / 470 - r.plateCurrent);
}

TEST (CathodyneStage, OutputResistancesOfTheThreeNodes)
{
    const CathodyneStage lead (&triodeTubeKoren, leadInverter, 1, 44100.0);
    EXPECT_NEAR (lead.getOutputResistance(), 654.1, 0.05); // as the lead model quotes it
    for (int node : {0, 1, 2})
    {
        const CathodyneStage stage (&triodeTubeKoren, balanced, node, 44100.0);
        // With mu 94.08 and ra 62500, f is the resistance looking into the plate (about 2.2 M) and
        // b that looking into the cathode (84500 / 95.08, about 889 ohm). In parallel with 22470
        // ohm, b gives about 855 ohm.
        const double f = 95.08 * 22470.0 + 62500.0, b = (62500.0 + 22000.0) / 95.08;
        EXPECT_DOUBLE_EQ (stage.getPlateOutputResistance(), 22000.0 * f / (f + 22000.0));
        EXPECT_DOUBLE_EQ (stage.getCathodeOutputResistance(), b * 22470.0 / (b + 22470.0));
        EXPECT_DOUBLE_EQ (stage.getJunctionOutputResistance(), 22000.0 * (b + 470.0) / (22000.0 + b + 470.0));
        // The general getter reports the cathode's resistance whichever node is chosen; the scale
        // below does follow the node.
        EXPECT_EQ (stage.getOutputResistance(), stage.getCathodeOutputResistance()) << node;
        const double z[3] = {stage.getPlateOutputResistance(), stage.getCathodeOutputResistance(),
                             stage.getJunctionOutputResistance()};
        const double load[3] = {1e12, 100000, 1e12};
        EXPECT_DOUBLE_EQ (stage.getOutputScale(), (z[node] + load[node]) / load[node]);
        EXPECT_DOUBLE_EQ (stage.getGain(), 94.08 * 22000.0 / (95.08 * 22470.0 + 22000.0 + 62500.0));
    }
}

TEST (CathodyneStage, SmallPlateResistorMakesACathodeFollower)
{
    double unloaded[13];
    std::copy (leadInverter, leadInverter + 13, unloaded);
    // Index 6 is the cathode load. Left at 50 k, the scale would be about 1.013 and miss the last
    // check.
    unloaded[6] = 1e12;
    const CathodyneStage stage (&triodeTubeKoren, unloaded, 1, 44100.0);
    const TransferCurve& curve = stage.getTransferCurve();
    // Just below 1, rising towards it with the current (the law's own plate resistance falls).
    double previous = 0.0;
    for (double x : {-2.0, 0.0, 5.0, 20.0, 50.0})
    {
        // The two inputs are 1 V apart, so the difference is already the slope in volts per volt.
        const double slope = (curve.evaluate (x + 0.5) - curve.evaluate (x - 0.5));
        EXPECT_GT (slope, 0.85) << x;
        EXPECT_LT (slope, 1.0) << x;
        EXPECT_GT (slope, previous) << x;
        previous = slope;
    }
    EXPECT_NEAR (stage.getOutputScale(), 1.0, 1e-6);
}

TEST (CathodyneStage, TableFollowsTheJunctionToTheSupplyBounds)
{
    // The grid leak keeps moving the junction with the input, so neither sweep ends before the
    // input reaches the supply voltage.
    const CathodyneStage stage (&triodeTubeKoren, leadInverter, 1, 44100.0);
    const auto& table = stage.getTransferCurve().getInterpolator();
    const int n = table.getCount();
    EXPECT_NEAR (table.getX()[0], -380.0, 0.1 + 1e-9);
    EXPECT_NEAR (table.getX()[n - 1], 380.0, 0.1 + 1e-9);
    const double* y = table.getY();
    for (int i = 1; i < n; ++i)
        ASSERT_GE (y[i], y[i - 1]) << table.getX()[i];
}
