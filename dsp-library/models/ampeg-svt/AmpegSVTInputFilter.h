#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The input network of the bass amp: a divider of the source resistance and a series resistor
// bypassed by a capacitor against a shunt resistor in parallel with the first triode's Miller
// input impedance. Knob 0 is a switch (on at 0.5) exchanging series resistor, capacitor and shunt.
//   H(s) = RB (1 + s CX RA) ((S + RG) + s Cg RG S)
//          / [ that + (Rs (1 + s CX RA) + RA) ((S + RG) + s Cg W) ],
//   S = Rk + rp + gm Rk rp,  W = (RG + RB) S + (1 + gm rp) RG RB.
// Real time: construction allocates; processing is wait-free; a recomputation rewrites the
// coefficients in place, so the owner keeps it off the array the audio thread reads.
class AmpegSVTInputFilter : public ParametricIIRFilter<double, 2, 1, TDFII>
{
public:
    AmpegSVTInputFilter (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double getSourceResistance() const noexcept { return sourceResistance; }

private:
    double sourceResistance;
};
} // namespace VantorLib
