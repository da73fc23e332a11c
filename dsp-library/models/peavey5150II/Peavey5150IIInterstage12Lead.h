#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// Coupling from the first to the second triode with the "Lead Gain" pot (1 Mohm, legs d = (1 - x) 1 Mohm
// and e = x 1 Mohm after the taper and clamp), driven by the first stage's output resistance R and
// loaded by a linearised second triode. Order 8, H(s) = (N2 s^2 + ... + N8 s^8) / (D0 + ... + D8 s^8):
// each Dk is multilinear in R, d and e, each Nk is e and d e times constants.
// Real time: construction allocates (the realisation); setParameter with recompute and
// computeCoefficients are allocation-free and run on the caller's thread (the wrapper's producer side).
class Peavey5150IIInterstage12Lead final : public ParametricIIRFilter<double, 8, 1, TDFII, 0>
{
public:
    Peavey5150IIInterstage12Lead (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double sourceResistance;
};
} // namespace VantorLib
