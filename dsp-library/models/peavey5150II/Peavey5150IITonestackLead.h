#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The lead tone stack: bass, mids, mid shift, treble and volume (knobs 0..4) of a passive network driven
// through Rs + 470 kohm, as one order-6 filter. D(s) = K0 prod(R) det Y(s) of the circuit's nodal
// admittance matrix and N(s) = D(s) H(s), expanded by nodal analysis of the parts list in
// tools/derivations/peavey5150II/derive.py (Peavey5150IITonestackLeadCoefficients.h, all terms positive).
// Real time: construction allocates (the realisation); setParameter with recompute and
// computeCoefficients are allocation-free and run on the caller's thread (the wrapper's producer side).
class Peavey5150IITonestackLead final : public ParametricIIRFilter<double, 6, 5, TDFII, 0>
{
public:
    enum Knob
    {
        bass,
        mids,
        midShift,
        treble,
        volume
    };

    // The circuit quantities the knobs set (ohm, farad).
    struct Quantities
    {
        double Ri, Rb, Rm1, Rm2, Cm, Rt1, Rt2, Rv1, Rv2;
    };

    Peavey5150IITonestackLead (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    static Quantities quantitiesFor (const float knobs[5], double sourceResistance) noexcept;
    // Both polynomials, 7 ascending coefficients each.
    static void expandPolynomials (const Quantities& v, double* denominator, double* numerator) noexcept;

    double sourceResistance;
};
} // namespace VantorLib
