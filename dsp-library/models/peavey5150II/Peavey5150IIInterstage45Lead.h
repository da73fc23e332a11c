#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

namespace VantorLib
{
// Coupling from the fourth to the fifth triode: 22 nF and 1 Mohm into a 100 kohm grid resistor, the
// linearised fifth triode (2.2 kohm unbypassed, 198.2 kohm plate load) loading it through 2.4 pF.
// With X = rp + (1 + mu) Rk and Q = X (RL + Rg) + (1 + mu) Rg RL:
// H(s) = (C Rg (X + RL) s + C Cgp Rg RL X s^2)
//        / ((X + RL) + (C (Rs + R1 + Rg)(X + RL) + Cgp Q) s + C Cgp ((Rs + R1) Q + Rg RL X) s^2).
// Real time: construction allocates (the realisation); processing, reset and setSampleRate are
// wait-free and allocation-free. One thread at a time (the owning model's).
class Peavey5150IIInterstage45Lead final : public IIRFilter<double, 2, TDFII, 0>
{
public:
    // sourceResistance: output resistance of the driving stage (ohm).
    Peavey5150IIInterstage45Lead (double sourceResistance, float sampleRate);
    void processBlock (const double* in, double* out, int count) noexcept override
    {
        LeadTdfiiBlock::run (*this, in, out, count);
    }

    double sourceResistance;
};
} // namespace VantorLib
