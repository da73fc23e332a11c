/*
 * Turns the knob values and the source resistance into the resistances and treble capacitor of the
 * tone network, then into sixth-order analogue coefficients and their digital form. Each
 * recomputation fills the inherited analogue arrays from scratch, so updateDigitalCoefficients has
 * to come last.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCrunchTonestack.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareToneStackCoefficients.h"

namespace VantorLib
{
FenwrightPurpleNightmareCrunchTonestack::FenwrightPurpleNightmareCrunchTonestack (double rs, float rate)
    : ParametricIIRFilter<double, 6, 5, TDFII> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void FenwrightPurpleNightmareCrunchTonestack::computeCoefficients()
{
    static constexpr double trebleCapacitor[2] = {2.5e-10, 5e-10};
    const double cSw = trebleCapacitor[switchPosition (parameterValues[0])];
    const double p1 = kneePotTaper (unitKnob (parameterValues[1]), 0.1f, 1.8f);
    const double p2 = kneePotTaper (unitKnob (parameterValues[2]), 0.55f, 0.9f);
    const double p3 = kneePotTaper (unitKnob (parameterValues[3]), 0.45f, 1.1f);
    const double p4 = kneePotTaper (unitKnob (parameterValues[4]), 0.1f, 1.8f);

    // Bass knob 0.5 tapers to p1 = 0.1 and gives about 110 kOhm; knob 1 gives p1 = 1 and 1.01
    // MOhm.
    const double rBass = p1 * 1000000.0 + 10000.0;
    const double rMid = p2 * 25000.0 + 1.0;
    const double rTrebleA = (1.0 - p3) * 250000.0 + 1.0;
    const double rTrebleB = 250000.0 * p3 + 1.0;
    const double rVolumeA = (1.0 - p4) * 500000.0;
    const double rVolumeB = p4 * 500000.0;

    FenwrightPurpleNightmareToneStackCoefficients::crunch (sourceResistance, cSw, rBass, rMid, rTrebleA, rTrebleB,
                                                           rVolumeA, rVolumeB, analogDenominator, analogNumerator);
    // Set before the transform: with no s^0 term DC is blocked, and with no s^6 term the response
    // falls to zero at infinite frequency.
    analogNumerator[0] = 0.0;
    analogNumerator[6] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib
