#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The equaliser's switched low-pass (18 dB per octave), order 3, knob 0 the six-position switch:
// corners of about 5.8, 8.6, 12.5, 17.1 and 22.8 kHz, position 5 open (1 pF). DC gain about -1.
// H(s) = N(s) / D(s), coefficients in ascending powers.
// Real time: construction allocates; computeCoefficients allocates nothing (the owner's wrapper keeps
// it off the audio thread's sections).
class FocusriteIsa110LoPassFilter final : public ParametricIIRFilter<double, 3, 1, TDFII, 0>
{
public:
    explicit FocusriteIsa110LoPassFilter (float sampleRate);

    void computeCoefficients() override;
};
} // namespace VantorLib
