/*
 * Maps the tone knob through a two-branch taper to a wiper position, then builds a third-order
 * analogue response from the two pot legs and has it converted to digital coefficients.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSToneFilter.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"

namespace VantorLib
{
FenwrightPurpleNightmareTSToneFilter::FenwrightPurpleNightmareTSToneFilter (double rs, float rate)
    : ParametricIIRFilter<double, 3, 1, TDFII> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

float FenwrightPurpleNightmareTSToneFilter::taper (float knob) noexcept
{
    const float v = unitKnob (knob);
    const float e = v + v;
    float t;
    // The branches mirror each other about the centre and meet at t = 1, and neither denominator
    // reaches zero: v = 0.25 gives t = 0.5 / 3.5, so w is about 0.071, while v = 0.75 gives about
    // 0.929.
    if (v < 0.5f)
        t = e / (-5.0f * e + 6.0f);
    else
        t = 6.0f * (e - 1.0f) / ((e - 1.0f) * 5.0f + 1.0f) + 1.0f;
    return t * 0.5f;
}

void FenwrightPurpleNightmareTSToneFilter::computeCoefficients()
{
    const double w = taper (parameterValues[0]);
    const double h = 20000.0 * w;
    const double g = 20000.0 * (1.0 - w);
    const double rs = sourceResistance + 1000.0;

    double* a = analogDenominator;
    double* b = analogNumerator;
    a[0] = 10000.01 * (g + h) + rs * (g + h);
    a[1] = 1.55160855720701 * (g + h) + 0.00532516587056 * rs * g + 0.00062516117056 * rs * h + 0.0047000047 * g * h +
           4.7e-07 * rs * g * h;
    a[2] = 8.68595874458206e-08 * (g + h) + 7.31974910339905e-08 * rs * g + 7.29342881387879e-08 * rs * h +
           2.63202895202632e-10 * g * h + 2.209265411632e-10 * rs * g * h;
    a[3] = 4.08240060995357e-15 * rs * (g + h) + 1.23705360745237e-17 * rs * g * h;
    // The factor g + h also multiplies all of a[0], so the wiper position cancels out of the DC
    // gain.
    b[0] = 10000.01 * (g + h);
    b[1] = 1.55160855720701 * g + 6.25166025725401 * h + 0.0047000047 * g * h;
    b[2] = 8.68595874458206e-08 * (g + h) + 2.63202895202632e-10 * g * h;
    b[3] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib
