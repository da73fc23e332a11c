#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The lead channel's linearised power amplifier ahead of the pentodes: order 5, knob 0 presence
// (Rp = (1 - t) 10 kohm), knob 1 resonance (Rr = t 1 Mohm), both tapered and clamped, and the source
// resistance Rs of the seventh triode. Every coefficient is multilinear in Rs, Rp and Rr; the stored
// arrays carry the factor -1, which cancels in H(s).
// Real time: construction allocates (the realisation); setParameter with recompute and
// computeCoefficients are allocation-free and run on the caller's thread (the wrapper's producer side).
class Peavey5150IILinearizedPowerAmpLead final : public ParametricIIRFilter<double, 5, 2, TDFII, 0>
{
public:
    Peavey5150IILinearizedPowerAmpLead (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double sourceResistance;
};
} // namespace VantorLib
