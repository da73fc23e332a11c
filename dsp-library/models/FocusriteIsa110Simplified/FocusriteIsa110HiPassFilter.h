#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The equaliser's switched high-pass (18 dB per octave), order 4, knob 0 the six-position switch:
// position 0 passes the signal (H = 1), positions 1 to 5 switch C1 and C2 for corners of about 34, 62,
// 106, 187 and 330 Hz, inverting in the passband. H(s) = N(s) / D(s), coefficients in ascending powers.
// Real time: construction allocates; computeCoefficients allocates nothing (the owner's wrapper keeps
// it off the audio thread's sections).
class FocusriteIsa110HiPassFilter final : public ParametricIIRFilter<double, 4, 1, TDFII, 0>
{
public:
    explicit FocusriteIsa110HiPassFilter (float sampleRate);

    void computeCoefficients() override;
};
} // namespace VantorLib
