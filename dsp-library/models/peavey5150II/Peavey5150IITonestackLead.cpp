/*
 * Turns five knob positions and the source resistance into circuit quantities, expands these into
 * two order-6 polynomials, and refreshes the digital coefficients. The first two steps are static
 * and work only on their arguments, so they can be called without a filter object.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IITonestackLead.h"

#include "dsp-library/models/peavey5150II/LeadNetworkMath.h"
#include "dsp-library/models/peavey5150II/Peavey5150IITonestackLeadCoefficients.h"

namespace VantorLib
{
Peavey5150IITonestackLead::Peavey5150IITonestackLead (double rs, float rate)
    : ParametricIIRFilter<double, 6, 5, TDFII, 0> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

Peavey5150IITonestackLead::Quantities Peavey5150IITonestackLead::quantitiesFor (const float knobs[5],
                                                                               double rs) noexcept
{
    using namespace LeadNetworkMath;
    // Bass and volume pass through the taper; the other three knobs act linearly.
    const double b = clampKnob (taper (knobs[bass]));
    const double m = clampKnob (knobs[mids]);
    const double c = clampKnob (knobs[midShift]);
    const double t = clampKnob (knobs[treble]);
    const double v = clampKnob (taper (knobs[volume]));
    const double lowerVolume = 1000000.0 * v;
    // The values are matched to the members of Quantities by position, so the order here must
    // follow the struct. The capacitor runs from 0.235 nF at c = 0 to 1.645 nF at c = 1. The last
    // entry puts 2.2 Mohm across the lower volume leg: v = 0.5 gives 500 kohm || 2.2 Mohm, about
    // 407 kohm, and v = 0 gives 0 without dividing by zero.
    return {rs + 470000.0,
            1000000.0 * b,
            50000.0 * (1.0 - m),
            50000.0 * m,
            1.41e-9 * c + 2.35e-10,
            250000.0 * (1.0 - t),
            250000.0 * t,
            1000000.0 * (1.0 - v),
            lowerVolume * 2200000.0 / (lowerVolume + 2200000.0)};
}

void Peavey5150IITonestackLead::expandPolynomials (const Quantities& v, double* denominator, double* numerator) noexcept
{
    Peavey5150IICoefficients::tonestackLead (v.Ri, v.Rb, v.Rm1, v.Rm2, v.Cm, v.Rt1, v.Rt2, v.Rv1, v.Rv2, denominator,
                                             numerator);
}

void Peavey5150IITonestackLead::computeCoefficients()
{
    expandPolynomials (quantitiesFor (parameterValues, sourceResistance), analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib
