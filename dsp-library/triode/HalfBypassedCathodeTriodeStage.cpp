/*
 * Reads the two extra circuit values and derives gain and output resistance with the unbypassed
 * part of the cathode resistor acting as local feedback.
 */
#include "dsp-library/triode/HalfBypassedCathodeTriodeStage.h"

namespace VantorLib
{
HalfBypassedCathodeTriodeStage::HalfBypassedCathodeTriodeStage (const TriodeTubeModel* tubeModel, const double* circuit,
                                                                double rate)
    : BaseBypassedCathodeTriodeStage (tubeModel, circuit, rate)
{
    // Both parts must be nonzero, and they are stored before computeGain and
    // computeOutputResistance, which read unbypassedCathodeResistance.
    bypassedCathodeResistance = circuit[10];
    bypassedCathodeConductance = 1.0 / circuit[10];
    unbypassedCathodeResistance = circuit[11];
    unbypassedCathodeConductance = 1.0 / circuit[11];
    computeGain();
    computeInputCapacitance();
    computeOutputResistance();
}

void HalfBypassedCathodeTriodeStage::computeGain()
{
    gain = mu() * plateResistance / ((mu() + 1.0) * unbypassedCathodeResistance + plateResistance + tube->rp);
}

void HalfBypassedCathodeTriodeStage::computeOutputResistance()
{
    // Seen from the plate, the unbypassed resistor counts mu() + 1 times, in series with tube->rp.
    const double r = (mu() + 1.0) * unbypassedCathodeResistance + tube->rp;
    outputResistance = plateResistance * r / (r + plateResistance);
    outputScale = (outputResistance + plateLoadResistance) / plateLoadResistance;
}
} // namespace VantorLib
