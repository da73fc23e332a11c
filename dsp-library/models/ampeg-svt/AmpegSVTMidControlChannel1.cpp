/*
 * Turns the mid level and the switch position into the ten analog coefficients of a fourth-order
 * section, then has the base class derive the digital ones. The fixed tables hold the network;
 * computeCoefficients picks one series L-C pair, evaluates six quadratics in the knob and collects
 * the products by power of s.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTMidControlChannel1.h"

#include "dsp-library/models/ampeg-svt/AmpegSVTKnobs.h"

namespace VantorLib
{
namespace
{
// Both arrays are indexed by the same switch position. L and C resonate at 1 / (2 pi sqrt (L C)):
// about 178 Hz, 750 Hz and 2.77 kHz.
constexpr double inductance[3] = {0.8, 0.3, 0.1};
constexpr double capacitance[3] = {1e-06, 1.5000000000000002e-07, 3.3000000000000004e-08};

constexpr double c0 = 4.504225555549063e+31, c1 = 1.5257384119649562e+31, c2 = 2.9438351602943602e+29;
constexpr double d0 = 4.5616176090655e+31, d1 = 1.5417810111649718e+31, d2 = 3.0431991803744605e+29;

// Coefficient of s^k of the knob-dependent quadratics: constant, x t, x t^2.
constexpr double nm[3][3] = {{9.909296672630487e+36, 2.2521127777745308e+36, 0.0},
                             {3.9176295967926586e+35, 8.903703224360414e+34, -7.657183444433387e+34},
                             {1.634085275753376e+32, 1.3072986702621524e+34, -1.1487430159651051e+34}};
constexpr double dm[3][3] = {{1.0035559196105865e+37, 2.28080880453275e+36, 0.0},
                             {3.892789307825576e+35, 8.847248024728692e+34, -7.754749935411355e+34},
                             {1.536924074662748e+33, 1.054037426465246e+34, -1.1947062129988652e+34}};

double quadratic (const double (&c)[3], double t) noexcept
{
    return c[0] + c[1] * t + c[2] * t * t;
}
} // namespace

AmpegSVTMidControlChannel1::AmpegSVTMidControlChannel1 (float rate) : ParametricIIRFilter<double, 4, 2, TDFII> (rate)
{
    initialiseParameters();
}

void AmpegSVTMidControlChannel1::computeCoefficients()
{
    const double t = static_cast<double> (AmpegSVTKnobs::clampPot (parameterValues[0]));
    const int p = AmpegSVTKnobs::position (parameterValues[1], 3);
    // With no valid position b[3], b[4], a[3] and a[4] become 0 and only N0 / D0 remains.
    const double L = p >= 0 ? inductance[p] : 0.0;
    const double C = p >= 0 ? capacitance[p] : 0.0;
    const double LC = L * C;

    double* b = analogNumerator;
    double* a = analogDenominator;
    b[0] = c0;
    // The factor C s lifts each knob quadratic one power, so nm[k] lands in b[k + 1]; LC s^2 lifts
    // N0 by two.
    b[1] = c1 + C * quadratic (nm[0], t);
    b[2] = c2 + LC * c0 + C * quadratic (nm[1], t);
    b[3] = LC * c1 + C * quadratic (nm[2], t);
    b[4] = LC * c2;
    a[0] = d0;
    a[1] = d1 + C * quadratic (dm[0], t);
    a[2] = d2 + LC * d0 + C * quadratic (dm[1], t);
    a[3] = LC * d1 + C * quadratic (dm[2], t);
    a[4] = LC * d2;
    updateDigitalCoefficients();
}
} // namespace VantorLib
