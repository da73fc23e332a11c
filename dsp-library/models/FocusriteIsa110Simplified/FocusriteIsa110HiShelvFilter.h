#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The equaliser's high shelf, order 3: knob 0 the six-position frequency switch (C1, C2), knob 1 the
// 20 kOhm gain potentiometer (Ra, Rb; up boosts). DC gain -1. H(s) = N(s) / D(s), ascending powers.
// Real time: construction allocates; computeCoefficients allocates nothing (the owner's wrapper keeps
// it off the audio thread's sections).
class FocusriteIsa110HiShelvFilter final : public ParametricIIRFilter<double, 3, 2, TDFII, 0>
{
public:
    explicit FocusriteIsa110HiShelvFilter (float sampleRate);

    void computeCoefficients() override;
};
} // namespace VantorLib
