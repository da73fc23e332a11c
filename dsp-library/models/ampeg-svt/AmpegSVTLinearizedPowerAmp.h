#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// Small-signal response of the bass amp's power section, an inverting second-order filter of
// large gain (about -2377 at knob 0.5) set by a 15 kOhm balance potentiometer R = 15000 t,
// t = x / (5.5 - 4.5 x) clamped to 0.005..0.995:
//   H(s) = (n0 + n1 s) / (d0 + d1 s + d2 s^2), each coefficient affine in R.
// d1 changes sign at R = 951.34 Ohm (knob about 0.2714); below it the poles leave the left half
// plane, so the used leg is held at the lowest knob with well damped poles (0.28, pole Q about 3).
// Real time: construction allocates; processing is wait-free; a recomputation rewrites the
// coefficients in place, so the owner keeps it off the array the audio thread reads.
class AmpegSVTLinearizedPowerAmp : public ParametricIIRFilter<double, 2, 1, DFI>
{
public:
    static constexpr float lowestStableKnob = 0.28f;

    explicit AmpegSVTLinearizedPowerAmp (float sampleRate);

    void computeCoefficients() override;

    // The used leg of the potentiometer (Ohm) at a knob value, after the stability hold.
    static double legResistance (float knob) noexcept;
};
} // namespace VantorLib
