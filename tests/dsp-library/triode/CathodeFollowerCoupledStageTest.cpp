/*
 * Checks a gain triode whose plate directly drives the grid of a cathode follower, with the first
 * cathode either unbypassed or bypassed. Both triodes are solved together, because the follower's
 * grid current loads the first plate. The unbypassed stage turns input voltage into output through
 * one curve. The bypassed stage has curves over the first triode's grid-cathode voltage, because
 * its cathode drifts with the signal. The output is the follower's cathode voltage after a
 * high-pass that starts from the rest value.
 */
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/triode/CathodeFollowerBypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodeFollowerUnbypassedCathodeInputStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;

namespace
{
// The bass model's input stage and the high-gain model's bypassed input stage.
const double bassInput[20] = {367, 50000,  220000, 3300,  1e7,  1e12,   0, 0, 0, 0,
                              367, 220000, 0,      47000, 1e12, 100000, 0, 0, 0, 0};
// The first ten entries describe the gain triode and the last ten the follower. Entry 11 repeats
// the first plate resistor, which feeds the follower's grid, and entry 12 is zero because the
// follower's plate sits at the supply.
const double highGainInput[20] = {367, 470000, 120000, 680,    1e7,  1e12,  0, 0, 0, 2.2e-6,
                                  367, 120000, 0,      120000, 1e12, 45000, 0, 0, 0, 0};
} // namespace

TEST (CathodeFollowerCoupledStage, RestPointBalancesBothTriodes)
{
    const CathodeFollowerUnbypassedCathodeInputStage stage (&triodeTubeKoren, bassInput, 44100.0, false);
    const CoupledOperatingPoint r = *stage.getRestOperatingPoint();
    const auto& grid = *triodeTubeKoren.gridLaw;
    const auto& plate = *triodeTubeKoren.plateLaw;
    const double ig1 = grid.current (r.gridVoltage1, r.cathodeVoltage1, r.plateVoltage1);
    const double ip1 = plate.current (r.gridVoltage1, r.cathodeVoltage1, r.plateVoltage1);
    // The first plate voltage is passed as the follower's grid voltage, and 367 V is its fixed
    // plate voltage.
    const double ig2 = grid.current (r.plateVoltage1, r.cathodeVoltage2, 367.0);
    const double ip2 = plate.current (r.plateVoltage1, r.cathodeVoltage2, 367.0);
    EXPECT_LE (std::abs ((-r.gridVoltage1 / 50000 - ig1) * 50000), 1e-6);
    EXPECT_LE (std::abs ((r.cathodeVoltage1 / 3300 - ip1 - ig1) * 3300), 1e-6);
    // The first plate resistor supplies the follower's grid current as well. Leaving ig2 out would
    // unbalance this node whenever that grid conducts.
    EXPECT_LE (std::abs (((367 - r.plateVoltage1) / 220000 - ip1 - ig2) * 220000), 1e-6);
    EXPECT_LE (std::abs ((r.cathodeVoltage2 / 47000 - ip2 - ig2) * 47000), 1e-6);
    EXPECT_EQ (r.gridVoltage2, r.plateVoltage1);
    EXPECT_EQ (r.plateVoltage2, 367.0);
    EXPECT_DOUBLE_EQ (r.plateCurrent2, ip2);
    // The filter follows the second cathode, not the first plate, since the output is taken there.
    EXPECT_EQ (stage.getCouplingHighPass().getPreviousInput(), r.cathodeVoltage2);
}

TEST (CathodeFollowerCoupledStage, SmallSignalFigures)
{
    const CathodeFollowerUnbypassedCathodeInputStage bass (&triodeTubeKoren, bassInput, 44100.0, false);
    // (62500 + 220000) / 95.08 is 2971 ohm, and in parallel with the 47k cathode resistor that
    // gives 2794.5 ohm.
    EXPECT_NEAR (bass.getOutputResistance(), 2794.52, 0.005); // as the bass model quotes it
    // The unbypassed 3300 ohm counts 95.08 times at the plate, so r is 376264 ohm and the first
    // gain about 34.7.
    const double r = 95.08 * 3300.0 + 62500.0;
    EXPECT_DOUBLE_EQ (bass.getOutputResistance (0), 220000.0 * r / (r + 220000.0));
    EXPECT_DOUBLE_EQ (bass.getGain (0), 94.08 * 220000.0 / (r + 220000.0));
    const double gain2 = 94.08 * 47000.0 / (95.08 * 47000.0 + 62500.0);
    EXPECT_DOUBLE_EQ (bass.getGain (1), gain2);
    EXPECT_DOUBLE_EQ (bass.getInputCapacitance (0), (bass.getGain (0) + 1.0) * 2.4e-12 + 2.3e-12);
    // The follower's cathode tracks its grid with a gain of 0.976, so only 2.4 percent of the
    // grid-cathode capacitance is felt. Its plate is fixed, so the other 2.4 pF counts once.
    EXPECT_DOUBLE_EQ (bass.getInputCapacitance (1), 2.4e-12 + 2.3e-12 * (1.0 - gain2));
    EXPECT_DOUBLE_EQ (bass.getOutputScale(), (bass.getOutputResistance() + 100000.0) / 100000.0);

    const CathodeFollowerBypassedCathodeInputStage bypassed (&triodeTubeKoren, highGainInput, 44100.0);
    // With the first cathode bypassed, its resistor drops out of the first triode's figures below.
    // q itself is about 1919 ohm.
    const double q = (62500.0 + 120000.0) / 95.08;
    EXPECT_DOUBLE_EQ (bypassed.getOutputResistance(), 120000.0 * q / (q + 120000.0));
    EXPECT_DOUBLE_EQ (bypassed.getOutputResistance (0), 62500.0 * 120000.0 / 182500.0);
    EXPECT_DOUBLE_EQ (bypassed.getGain (0), 94.08 * 120000.0 / 182500.0);
    EXPECT_DOUBLE_EQ (bypassed.getOutputScale(), (bypassed.getOutputResistance() + 45000.0) / 45000.0);
}

TEST (CathodeFollowerCoupledStage, WithoutCurveTheStageHoldsItsRestOutput)
{
    CathodeFollowerUnbypassedCathodeInputStage stage (&triodeTubeKoren, bassInput, 44100.0, false);
    EXPECT_EQ (stage.getTransferCurve(), nullptr);
    // The high-pass is primed with the rest voltage, so holding that voltage gives exactly zero,
    // whatever the input.
    EXPECT_EQ (stage.processSample (1.0), 0.0);
}

TEST (CathodeFollowerCoupledStage, UnbypassedCurvePassesTheRestPointAndEndsWhenTheFollowerSettles)
{
    const CathodeFollowerUnbypassedCathodeInputStage stage (&triodeTubeKoren, bassInput, 44100.0, true);
    ASSERT_NE (stage.getTransferCurve(), nullptr);
    const auto& table = stage.getTransferCurve()->getInterpolator();
    const double* x = table.getX();
    const double* y = table.getY();
    const int n = table.getCount();
    EXPECT_LT (x[0], -1.0);
    EXPECT_GT (x[n - 1], 1.0);
    // This curve is indexed by input voltage, so 0.0 is the idle stage and must give the
    // follower's rest cathode voltage.
    EXPECT_NEAR (stage.getTransferCurve()->evaluate (0.0), stage.getRestOperatingPoint()->cathodeVoltage2, 1e-6);
    // Inverting gain stage into a follower: falls from cut-off until the first grid conducts.
    for (int i = 1; i < n && x[i] <= 2.0; ++i)
        ASSERT_LE (y[i], y[i - 1]) << x[i];
    // Both ends are flat (within the sweeps' 1e-9 V stop).
    EXPECT_NEAR (y[1], y[0], 1e-6);
    // The upper end gets a wider tolerance than the lower one, 1e-3 V against 1e-6 V.
    EXPECT_NEAR (y[n - 1], y[n - 2], 1e-3);
}

TEST (CathodeFollowerCoupledStage, SaveHighPassStateIsWhereResetReturns)
{
    CathodeFollowerUnbypassedCathodeInputStage stage (&triodeTubeKoren, bassInput, 44100.0, true);
    for (int n = 0; n < 100; ++n)
        stage.processSample (0.3);
    // Moves the point that reset returns to from the construction state to the present one, here
    // after 100 samples at 0.3 V.
    stage.saveHighPassState();
    const double in = stage.getCouplingHighPass().getPreviousInput();
    const double out = stage.getCouplingHighPass().getPreviousOutput();
    // Disturbs the filter, so that reset has something to undo.
    stage.processSample (-1.0);
    stage.reset();
    EXPECT_EQ (stage.getCouplingHighPass().getPreviousInput(), in);
    EXPECT_EQ (stage.getCouplingHighPass().getPreviousOutput(), out);
}

TEST (CathodeFollowerCoupledStage, BypassedCurvesCoverTheRestBiasAndRepeatAtTheEnds)
{
    const CathodeFollowerBypassedCathodeInputStage stage (&triodeTubeKoren, highGainInput, 44100.0);
    const CoupledOperatingPoint& rest = *stage.getRestOperatingPoint();
    // These curves are indexed by grid-cathode voltage, so the idle stage sits at the rest bias
    // and not at zero.
    const double restBias = rest.gridVoltage1 - rest.cathodeVoltage1;
    const auto& table = stage.getOutputCurve().getInterpolator();
    const double* x = table.getX();
    const double* y = table.getY();
    const int n = table.getCount();
    EXPECT_LT (x[0], restBias - 1.0);
    EXPECT_GT (x[n - 1], restBias);
    EXPECT_NEAR (stage.getOutputCurve().evaluate (restBias), rest.cathodeVoltage2, 0.05);
    EXPECT_NEAR (stage.getPlateCurrentCurve().evaluate (restBias), rest.plateCurrent1, 1e-3 * rest.plateCurrent1);
    for (int i = 1; i < n; ++i)
        ASSERT_LE (y[i], y[i - 1]) << x[i];
    // The end values are repeated, so the curve is flat where it stops.
    EXPECT_NEAR (y[1], y[0], 1e-9);
    EXPECT_NEAR (y[n - 1], y[n - 2], 1e-9);

    CoupledOperatingPoint p = rest;
    const CoupledOperatingPoint before = p;
    // A failed solve has to leave the point as it was. The copy taken above is what both checked
    // voltages are compared with.
    EXPECT_FALSE (stage.solveAtGridCathodeVoltage (std::nan (""), p));
    EXPECT_EQ (p.plateVoltage1, before.plateVoltage1);
    EXPECT_EQ (p.cathodeVoltage2, before.cathodeVoltage2);
}

TEST (CathodeFollowerCoupledStage, SustainedInputShiftsTheFirstCathode)
{
    CathodeFollowerBypassedCathodeInputStage stage (&triodeTubeKoren, highGainInput, 44100.0);
    const double rest = stage.getRestOperatingPoint()->cathodeVoltage1;
    double last = rest;
    // The ten blocks last about 22.7 ms, while 680 ohm x 2.2 uF is 1.5 ms. Late blocks add very
    // little, yet the cathode must still rise in each one, as an exponential approach does.
    for (int block = 0; block < 10; ++block)
    {
        for (int n = 0; n < 100; ++n)
            stage.processSample (0.2);
        const double now = stage.getOperatingPoint()->cathodeVoltage1;
        EXPECT_GT (now, last);
        last = now;
    }
    EXPECT_GT (last - rest, 0.05);
    stage.reset();
    // Exact equality is meant: reset restores the stored rest value and does not solve for it
    // approximately.
    EXPECT_EQ (stage.getOperatingPoint()->cathodeVoltage1, rest);
}
