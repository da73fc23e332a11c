#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The network from the bass amp's cathode follower to the second triode's grid, sixth order:
// source resistance, 100 nF coupling and 100 k shunt, a twin-T whose arm capacitors, capacitor-arm
// shunt and second resistor the three-position "Ultra Low" switch (knob 1) chooses, the 1 M gain
// pot (knob 0, clamped, no taper) with a bright capacitor across its upper leg (knob 2: 2.5 pF off,
// 497.5 pF on) and the next triode's Miller input (Rg in series with Cm) on the wiper.
// H(s) = N(s) / D(s), D = K * (upper-left entry of the product of the sections' scaled chain
// matrices), N = K * (product of their scale factors), K = S + RG of the loading triode.
// Real time: construction allocates; a recomputation allocates nothing and rewrites the
// coefficients in place (the wrapper that plays the stage reads only its own copies).
class AmpegSVTInterstage23Channel1 : public ParametricIIRFilter<double, 6, 3, TDFII>
{
public:
    AmpegSVTInterstage23Channel1 (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double getSourceResistance() const noexcept { return sourceResistance; }

private:
    double sourceResistance;
};
} // namespace VantorLib
