/*
 * Runs the same checks over several common-cathode circuits, some with a fully and one with a half
 * bypassed cathode. Each test builds a fresh stage from its case, then compares the rest point,
 * load line, high-pass and input capacitance with values worked out from the circuit array and the
 * tube's own current laws. The operating point reached at construction is the reference for the
 * rest, so a wrong rest point tends to fail several tests at once. A final test compares one
 * circuit with fixed settled voltages.
 */
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/HalfBypassedCathodeTriodeStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace VantorLib;

namespace
{
// Circuits of the amplifier models' common-cathode stages (bypassed entries 9 to 11 where used).
struct BaseCase
{
    const char* name;
    const TriodeTubeModel* tube;
    // As used below, entry 0 is the supply, 1 the grid resistor, 2 the plate resistor, 3 the
    // cathode resistor, 4 the load and 6 a capacitance added between grid and plate. Entries left
    // out of an initializer are zero.
    double circuit[12];
    // Takes the case itself, so the shared tests can build either stage class without knowing
    // which one it is.
    std::function<std::unique_ptr<BaseTriodeStage> (const BaseCase&)> make;
};

std::unique_ptr<BaseTriodeStage> fully (const BaseCase& c)
{
    return std::make_unique<FullyBypassedCathodeTriodeStage> (c.tube, c.circuit, 44100.0);
}

std::unique_ptr<BaseTriodeStage> half (const BaseCase& c)
{
    return std::make_unique<HalfBypassedCathodeTriodeStage> (c.tube, c.circuit, 44100.0);
}

const BaseCase baseCases[] = {
    {"HighGainFirst", &triodeTubeKoren, {309, 73000, 180000, 1800, 500000, 1e12, 2.2e-11, 2.2e-8, 0, 4.7e-6}, fully},
    {"LeadA", &triodeTubeVantorIdeal, {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6}, fully},
    {"CleanSecond", &triodeTubeVantor, {383, 48000, 180000, 1500, 112500, 1e12, 0, 0, 0, 1e-5}, fully},
    {"LeadThird", &triodeTubeKoren, {309, 60000, 100000, 3000, 470000, 1e12, 0, 2.2e-8, 0, 2.2e-6, 1500, 1500}, half},
};

class BaseTriodeStageCases : public testing::TestWithParam<BaseCase>
{
};
} // namespace

TEST_P (BaseTriodeStageCases, RestPointBalancesTheThreeNodes)
{
    const auto& c = GetParam();
    const auto stage = c.make (c);
    const OperatingPoint r = *stage->getRestOperatingPoint();
    const double ip = c.tube->plateLaw->current (r.gridVoltage, r.cathodeVoltage, r.plateVoltage);
    const double ig = c.tube->gridLaw->current (r.gridVoltage, r.cathodeVoltage, r.plateVoltage);
    // Residual currents through each node's own resistor, as volts.
    EXPECT_LE (std::abs (((c.circuit[0] - r.plateVoltage) / c.circuit[2] - ip) * c.circuit[2]), 1e-6);
    // Grid current comes from ground through the grid resistor, so conduction pulls the grid below
    // zero.
    EXPECT_LE (std::abs ((-r.gridVoltage / c.circuit[1] - ig) * c.circuit[1]), 1e-6);
    // The cathode resistor carries plate and grid current together.
    EXPECT_LE (std::abs ((r.cathodeVoltage / c.circuit[3] - ip - ig) * c.circuit[3]), 1e-6);
    // The stored currents follow from the node voltages and resistors, not from the tube laws,
    // hence the near-exact comparison.
    EXPECT_DOUBLE_EQ (r.plateCurrent, (c.circuit[0] - r.plateVoltage) / c.circuit[2]);
    EXPECT_DOUBLE_EQ (r.gridCurrent, r.cathodeVoltage / c.circuit[3] - r.plateCurrent);
    EXPECT_GT (r.plateVoltage, 0.0);
    EXPECT_LT (r.plateVoltage, c.circuit[0]);
    // Right after construction the running state is the rest point, bit for bit, and both getters
    // return the same object.
    EXPECT_EQ (stage->getState(), stage->getOperatingPoint());
    EXPECT_EQ (std::memcmp (stage->getState(), &r, sizeof r), 0);
}

TEST_P (BaseTriodeStageCases, LoadLineRunsThroughCutoffAndRest)
{
    const auto& c = GetParam();
    const auto stage = c.make (c);
    const OperatingPoint& cut = stage->getLoadedCutoffPoint();
    const OperatingPoint& r = *stage->getRestOperatingPoint();
    EXPECT_EQ (cut.plateCurrent, 0.0);
    EXPECT_EQ (cut.gridCurrent, 0.0);
    // In cut-off the plate sits on the divider of plate resistor and load around the rest voltage.
    const double gP = 1.0 / c.circuit[2], gL = 1.0 / c.circuit[4];
    // For HighGainFirst the supply weighs 500/680 = 0.735 and the rest voltage 0.265, so the plate
    // stops short of the full 309 V.
    EXPECT_NEAR (cut.plateVoltage, (c.circuit[0] * gP + r.plateVoltage * gL) / (gP + gL), 1e-6);
    EXPECT_LT (stage->getLoadedSlope(), 0.0);
    // The slope is current per volt and negative, so dividing the rest current by it moves down
    // from the cut-off voltage to the rest voltage.
    const double restPlateCathode =
        stage->getLoadedCutoffPlateCathodeVoltage() + r.plateCurrent / stage->getLoadedSlope();
    EXPECT_NEAR (restPlateCathode, r.plateVoltage - r.cathodeVoltage, 1e-9 * c.circuit[0]);
}

TEST_P (BaseTriodeStageCases, HighPassStartsAtTheRestPlateVoltage)
{
    const auto& c = GetParam();
    const auto stage = c.make (c);
    const CouplingHighPass& hp = stage->getCouplingHighPass();
    // With the resting plate voltage as previous input, an idle stage presents no jump to the
    // filter and its output stays at zero.
    EXPECT_EQ (hp.getPreviousInput(), stage->getRestOperatingPoint()->plateVoltage);
    EXPECT_EQ (hp.getPreviousOutput(), 0.0);
    EXPECT_EQ (hp.getCutoffFrequency(), 10.0);
}

TEST_P (BaseTriodeStageCases, SetSampleRateRetunesOnlyTheHighPass)
{
    const auto& c = GetParam();
    const auto stage = c.make (c);
    const OperatingPoint rest = *stage->getRestOperatingPoint();
    const double rOut = stage->getOutputResistance(), cIn = stage->getInputCapacitance();
    const double before = stage->getCouplingHighPass().getCoefficient();
    stage->setSampleRate (88200.0);
    EXPECT_EQ (stage->getSampleRate(), 88200.0);
    // At 88200 Hz k is about 1403.7 and the coefficient 0.99929, against 0.99858 at 44100 Hz,
    // which is why it must rise.
    const double k = 88200.0 / (2.0 * M_PI * 10.0);
    EXPECT_NEAR (stage->getCouplingHighPass().getCoefficient(), k / (1.0 + k), 1e-15);
    EXPECT_GT (stage->getCouplingHighPass().getCoefficient(), before);
    // Retuning keeps the filter's memory, since losing the plate voltage here would put a large
    // step into the next sample.
    EXPECT_EQ (stage->getCouplingHighPass().getPreviousInput(), rest.plateVoltage);
    EXPECT_EQ (std::memcmp (stage->getRestOperatingPoint(), &rest, sizeof rest), 0);
    EXPECT_EQ (stage->getOutputResistance(), rOut);
    EXPECT_EQ (stage->getInputCapacitance(), cIn);
}

TEST_P (BaseTriodeStageCases, MillerInputCapacitance)
{
    const auto& c = GetParam();
    const auto stage = c.make (c);
    // The plate moves against the grid, so capacitance between them counts gain + 1 times. For
    // HighGainFirst, 70.8 x 24.4 pF + 2.3 pF is about 1.73 nF.
    const double expected = (stage->getGain() + 1.0) * (c.tube->cGP + c.circuit[6]) + c.tube->cGK;
    EXPECT_DOUBLE_EQ (stage->getInputCapacitance(), expected);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Circuits, BaseTriodeStageCases, testing::ValuesIn (baseCases),
                          [] (const testing::TestParamInfo<BaseCase>& i) { return std::string (i.param.name); });

TEST (BaseTriodeStage, RestPointMatchesTheSettledDynamicStageOfTheSameCircuit)
{
    // The lead model's first stage settles at plate 169.5268 V, cathode 1.477435 V.
    const double a[10] = {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6};
    const FullyBypassedCathodeTriodeStage stage (&triodeTubeVantorIdeal, a, 44100.0);
    // The plate gets the looser tolerance because a current error moves it 210000 / 1820, about
    // 115 times, as far as the cathode.
    EXPECT_NEAR (stage.getRestOperatingPoint()->plateVoltage, 169.52678119765918, 1e-5);
    EXPECT_NEAR (stage.getRestOperatingPoint()->cathodeVoltage, 1.4774345629585617, 1e-7);
}
