/*
 * Turns the level knob into the two legs of a divider and writes the third-order high-pass they
 * form with the source resistance, recomputing every coefficient on each call.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSLevelFilter.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"

namespace VantorLib
{
FenwrightPurpleNightmareTSLevelFilter::FenwrightPurpleNightmareTSLevelFilter (double rs, float rate)
    : ParametricIIRFilter<double, 3, 1, TDFII> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void FenwrightPurpleNightmareTSLevelFilter::computeCoefficients()
{
    const double x = clampPotPosition (parameterValues[0]);
    // The clamp keeps each leg at 500 ohms or more, and they sum to 100 kOhm: x = 0.25 gives ra =
    // 25000 and rb = 75000.
    const double ra = 100000.0 * x;         // wiper to ground
    const double rb = 100000.0 * (1.0 - x); // top to wiper
    const double rs = sourceResistance + 1000.0;

    double* a = analogDenominator;
    double* b = analogNumerator;
    a[0] = 1.0;
    a[1] = 2.00100021 + 2e-06 * ra + 1e-06 * (rb + rs);
    a[2] = 1.00100021001 + 3.00200041e-06 * ra + 2.00100021e-06 * (rb + rs) + 1e-12 * ra * (rb + rs);
    a[3] = 1.00100021001e-06 * (ra + rb + rs) + 1.0010002e-12 * ra * (rb + rs);
    b[0] = 0.0;
    b[1] = 0.0;
    b[2] = 0.0;
    b[3] = 1.00000011e-06 * ra;
    updateDigitalCoefficients();
}
} // namespace VantorLib
