/*
 * Works out gain and output resistance for a cathode that the capacitor holds steady, so no
 * cathode resistor appears in either formula.
 */
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"

namespace VantorLib
{
FullyBypassedCathodeTriodeStage::FullyBypassedCathodeTriodeStage (const TriodeTubeModel* tubeModel,
                                                                  const double* circuit, double rate)
    : BaseBypassedCathodeTriodeStage (tubeModel, circuit, rate)
{
    computeGain();
    computeInputCapacitance();
    computeOutputResistance();
}

void FullyBypassedCathodeTriodeStage::computeGain()
{
    gain = mu() * plateResistance / (plateResistance + tube->rp);
}

void FullyBypassedCathodeTriodeStage::computeOutputResistance()
{
    outputResistance = tube->rp * plateResistance / (tube->rp + plateResistance);
    // Inverse of the divider formed by outputResistance and plateLoadResistance: 50 k into 100 k
    // gives 1.5.
    outputScale = (outputResistance + plateLoadResistance) / plateLoadResistance;
}
} // namespace VantorLib
