/*
 * Turns the five knob values of a passive tone network into a fourth-order analogue transfer
 * function, then into digital coefficients. computeCoefficients splits each pot into the
 * resistances on either side of its wiper, hands them to the coefficient formulas with the source
 * resistance, and converts the finished analogue set last.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadTonestack.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareToneStackCoefficients.h"

namespace VantorLib
{
FenwrightPurpleNightmareLeadTonestack::FenwrightPurpleNightmareLeadTonestack (double rs, float rate)
    : ParametricIIRFilter<double, 4, 5, TDFII> (rate), sourceResistance (rs)
{
    // Left to this body because computeCoefficients reads sourceResistance, which is not yet set
    // while the base is being built.
    initialiseParameters();
}

void FenwrightPurpleNightmareLeadTonestack::computeCoefficients()
{
    static constexpr double trebleCapacitor[2] = {5e-10, 7.5e-10};
    const double c1 = trebleCapacitor[switchPosition (parameterValues[4])];
    const double p0 = clampPotPosition (rationalPotTaper (parameterValues[0]));
    const double p1 = clampPotPosition (parameterValues[1]);
    const double p2 = clampPotPosition (parameterValues[2]);
    const double p3 = clampPotPosition (rationalPotTaper (parameterValues[3]));

    const double ra = (1.0 - p2) * 250000.0;
    const double rb = p2 * 250000.0;
    const double rc = (1.0 - p1) * 25000.0 + p0 * 1000000.0; // mid pot's upper leg and the bass pot in series
    const double rd = p1 * 25000.0;
    const double re = (1.0 - p3) * 500000.0 + 470000.0;
    const double x = p3 * 500000.0;
    // At p3 = 0.5, x is 250000 and rf = 2.5e11 / 1.25e6 = 200000 Ohm.
    const double rf = x * 1000000.0 / (x + 1000000.0); // volume pot's lower leg parallel 1 MOhm

    FenwrightPurpleNightmareToneStackCoefficients::lead (sourceResistance, c1, ra, rb, rc, rd, re, rf,
                                                         analogDenominator, analogNumerator);
    // The network's double zero at s = 0, exactly.
    analogNumerator[0] = 0.0;
    analogNumerator[1] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib
