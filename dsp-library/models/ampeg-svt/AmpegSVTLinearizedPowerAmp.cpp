/*
 * Maps one knob through a taper and a lower limit to a resistance, from which straight-line
 * formulas give the filter's analog coefficients.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTLinearizedPowerAmp.h"

#include "dsp-library/models/ampeg-svt/AmpegSVTKnobs.h"

namespace VantorLib
{
AmpegSVTLinearizedPowerAmp::AmpegSVTLinearizedPowerAmp (float rate) : ParametricIIRFilter<double, 2, 1, DFI> (rate)
{
    initialiseParameters();
}

double AmpegSVTLinearizedPowerAmp::legResistance (float knob) noexcept
{
    static constexpr float stableTaper = lowestStableKnob / (-4.5f * lowestStableKnob + 5.5f);
    float t = AmpegSVTKnobs::taperedPot (knob);
    // Knob 0.28 gives t = 0.0660 and 990.6 Ohm, which lower knobs share; 0.5 gives 2307.7 Ohm.
    if (t < stableTaper)
        t = stableTaper;
    return 15000.0 * static_cast<double> (t);
}

void AmpegSVTLinearizedPowerAmp::computeCoefficients()
{
    const double R = legResistance (parameterValues[0]);
    double* a = analogDenominator;
    double* b = analogNumerator;
    a[0] = -4.45932974890504e30 * R - 1.05888870062197e34;
    // Stable poles need the same sign in all three denominator terms: at 990.6 Ohm this one is
    // about -2.8e27, negative like a[0] and a[2].
    a[1] = -7.06105537219928e25 * R + 6.71747450460721e28;
    a[2] = -3.27994624911587e21 - 1.73035007510899e18 * R;
    b[0] = 4.98851946081489e37 - 1.1179933931857e32 * R;
    b[1] = 1.32692061979214e30 - 2.97380514972904e24 * R;
    b[2] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib
