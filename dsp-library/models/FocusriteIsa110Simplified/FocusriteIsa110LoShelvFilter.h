#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The equaliser's low shelf, order 5: knob 0 the six-position frequency switch (C1), knob 1 the
// 20 kOhm gain potentiometer (Ra, Rb; up boosts). DC gain -(34000206800040.3 + 1e10 Rb) / (34000206800040.3
// + 1e10 Ra), exactly -1 at the centre. H(s) = N(s) / D(s), ascending powers.
// Real time: construction allocates; computeCoefficients allocates nothing (the owner's wrapper keeps
// it off the audio thread's sections).
class FocusriteIsa110LoShelvFilter final : public ParametricIIRFilter<double, 5, 2, TDFII, 0>
{
public:
    explicit FocusriteIsa110LoShelvFilter (float sampleRate);

    void computeCoefficients() override;
};
} // namespace VantorLib
