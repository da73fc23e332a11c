#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The bass amp's mid control: knob 0 the mid level t (clamped 0.005..0.995, no taper), knob 1 a
// three-position switch choosing a series L-C branch (0.8 H / 1 uF, 0.3 H / 150 nF, 0.1 H / 33 nF):
//   N(s) = N0(s) (1 + L C s^2) + C s Nm(s, t),   D(s) = D0(s) (1 + L C s^2) + C s Dm(s, t),
// N0, D0 fixed quadratics, Nm, Dm quadratics in s whose coefficients are quadratics in t.
// A switch position outside 0..2 drops the branch (L = C = 0).
// Real time: construction allocates; a recomputation allocates nothing and rewrites the
// coefficients in place (the wrapper that plays the stage reads only its own copies).
class AmpegSVTMidControlChannel1 : public ParametricIIRFilter<double, 4, 2, TDFII>
{
public:
    explicit AmpegSVTMidControlChannel1 (float sampleRate);

    void computeCoefficients() override;
};
} // namespace VantorLib
