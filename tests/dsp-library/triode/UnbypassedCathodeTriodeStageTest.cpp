/*
 * Runs one set of checks over five circuits, four taken at the plate and one at the cathode. The
 * first test compares the small-signal figures with quoted or calculated values. The second
 * examines the tabulated transfer curve and ties it to the rest point and to the coupling
 * high-pass, which must agree on the voltage at zero input.
 */
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"
#include "dsp-library/devices/DeviceConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace VantorLib;

namespace
{
struct UnbypassedCase
{
    const char* name;
    double circuit[9];
    // 0 takes the output at the plate, 1 at the cathode; it also decides which load resistor
    // counts.
    int node;
    double outputResistance; // as the amplifier models quote it
};

// BassGain by hand: 62500 + 95.08 * 1500 = 205120 ohm into the plate, in parallel with 47000,
// gives 38238.3. From the cathode, (62500 + 47000) / 95.08 in parallel with 1500 gives 651.48.
const UnbypassedCase unbypassedCases[] = {
    {"BassGain", {367, 300000, 47000, 1500, 500000, 1e12, 0, 1e-6, 0}, 0, 38238.30},
    {"LeadThird", {340, 38461.5, 100000, 39000, 330000, 1e12, 0, 1e-6, 0}, 0, 97416.4},
    {"LeadFifth", {380, 48672.6, 220000, 2200, 2e6, 1e12, 0, 1e-6, 0}, 0, 121561.2},
    {"LeadSeventh", {380, 1000, 68000, 3300, 2e6, 1e12, 0, 1e-6, 0}, 0, 57591.8},
    {"BassGainCathode", {367, 300000, 47000, 1500, 500000, 100000, 0, 1e-6, 0}, 1, 651.48},
};

class UnbypassedCases : public testing::TestWithParam<UnbypassedCase>
{
};
} // namespace

TEST_P (UnbypassedCases, OutputResistanceAndScaleOfTheChosenNode)
{
    const auto& c = GetParam();
    const UnbypassedCathodeTriodeStage stage (&triodeTubeKoren, c.circuit, c.node, 44100.0);
    EXPECT_NEAR (stage.getOutputResistance(), c.outputResistance, 0.05);
    // Index 4 loads the plate and index 5 the cathode. For BassGain the scale is 538238.3 /
    // 500000, about 1.076.
    const double load = c.node == 1 ? c.circuit[5] : c.circuit[4];
    EXPECT_DOUBLE_EQ (stage.getOutputScale(), (stage.getOutputResistance() + load) / load);
    EXPECT_DOUBLE_EQ (stage.getGain(),
                      94.08 * c.circuit[2] / (95.08 * c.circuit[3] + c.circuit[2] + triodeTubeKoren.rp));
}

TEST_P (UnbypassedCases, CurveIsMonotoneAndPassesTheRestPoint)
{
    const auto& c = GetParam();
    const UnbypassedCathodeTriodeStage stage (&triodeTubeKoren, c.circuit, c.node, 44100.0);
    const OperatingPoint& rest = *stage.getRestOperatingPoint();
    const double restNode = c.node == 1 ? rest.cathodeVoltage : rest.plateVoltage;
    const auto& table = stage.getTransferCurve().getInterpolator();
    const double* x = table.getX();
    const double* y = table.getY();
    const int n = table.getCount();
    ASSERT_GT (n, 10);
    EXPECT_LT (x[0], 0.0);
    EXPECT_GT (x[n - 1], 0.0);
    EXPECT_LE (x[n - 1], c.circuit[0] + 0.1 + 1e-9); // the upward sweep ends at the supply
    EXPECT_NEAR (stage.getTransferCurve().evaluate (0.0), restNode, 1e-6);
    // The filter starts with the rest voltage as its previous input; otherwise the first silent
    // sample would look like a step of the whole plate voltage.
    EXPECT_EQ (stage.getCouplingHighPass().getPreviousInput(), restNode);
    // The plate falls and the cathode rises with the grid (until heavy grid conduction, where
    // the grid takes over the cathode current).
    const double sign = c.node == 1 ? 1.0 : -1.0;
    for (int i = 1; i < n && x[i] <= 10.0; ++i)
        ASSERT_GE (sign * (y[i] - y[i - 1]), 0.0) << x[i];
    // Deep cut-off: the first two points agree, so the extrapolation holds the cut-off value.
    EXPECT_NEAR (y[0], y[1], 1e-9);
    // Any slope between the first two points is magnified far outside the table: 1e-9 V over 0.1 V
    // would grow to 1e-4 V at -10000 V.
    EXPECT_NEAR (stage.getTransferCurve().evaluate (-1e4), y[0], 1e-4);
}

INSTANTIATE_TEST_SUITE_P (Circuits, UnbypassedCases, testing::ValuesIn (unbypassedCases),
                          [] (const testing::TestParamInfo<UnbypassedCase>& i) { return std::string (i.param.name); });
