#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The bass amp's bass and treble network, seventh order, H(s) = N(s) / D(s) with N0 = N1 = 0.
// Each coefficient is a sum of terms value * Tb^i * Tt^j * Rs^k (i, j <= 2, k <= 1): Tb, Tt the
// tapered knobs x / (5.5 - 4.5 x) clamped to 0.005..0.995, Rs the driving stage's output
// resistance (fixed at construction). The numerator does not depend on Rs. The terms are the
// expansion of the network's nodal determinant (source resistance, 100 nF coupling, 220 k / 1 M
// bass pot with 1 n and 10 n / 22 k, 47 p / 1 M treble pot / 470 p, 120 k mixing resistor,
// 10 n / 1 M into the next triode's grid with its Miller loading).
// Real time: construction allocates; a recomputation allocates nothing and rewrites the
// coefficients in place (the wrapper that plays the stage reads only its own copies).
class AmpegSVTTonestackChannel1 : public ParametricIIRFilter<double, 7, 2, TDFII>
{
public:
    AmpegSVTTonestackChannel1 (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double getSourceResistance() const noexcept { return sourceResistance; }

private:
    double sourceResistance;
};
} // namespace VantorLib
