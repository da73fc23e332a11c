/*
 * Turns one switch and the source resistance into a second-order analog transfer function, filling
 * the base class's arrays in ascending powers of s before updateDigitalCoefficients runs.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTInputFilter.h"

#include "dsp-library/models/ampeg-svt/AmpegSVTKnobs.h"

namespace VantorLib
{
AmpegSVTInputFilter::AmpegSVTInputFilter (double rs, float rate)
    : ParametricIIRFilter<double, 2, 1, TDFII> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void AmpegSVTInputFilter::computeCoefficients()
{
    const bool on = AmpegSVTKnobs::isOn (parameterValues[0]);
    const double Rs = sourceResistance;
    const double RA = on ? 100000.0 : 47000.0;
    const double CX = on ? 4.7e-10 : 1e-12;
    const double RB = on ? 46608.818841862936 : 5600000.0;
    const double RG = 215264.1878669276;
    const double Rk = 3300.0, rp = 62500.0, gm = 0.0016, Cg = 2.4e-12;

    const double S = Rk + rp + gm * Rk * rp;
    const double W = (RG + RB) * S + (1.0 + gm * rp) * RG * RB;

    double* b = analogNumerator;
    double* a = analogDenominator;
    b[0] = RB * (S + RG);
    b[1] = RB * (CX * RA * (S + RG) + Cg * RG * S);
    b[2] = RB * CX * RA * Cg * RG * S;
    // At zero frequency the gain is RB / (Rs + RA + RB): with Rs = 0 that is 0.992 switched off
    // and 0.318 switched on.
    a[0] = (Rs + RA + RB) * (S + RG);
    // b[1] and b[2] reappear as part of the denominator, so the numerator has to be filled first.
    a[1] = b[1] + Rs * (CX * RA * (S + RG) + Cg * W) + RA * Cg * W;
    a[2] = b[2] + Rs * CX * RA * Cg * W;
    updateDigitalCoefficients();
}
} // namespace VantorLib
